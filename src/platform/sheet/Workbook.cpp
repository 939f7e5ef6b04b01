/*
 * Keeps a sheet as a sparse list of cells sorted by row, then column, and picks the reader for a
 * workbook file by its leading bytes. Reading a cell and changing one out of turn share one binary
 * search, which finds the right place only while that order holds. The column count is stored
 * beside the list and has to follow each change to it.
 */
#include "platform/sheet/Workbook.h"

#include "platform/sheet/XlsReader.h"
#include "platform/sheet/XlsxReader.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <new>
#include <utility>

namespace {

bool Before(const TWorksheetCell& Cell, int Row, int Column)
{
  return Cell.Row < Row || (Cell.Row == Row && Cell.Column < Column);
}

} // namespace

TWorksheet::TWorksheet(const QString& SheetName, QList<TWorksheetCell> Cells)
    : Name(SheetName), FCells(std::move(Cells))
{
  MeasureColumns();
}

QList<TWorksheetCell>::const_iterator TWorksheet::Find(int Row, int Column) const
{
  return std::lower_bound(
      FCells.cbegin(), FCells.cend(), std::pair(Row, Column),
      [](const TWorksheetCell& Cell, std::pair<int, int> Place) { return Before(Cell, Place.first, Place.second); });
}

void TWorksheet::MeasureColumns()
{
  FColumnCount = 0;
  for (const TWorksheetCell& cell : FCells)
    FColumnCount = std::max(FColumnCount, cell.Column + 1);
}

QVariant TWorksheet::Cell(int Row, int Column) const
{
  const auto found = Find(Row, Column);
  // The search gives the first cell not before the place, which may be a later one or the end.
  if (found == FCells.cend() || found->Row != Row || found->Column != Column)
    return {};
  return found->Value;
}

void TWorksheet::SetCell(int Row, int Column, const QVariant& Value)
{
  if (Row < 0 || Column < 0)
    return;
  // Cells that arrive in order go to the end without a search. A repeat of the last place is not
  // past it, so it falls through to the search and overwrites.
  if (Value.isValid() && (FCells.isEmpty() || Before(FCells.last(), Row, Column))) {
    FCells.append({Row, Column, Value});
    FColumnCount = std::max(FColumnCount, Column + 1);
    return;
  }
  // An index outlasts the detaching or reallocation that a change to the list can cause; an
  // iterator would not.
  const qsizetype index = Find(Row, Column) - FCells.cbegin();
  const bool present = index < FCells.size() && FCells[index].Row == Row && FCells[index].Column == Column;
  if (Value.isValid() && present) {
    FCells[index].Value = Value;
  } else if (Value.isValid()) {
    FCells.insert(index, {Row, Column, Value});
    FColumnCount = std::max(FColumnCount, Column + 1);
  } else if (present) {
    FCells.remove(index);
    // Only a cell in the last used column can narrow the sheet, and others may still stand there,
    // so all are measured again.
    if (Column + 1 == FColumnCount)
      MeasureColumns();
  }
}

TWorkbookFormat DetectWorkbookFormat(const QString& FileName)
{
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    return TWorkbookFormat::Unknown;
  const QByteArray head = file.read(8);
  if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
    return TWorkbookFormat::Xlsx;
  if (head == QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
    return TWorkbookFormat::Xls;
  return TWorkbookFormat::Unknown;
}

TWorkbook LoadWorkbook(const QString& FileName, TDamagedParts Parts)
{
  try {
    switch (DetectWorkbookFormat(FileName)) {
    case TWorkbookFormat::Xlsx:
      return ReadXlsxWorkbook(FileName, {}, Parts);
    case TWorkbookFormat::Xls:
      return ReadXlsWorkbook(FileName, Parts);
    case TWorkbookFormat::Unknown:
      break;
    }
  } catch (const std::bad_alloc&) {
    throw EWorkbookError(
        QStringLiteral("'%1' is too large to open: there is not enough memory to read it.").arg(FileName));
  }
  throw EWorkbookError(QStringLiteral("'%1' is not an Excel workbook.").arg(FileName));
}

QString CellName(int Row, int Column)
{
  QString letters;
  // The letters have no zero digit, hence n - 1 in both steps: column 701 starts with n = 702,
  // gives Z, goes on with n = 26, gives Z again and ends as ZZ.
  for (int n = Column + 1; n > 0; n = (n - 1) / 26)
    letters.prepend(QChar(u'A' + (n - 1) % 26));
  return letters + QString::number(Row + 1);
}

QString CellText(const QVariant& Value)
{
  switch (Value.typeId()) {
  case QMetaType::Double: {
    const double number = Value.toDouble();
    // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 reads 0.3.
    return QString::number(number, 'g', 15);
  }
  case QMetaType::Bool:
    return Value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  case QMetaType::QDate:
    return Value.toDate().toString(Qt::ISODate);
  case QMetaType::QTime:
    return Value.toTime().toString(Qt::ISODate);
  case QMetaType::QDateTime:
    return Value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  default:
    return Value.toString();
  }
}
