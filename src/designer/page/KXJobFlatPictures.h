#pragma once

#include "designer/page/KXDesignDocumentJob.h"

#include <QString>
#include <QStringList>

// Lays Job's pictures out flat, as a user looks for them in the folder
// Folder named after a design: each under its own file name, numbered ("Kim
// (2).png") where another picture of the job or a file in Folder holds that
// name in any case. Names are every name the job's records give its pictures;
// those that lead to one picture's place all name it. Job's list is then a
// copy written into Staging under its own name whose records name each
// picture by its new place in Folder ("..\Kim (2).png"); a picture found
// nowhere keeps its name, as it may come back there. False, Job as it was,
// when no picture moves or the list's names cannot all be rewritten (a kind
// of list whose values a copy does not change): the pictures then keep the
// places their names give.
bool LayPicturesFlat(TKXDocumentJob& Job, const QStringList& Names, const QString& Folder, const QString& Staging);
