#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// What the records of one sheet of an .xls file hold.
struct TXlsSheetRecords {
  qint64 ValueCells = 0;      // cells with a number, text, Boolean, error or formula
  qint64 BlankCells = 0;      // cells that hold only formatting
  bool DeclaresCells = false; // its DIMENSION record names a range of cells
};

// Each sheet of an .xls file as its records show it, read without freexl, in
// the order the workbook lists its sheets. freexl reads a sheet whose records
// it cannot follow as an empty one; these counts tell that damage from a sheet
// that is empty. Empty optional when the compound file or its workbook stream
// cannot be followed.
std::optional<QList<TXlsSheetRecords>> ScanXlsSheets(const QByteArray& File);
