#pragma once

#include "platform/Exceptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A workbook that cannot be read or written.
class EWorkbookError : public EKXError {
public:
  using EKXError::EKXError;
};

// A workbook locked by a password: encrypted whole, or marked so in its
// records. Its message is the one for every protected data file.
class EWorkbookPasswordError : public EWorkbookError {
public:
  EWorkbookPasswordError() : EWorkbookError(PasswordProtectedFileMessage()) {}
};

// One value of a worksheet at its place; rows and columns count from 0.
struct TWorksheetCell {
  int Row = 0;
  int Column = 0;
  QVariant Value;
};
// Growing a sheet's cell list moves cells as bytes instead of copying each.
Q_DECLARE_TYPEINFO(TWorksheetCell, Q_RELOCATABLE_TYPE);

// One worksheet as plain values: texts (QString), numbers (double), Booleans,
// dates (QDate), times (QTime) and date-times (QDateTime); an invalid QVariant
// is an empty cell. Only the cells that hold a value are kept, so a file that
// names a far-away cell costs no more than one that names a near one.
class TWorksheet {
public:
  QString Name;

  TWorksheet() = default;
  // Cells ordered by row, then column, each place once.
  TWorksheet(const QString& SheetName, QList<TWorksheetCell> Cells);

  // One past the last row and column that hold a value.
  int RowCount() const { return FCells.isEmpty() ? 0 : FCells.last().Row + 1; }
  int ColumnCount() const { return FColumnCount; }
  QVariant Cell(int Row, int Column) const;
  void SetCell(int Row, int Column, const QVariant& Value);
  // The cells that hold a value, by row, then column.
  const QList<TWorksheetCell>& Cells() const { return FCells; }

private:
  QList<TWorksheetCell>::const_iterator Find(int Row, int Column) const;
  void MeasureColumns();

  QList<TWorksheetCell> FCells;
  int FColumnCount = 0;
};

struct TWorkbook {
  QList<TWorksheet> Sheets;
  // The parts (cells, worksheets, number formats) a reader left out because
  // they cannot be read, each in words for the user; a book made of its
  // sheets alone leaves none out.
  QStringList LeftOut = {};
};

// What a reader does with a part of a workbook it cannot read.
enum class TDamagedParts {
  // Refuses the workbook, naming the part: a workbook that is written back
  // must not lose one.
  Refuse,
  // Leaves the part out, names it in LeftOut and reads the rest.
  LeaveOut
};

enum class TWorkbookFormat { Unknown, Xlsx, Xls };

// Tells a workbook by its first bytes: a ZIP package or an OLE compound file.
TWorkbookFormat DetectWorkbookFormat(const QString& FileName);

// Reads an .xlsx or .xls workbook, whatever its extension says. Throws
// EWorkbookError, also when the workbook is too large to hold in memory or
// when Parts refuses a damaged part; EWorkbookPasswordError when a password
// locks it.
TWorkbook LoadWorkbook(const QString& FileName, TDamagedParts Parts = TDamagedParts::Refuse);

// A cell's place as Excel names it: row 0, column 27 is "AB1".
QString CellName(int Row, int Column);

// The display text of a cell value, as the rewriting of picture paths and the
// import into tables compare it.
QString CellText(const QVariant& Value);
