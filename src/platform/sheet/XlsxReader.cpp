#include "platform/sheet/XlsxReader.h"

#include "platform/sheet/XlsxPackage.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// The size of a worksheet in Excel; a reference beyond it is damage.
constexpr long long MaxRows = 1048576;
constexpr long long MaxColumns = 16384;

// Excel's last day, 31 December 9999, in each date system.
constexpr double LastSerial1900 = 2958465;
constexpr double LastSerial1904 = 2957003;

// "AB12" → column 27, row 11 (both from 0); false for a malformed reference.
bool ParseCellReference(QStringView Reference, int& Row, int& Column)
{
  qsizetype i = 0;
  long long column = 0;
  for (; i < Reference.size() && Reference[i].isLetter(); ++i) {
    const char16_t letter = QChar::toUpper(Reference[i].unicode());
    if (letter < u'A' || letter > u'Z')
      return false;
    column = column * 26 + (letter - u'A' + 1);
    if (column > MaxColumns)
      return false;
  }
  bool ok = false;
  const long long row = Reference.mid(i).toLongLong(&ok);
  if (i == 0 || !ok || row < 1 || row > MaxRows || !Reference[i].isDigit())
    return false;
  Row = static_cast<int>(row - 1);
  Column = static_cast<int>(column - 1);
  return true;
}

QString CellName(int Row, int Column)
{
  QString letters;
  for (int n = Column + 1; n > 0; n = (n - 1) / 26)
    letters.prepend(QChar(u'A' + (n - 1) % 26));
  return letters + QString::number(Row + 1);
}

// Reads what the parser left of the part, then tells why the part cannot be
// used: a checksum or size failure first, as it explains a broken XML too. A
// part that is absent reads as empty and is not an error here.
void ThrowIfDamaged(QXmlStreamReader& Xml, TXlsxPart& Part)
{
  Part.ReadToEnd();
  if (!Part.Failure().isEmpty())
    throw EWorkbookError(Part.Failure());
  if (Xml.hasError() && Xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
    throw EWorkbookError(QStringLiteral("the part %1 is damaged: %2").arg(Part.Name(), Xml.errorString()));
  if (Xml.hasError() && Xml.characterOffset() > 0)
    throw EWorkbookError(QStringLiteral("the part %1 is cut short").arg(Part.Name()));
}

// Concatenates the <t> texts inside the current element (rich text runs
// included, phonetic runs left out).
QString ReadText(QXmlStreamReader& Xml)
{
  const QString element = Xml.name().toString();
  QString text;
  int phonetic = 0;
  while (!Xml.atEnd()) {
    Xml.readNext();
    if (Xml.isStartElement()) {
      if (Xml.name() == QLatin1String("rPh"))
        ++phonetic;
      else if (Xml.name() == QLatin1String("t") && phonetic == 0)
        text += Xml.readElementText();
    } else if (Xml.isEndElement()) {
      if (Xml.name() == QLatin1String("rPh"))
        --phonetic;
      else if (Xml.name() == element)
        break;
    }
  }
  return text;
}

QStringList ReadSharedStrings(TXlsxPackage& Package)
{
  QStringList strings;
  const auto part = Package.OpenPart(QStringLiteral("xl/sharedStrings.xml"));
  if (!part)
    return strings;
  QXmlStreamReader xml(part.get());
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("si"))
      continue;
    if (strings.size() >= Package.Limits().SharedTexts)
      throw EWorkbookError(QStringLiteral("it holds more than %1 shared texts, the most a workbook may hold")
                               .arg(Package.Limits().SharedTexts));
    strings << ReadText(xml);
  }
  ThrowIfDamaged(xml, *part);
  return strings;
}

