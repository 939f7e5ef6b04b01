#pragma once

#include <QString>

// Whether any data file (*.sqlite) in Folder holds Value in one of its
// fields: how a run sees that an edit in the data manager's grid reached
// the list and not only the grid.
bool MonkeyListsHold(const QString& Folder, const QString& Value);
