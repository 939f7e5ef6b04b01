#include "datamerge/KXPostalCodes.h"

#include "platform/sheet/Workbook.h"

namespace {

int PostalCodeColumn(const TWorksheet& Sheet)
{
  for (int Column = 0; Column < Sheet.ColumnCount(); ++Column) {
    const QString Header = CellText(Sheet.Cell(0, Column));
    if (Header.contains(QStringLiteral("우편")) || Header.toUpper().contains(QLatin1String("ZIP")))
      return Column;
  }
  return -1;
}

} // namespace

int RepairPostalCodes(TWorksheet& Sheet)
{
  const int Column = PostalCodeColumn(Sheet);
  if (Column < 0)
    return 0;
  QList<TWorksheetCell> Short;
  for (const TWorksheetCell& Cell : Sheet.Cells())
    if (Cell.Row > 0 && Cell.Column == Column && CellText(Cell.Value).size() == 4)
      Short << Cell;
  for (const TWorksheetCell& Cell : Short)
    Sheet.SetCell(Cell.Row, Column, QString(QLatin1Char('0') + CellText(Cell.Value)));
  return static_cast<int>(Short.size());
}