// For each cell style (index of <xf> in <cellXfs>): whether it shows a date.
QList<bool> ReadDateStyles(TXlsxPackage& Package)
{
  QHash<int, QString> customFormats;
  QList<bool> dateStyles;
  const auto part = Package.OpenPart(QStringLiteral("xl/styles.xml"));
  if (!part)
    return dateStyles;
  QXmlStreamReader xml(part.get());
  bool inCellXfs = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto attributes = xml.attributes();
      if (xml.name() == QLatin1String("numFmt"))
        customFormats.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                             attributes.value(QLatin1String("formatCode")).toString());
      else if (xml.name() == QLatin1String("cellXfs"))
        inCellXfs = true;
      else if (inCellXfs && xml.name() == QLatin1String("xf")) {
        const int id = attributes.value(QLatin1String("numFmtId")).toInt();
        dateStyles << IsDateNumberFormat(id, customFormats.value(id));
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
      inCellXfs = false;
    }
  }
  ThrowIfDamaged(xml, *part);
  return dateStyles;
}

struct TSheetEntry {
  QString Name;
  QString Part;
};

QHash<QString, QString> ReadRelationTargets(TXlsxPackage& Package)
{
  QHash<QString, QString> targets;
  const auto part = Package.OpenPart(QStringLiteral("xl/_rels/workbook.xml.rels"));
  if (!part)
    return targets;
  QXmlStreamReader rels(part.get());
  while (!rels.atEnd()) {
    rels.readNext();
    if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")) {
      QString target = rels.attributes().value(QLatin1String("Target")).toString();
      target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
      targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
    }
  }
  ThrowIfDamaged(rels, *part);
  return targets;
}

// The worksheets in workbook order with the package part of each.
QList<TSheetEntry> ReadSheetList(TXlsxPackage& Package, bool& Date1904)
{
  const QHash<QString, QString> targets = ReadRelationTargets(Package);
  QList<TSheetEntry> sheets;
  const auto part = Package.OpenPart(QStringLiteral("xl/workbook.xml"));
  if (!part)
    throw EWorkbookError(QStringLiteral("the part xl/workbook.xml is missing"));
  QXmlStreamReader xml(part.get());
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement())
      continue;
    const auto attributes = xml.attributes();
    if (xml.name() == QLatin1String("workbookPr")) {
      const QStringView flag = attributes.value(QLatin1String("date1904"));
      Date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
    } else if (xml.name() == QLatin1String("sheet")) {
      if (sheets.size() >= Package.Limits().Sheets)
        throw EWorkbookError(QStringLiteral("it holds more than %1 worksheets, the most a workbook may hold")
                                 .arg(Package.Limits().Sheets));
      QString relation;
      for (const QXmlStreamAttribute& attribute : attributes)
        if (attribute.name() == QLatin1String("id"))
          relation = attribute.value().toString();
      sheets << TSheetEntry{attributes.value(QLatin1String("name")).toString(), targets.value(relation)};
    }
  }
  ThrowIfDamaged(xml, *part);
  return sheets;
}

class TSheetParser {
public:
  TSheetParser(const QStringList& Strings, const QList<bool>& DateStyles, bool Date1904, qint64 MaxCells)
      : FStrings(Strings), FDateStyles(DateStyles), FDate1904(Date1904), FMaxCells(MaxCells)
  {
  }

  // The cells as the part gives them, each checked; the sheet is refused at
  // the first cell that is malformed, repeated or beyond a bound.
  QList<TWorksheetCell> Parse(TXlsxPart& Part)
  {
    QList<TWorksheetCell> cells;
    QXmlStreamReader xml(&Part);
    long long row = -1;
    int nextColumn = 0;
    bool inSheetData = false, inRow = false, ordered = true;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isEndElement()) {
        inSheetData = inSheetData && xml.name() != QLatin1String("sheetData");
        inRow = inRow && xml.name() != QLatin1String("row");
        continue;
      }
      if (!xml.isStartElement())
        continue;
      if (xml.name() == QLatin1String("sheetData")) {
        inSheetData = true;
      } else if (inSheetData && xml.name() == QLatin1String("row")) {
        row = RowNumber(xml.attributes().value(QLatin1String("r")), row);
        inRow = true;
        nextColumn = 0;
      } else if (inSheetData && xml.name() == QLatin1String("c")) {
        if (!inRow)
          throw EWorkbookError(QStringLiteral("a cell stands outside a row"));
        int cellRow = static_cast<int>(row);
        int column = nextColumn;
        const QStringView reference = xml.attributes().value(QLatin1String("r"));
        if (!reference.isEmpty() && !ParseCellReference(reference, cellRow, column))
          throw EWorkbookError(QStringLiteral("the cell reference \"%1\" is malformed").arg(reference));
        if (column >= MaxColumns)
          throw EWorkbookError(
              QStringLiteral("a cell after %1 lies beyond the last column").arg(CellName(cellRow, column - 1)));
        const QVariant value = ReadCell(xml, cellRow, column);
        nextColumn = column + 1;
        if (!value.isValid())
          continue;
        if (cells.size() >= FMaxCells)
          throw EWorkbookError(
              QStringLiteral("it holds more than %1 cells, the most a worksheet may hold").arg(FMaxCells));
        ordered = ordered && (cells.isEmpty() || cells.last().Row < cellRow ||
                              (cells.last().Row == cellRow && cells.last().Column < column));
        cells.append({cellRow, column, value});
      }
    }
    ThrowIfDamaged(xml, Part);
    if (!ordered)
      SortAndCheckRepeats(cells);
    return cells;
  }

