#pragma once

#include <QString>

// The name of the temp folder's folder that holds the open package
// DesignFileName's unpacked files: the file's name without its final
// extension, made a folder of its own where that would name the temp folder,
// its parent or one of the program's own folders there.
QString PackageFolderName(const QString& DesignFileName);
