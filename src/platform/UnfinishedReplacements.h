#pragma once

#include <QString>

// The temporary files of file replacements begin so; the writer's process id
// follows, so that what a writer killed mid-way left is told from what a
// live one is writing.
inline constexpr char ReplacementTemporaryPrefix[] = ".saving-";
// The lower-case hexadecimal digits of the random mark that ends such a file's name.
inline constexpr int ReplacementTemporaryMarkLength = 16;

// Removes from Folder the temporary files of file replacements whose writer
// ended before it finished (a program killed mid-way); a running writer's
// are its own.
void RemoveUnfinishedReplacements(const QString& Folder);
