#pragma once

#include <QHash>
#include <QString>

// Writes to Target a copy of the list List, a comma-separated text, a dBase
// table or an SQLite data file, in which each value that is a whole key of
// Renamed holds that key's value instead; every other byte of a text or
// table stays as it was, the text's encoding and the table's widths
// included, and every other value of a data file. False, Target then not written, when the
// list is of another kind or cannot be read as it was written, when a key
// is found in none of its values, or when a new value cannot be written
// where the old one lay (too wide for its field, or outside its code page).
bool CopyListRenamingValues(const QString& List, const QString& Target, const QHash<QString, QString>& Renamed);
