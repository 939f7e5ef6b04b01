#pragma once

#include <QString>

enum class TDbFileKind { Missing, Sqlite, Access, Other };

// Tells a data file by its first bytes, never by its extension: an Access file
// renamed to .sqlite is still read as Access. An empty file is a new SQLite file.
TDbFileKind DetectDbFileKind(const QString& FileName);
