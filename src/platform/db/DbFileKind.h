#pragma once

#include <QString>

enum class TDbFileKind { Missing, Sqlite, Access, Workbook, Csv, Other };

// Tells a data file by its first bytes, never by its extension: an Access file
// renamed to .sqlite is still read as Access. Excel workbooks (.xlsx, .xls)
// are told by their package or compound-file signature. An empty file is a new
// SQLite file, unless it carries an Access or Excel extension (then it is damaged).
// Comma-separated text has no signature: a file named .csv is one.
TDbFileKind DetectDbFileKind(const QString& FileName);
