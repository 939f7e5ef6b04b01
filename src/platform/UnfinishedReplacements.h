#pragma once

#include <QString>

// Removes from Folder the temporary files of file replacements whose writer
// ended before it finished (a program killed mid-way); a running writer's
// are its own.
void RemoveUnfinishedReplacements(const QString& Folder);
