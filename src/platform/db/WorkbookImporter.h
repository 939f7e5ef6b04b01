#pragma once

#include <QString>

class QSqlDatabase;
class TWorksheet;

// Reads every worksheet of an Excel workbook (.xlsx, .xls) into an open SQLite
// database as a table named after the sheet with "$" appended, the way the
// Access engine lists worksheets. The first row names the columns; a column
// whose values are all numbers, all Yes/No values or all dates gets that type,
// any other column holds text. The workbook is only read.
class TWorkbookImporter {
public:
  // Throws EDatabaseError of kind UnreadableFormat.
  static void Import(const QString& WorkbookFile, QSqlDatabase& Target);
  // One sheet of values read from SourceFile as the table TableName, typed
  // and limited as a worksheet is.
  static void ImportTable(const QString& SourceFile, const TWorksheet& Sheet, const QString& TableName,
                          QSqlDatabase& Target);
};
