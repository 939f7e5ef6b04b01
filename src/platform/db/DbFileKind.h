#pragma once

#include <QString>

enum class TDbFileKind { Missing, Sqlite, Access, Workbook, Csv, Dbase, Paradox, Html, Other };

// Tells a data file by its first bytes, not by its extension: an Access file
// renamed to .sqlite is still read as Access. Excel workbooks (.xlsx, .xls)
// are told by their package or compound-file signature. An empty file is a new
// SQLite file, unless it carries an Access or Excel extension (then it is damaged).
// Comma-separated text, dBase and Paradox tables and HTML pages carry no
// signature to tell them by: a file named .csv, .dbf, .db, .htm or .html is one.
TDbFileKind DetectDbFileKind(const QString& FileName);
