#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class QSqlDatabase;
class TWorksheet;
struct TWorksheetCell;

// What the values below a header row say about one column's type.
struct TImportColumnSeen {
  bool Numbers = true;
  bool Booleans = true;
  bool Dates = true;
  bool Any = false;
  qsizetype Longest = 0;
  void See(const QVariant& Value);
};

// A table of a data file filled row by row: its columns named by a header
// row and typed by what their values were seen to be, so that a source read
// as a stream never holds its rows. Refuses, raising EDatabaseError, a sheet
// wider or larger than a data table may be.
class TImportedTable {
public:
  TImportedTable(const QString& SourceFile, const QString& SheetName, const QString& TableName,
                 const QList<QVariant>& Header, const QList<TImportColumnSeen>& Columns, int RowCount,
                 QSqlDatabase& Target);
  ~TImportedTable();
  TImportedTable(const TImportedTable&) = delete;
  TImportedTable& operator=(const TImportedTable&) = delete;

  // One row below the header: its cells that hold a value, by column; none
  // gives a row of no values.
  void AddRow(const QList<TWorksheetCell>& Cells);

private:
  QSqlQuery FInsert;
  QSqlQuery FEmptyRow;
  QList<bool> FTextColumns;
  QList<int> FFilled;
};

// Reads every worksheet of an Excel workbook (.xlsx, .xls) into an open SQLite
// database as a table named after the sheet with "$" appended, the way the
// Access engine lists worksheets. The first row names the columns; a column
// whose values are all numbers, all Yes/No values or all dates gets that type,
// any other column holds text. The workbook is only read.
class TWorkbookImporter {
public:
  // Throws EDatabaseError of kind UnreadableFormat, PasswordProtected for a
  // workbook a password locks.
  static void Import(const QString& WorkbookFile, QSqlDatabase& Target);
  // One sheet of values read from SourceFile as the table TableName, typed
  // and limited as a worksheet is.
  static void ImportTable(const QString& SourceFile, const TWorksheet& Sheet, const QString& TableName,
                          QSqlDatabase& Target);
};
