#pragma once

#include <QString>

// Why nothing more can be written in Folder, as a sentence naming it: it is
// read-only, the disk that holds it is full, or the user may not write there.
// Empty when the folder shows none of these; a failed write is then
// explained by its own reason.
QString FolderWriteProblem(const QString& Folder);
