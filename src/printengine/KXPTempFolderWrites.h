#pragma once

#include <QString>

#include <functional>

// Runs Write, a step of writing a print's document, whose parts and a
// queue's spool are written in the temporary folder. A failure that folder
// explains (full or read-only) is raised as that, naming it: the writers'
// own reasons then speak of a sheet the printer did not take or of a file
// that does not end as a PDF file does. A failure already put in words of
// a folder of its own (a PDF file's) is passed on as it is.
void WritingThroughTempFolder(const std::function<void()>& Write);

// Why the temporary folder cannot take a print's files, in the same words at
// whatever step of the print it fills; empty when nothing is wrong with it.
QString TempFolderProblem();
