#pragma once

#include "platform/Exceptions.h"

#include <QList>
#include <QString>
#include <QVariant>

// A workbook that cannot be read or written.
class EWorkbookError : public EKXError {
public:
  using EKXError::EKXError;
};

// One worksheet as plain values: texts (QString), numbers (double), Booleans,
// dates (QDate), times (QTime) and date-times (QDateTime); an invalid QVariant
// is an empty cell. Rows and columns count from 0.
class TWorksheet {
public:
  QString Name;

  int RowCount() const { return static_cast<int>(FRows.size()); }
  int ColumnCount() const;
  QVariant Cell(int Row, int Column) const;
  void SetCell(int Row, int Column, const QVariant& Value);

private:
  QList<QList<QVariant>> FRows;
};

struct TWorkbook {
  QList<TWorksheet> Sheets;
};

enum class TWorkbookFormat { Unknown, Xlsx, Xls };

// Tells a workbook by its first bytes: a ZIP package or an OLE compound file.
TWorkbookFormat DetectWorkbookFormat(const QString& FileName);

// Reads an .xlsx or .xls workbook, whatever its extension says. Throws EWorkbookError.
TWorkbook LoadWorkbook(const QString& FileName);

// The display text of a cell value, as the rewriting of picture paths and the
// import into tables compare it.
QString CellText(const QVariant& Value);
