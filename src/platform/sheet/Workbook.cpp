#include "platform/sheet/Workbook.h"

#include "platform/sheet/XlsReader.h"
#include "platform/sheet/XlsxReader.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

int TWorksheet::ColumnCount() const
{
  qsizetype widest = 0;
  for (const QList<QVariant>& row : FRows)
    widest = std::max(widest, row.size());
  return static_cast<int>(widest);
}

QVariant TWorksheet::Cell(int Row, int Column) const
{
  if (Row < 0 || Row >= FRows.size() || Column < 0 || Column >= FRows[Row].size())
    return {};
  return FRows[Row][Column];
}

void TWorksheet::SetCell(int Row, int Column, const QVariant& Value)
{
  if (Row < 0 || Column < 0)
    return;
  if (FRows.size() <= Row)
    FRows.resize(Row + 1);
  QList<QVariant>& cells = FRows[Row];
  if (cells.size() <= Column)
    cells.resize(Column + 1);
  cells[Column] = Value;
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

TWorkbook LoadWorkbook(const QString& FileName)
{
  switch (DetectWorkbookFormat(FileName)) {
  case TWorkbookFormat::Xlsx:
    return ReadXlsxWorkbook(FileName);
  case TWorkbookFormat::Xls:
    return ReadXlsWorkbook(FileName);
  case TWorkbookFormat::Unknown:
    break;
  }
  throw EWorkbookError(QStringLiteral("'%1' is not an Excel workbook.").arg(FileName));
}

QString CellText(const QVariant& Value)
{
  switch (Value.typeId()) {
  case QMetaType::Double: {
    const double number = Value.toDouble();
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