private:
  // The row's number from its "r", or the one after the previous row.
  static long long RowNumber(QStringView Text, long long Previous)
  {
    if (Text.isEmpty()) {
      if (Previous + 1 >= MaxRows)
        throw EWorkbookError(QStringLiteral("a row after row %1 lies beyond the last row").arg(Previous + 1));
      return Previous + 1;
    }
    bool ok = false;
    const long long number = Text.toLongLong(&ok);
    if (!ok || number < 1 || number > MaxRows)
      throw EWorkbookError(QStringLiteral("the row number \"%1\" lies outside a worksheet").arg(Text));
    return number - 1;
  }

  // Cells out of order are put in order; a place given twice is damage, as
  // only one of its values could be kept.
  static void SortAndCheckRepeats(QList<TWorksheetCell>& Cells)
  {
    std::stable_sort(Cells.begin(), Cells.end(), [](const TWorksheetCell& A, const TWorksheetCell& B) {
      return A.Row < B.Row || (A.Row == B.Row && A.Column < B.Column);
    });
    const auto repeat = std::adjacent_find(Cells.cbegin(), Cells.cend(), [](const auto& A, const auto& B) {
      return A.Row == B.Row && A.Column == B.Column;
    });
    if (repeat != Cells.cend())
      throw EWorkbookError(QStringLiteral("the cell %1 is given twice").arg(CellName(repeat->Row, repeat->Column)));
  }

  QVariant ReadCell(QXmlStreamReader& Xml, int Row, int Column)
  {
    const auto attributes = Xml.attributes();
    const QString type = attributes.value(QLatin1String("t")).toString();
    const int style = attributes.value(QLatin1String("s")).toInt();
    QString raw;
    bool hasValue = false;
    QString inlineText;
    bool hasInline = false;
    while (!Xml.atEnd()) {
      Xml.readNext();
      if (Xml.isStartElement()) {
        if (Xml.name() == QLatin1String("v")) {
          raw = Xml.readElementText();
          hasValue = true;
        } else if (Xml.name() == QLatin1String("is")) {
          inlineText = ReadText(Xml);
          hasInline = true;
        } else {
          Xml.skipCurrentElement();
        }
      } else if (Xml.isEndElement() && Xml.name() == QLatin1String("c")) {
        break;
      }
    }
    if (type == QLatin1String("inlineStr"))
      return hasInline ? QVariant(inlineText) : QVariant();
    if (!hasValue)
      return {};
    if (type == QLatin1String("s")) {
      // A text the shared-string table lacks would otherwise read as empty
      // and be written back so, losing the cell.
      bool ok = false;
      const int index = raw.toInt(&ok);
      if (!ok || index < 0 || index >= FStrings.size())
        throw EWorkbookError(
            QStringLiteral("the shared text %1 of cell %2 is missing").arg(raw, CellName(Row, Column)));
      return FStrings[index];
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
      return raw;
    if (type == QLatin1String("b"))
      return raw.trimmed() == QLatin1String("1");
    if (type == QLatin1String("d")) {
      const QDateTime stamp = QDateTime::fromString(raw, Qt::ISODate);
      return stamp.isValid() ? QVariant(stamp) : QVariant(raw);
    }
    bool ok = false;
    const double number = raw.toDouble(&ok);
    // Excel holds no infinities; a text that reads as one stays as written.
    if (!ok || !std::isfinite(number))
      return raw;
    if (style >= 0 && style < FDateStyles.size() && FDateStyles[style])
      return ExcelSerialToValue(number, FDate1904);
    return number;
  }

  const QStringList& FStrings;
  const QList<bool>& FDateStyles;
  bool FDate1904;
  qint64 FMaxCells;
};

} // namespace

bool IsDateNumberFormat(int FormatId, const QString& FormatCode)
{
  if ((FormatId >= 14 && FormatId <= 22) || (FormatId >= 27 && FormatId <= 36) || (FormatId >= 45 && FormatId <= 47) ||
      (FormatId >= 50 && FormatId <= 58))
    return true;
  // A custom code is a date when it names days, months, years, hours or
  // seconds outside quoted texts, escapes and bracketed colours or locales.
  bool quoted = false;
  for (qsizetype i = 0; i < FormatCode.size(); ++i) {
    const QChar c = FormatCode[i];
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
      ++i;
    } else if (c == QLatin1Char('[')) {
      const qsizetype close = FormatCode.indexOf(QLatin1Char(']'), i);
      const QString inside = FormatCode.mid(i + 1, close - i - 1).toLower();
      if (inside == QLatin1String("h") || inside == QLatin1String("hh") || inside == QLatin1String("m") ||
          inside == QLatin1String("mm") || inside == QLatin1String("s") || inside == QLatin1String("ss"))
        return true;
      if (close < 0)
        break;
      i = close;
    } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
      return true;
    }
  }
  return false;
}

QVariant ExcelSerialToValue(double Serial, bool Date1904)
{
  // A number outside Excel's dates shows as a number there too.
  if (!std::isfinite(Serial) || Serial < 0 || Serial >= (Date1904 ? LastSerial1904 : LastSerial1900) + 1)
    return Serial;
  double days = std::floor(Serial);
  const double fraction = Serial - days;
  // Excel counts the non-existent 29 February 1900, so serials after it are one day ahead.
  const QDate epoch = Date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 31);
  if (!Date1904 && days >= 60)
    days -= 1;
  const QDate date = epoch.addDays(static_cast<qint64>(days));
  const QTime time = QTime(0, 0).addMSecs(static_cast<int>(std::llround(fraction * 86400000.0)) % 86400000);
  if (days == 0 && !Date1904)
    return time;
  if (fraction == 0)
    return date;
  return QDateTime(date, time);
}

TWorkbook ReadXlsxWorkbook(const QString& FileName, const TXlsxLimits& Limits)
{
  TXlsxPackage package(FileName, Limits);
  bool date1904 = false;
  QList<TSheetEntry> entries;
  QStringList strings;
  QList<bool> dateStyles;
  try {
    entries = ReadSheetList(package, date1904);
    strings = ReadSharedStrings(package);
    dateStyles = ReadDateStyles(package);
  } catch (const EWorkbookError& error) {
    FailWorkbook(FileName, error.Message());
  }
  if (entries.isEmpty())
    FailWorkbook(FileName, QStringLiteral("it holds no worksheet"));
  TSheetParser parser(strings, dateStyles, date1904, Limits.CellsPerSheet);

  TWorkbook book;
  for (const TSheetEntry& entry : entries) {
    try {
      const auto part = entry.Part.isEmpty() ? nullptr : package.OpenPart(entry.Part);
      if (!part)
        throw EWorkbookError(QStringLiteral("its part %1 is missing").arg(entry.Part));
      book.Sheets << TWorksheet(entry.Name, parser.Parse(*part));
    } catch (const EWorkbookError& error) {
      FailWorkbook(FileName, QStringLiteral("worksheet \"%1\": %2").arg(entry.Name, error.Message()));
    }
  }
  return book;
}
