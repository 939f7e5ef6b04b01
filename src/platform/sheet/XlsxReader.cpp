#include "platform/sheet/XlsxReader.h"

#include "platform/sheet/DamagedParts.h"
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

// The next token of a part. Workbook parts never declare a document type;
// one that does is refused before any of its entities is expanded, so that
// a few kilobytes of nested entities cannot take minutes.
QXmlStreamReader::TokenType ReadNext(QXmlStreamReader& Xml, const TXlsxPart& Part)
{
  const QXmlStreamReader::TokenType token = Xml.readNext();
  if (token == QXmlStreamReader::DTD)
    throw EWorkbookError(
        QStringLiteral("the part %1 declares a document type, which no workbook holds").arg(Part.Name()));
  return token;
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

QStringList ReadSharedStrings(TXlsxPackage& Package, const QString& PartName)
{
  QStringList strings;
  const auto part = Package.OpenPart(PartName);
  if (!part)
    return strings;
  QXmlStreamReader xml(part.get());
  while (!xml.atEnd()) {
    ReadNext(xml, *part);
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

// A cell style's number format: what its numbers show as, and its code.
struct TNumberStyle {
  TNumberKind Kind = TNumberKind::Number;
  QString Code;
};

// For each cell style (index of <xf> in <cellXfs>): its number format.
QList<TNumberStyle> ReadNumberStyles(TXlsxPackage& Package, const QString& PartName)
{
  QHash<int, QString> customFormats;
  QList<TNumberStyle> numberStyles;
  const auto part = Package.OpenPart(PartName);
  if (!part)
    return numberStyles;
  QXmlStreamReader xml(part.get());
  bool inCellXfs = false;
  while (!xml.atEnd()) {
    ReadNext(xml, *part);
    if (xml.isStartElement()) {
      const auto attributes = xml.attributes();
      if (xml.name() == QLatin1String("numFmt"))
        customFormats.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                             attributes.value(QLatin1String("formatCode")).toString());
      else if (xml.name() == QLatin1String("cellXfs"))
        inCellXfs = true;
      else if (inCellXfs && xml.name() == QLatin1String("xf")) {
        const int id = attributes.value(QLatin1String("numFmtId")).toInt();
        numberStyles << TNumberStyle{NumberKindOfFormat(id, customFormats.value(id)), customFormats.value(id)};
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
      inCellXfs = false;
    }
  }
  ThrowIfDamaged(xml, *part);
  return numberStyles;
}

struct TSheetEntry {
  QString Name;
  QString Relation;
  QString Part;
};

// The parts the workbook part relates to: its sheets by relation, its shared
// texts and styles by type (where the usual names stand when not listed).
struct TWorkbookParts {
  QHash<QString, TXlsxRelation> ById;
  QString SharedStrings;
  QString Styles;
};

TWorkbookParts ReadWorkbookRelations(TXlsxPackage& Package, const QString& WorkbookPart)
{
  TWorkbookParts parts;
  const QString folder = WorkbookPart.section(QLatin1Char('/'), 0, -2);
  parts.SharedStrings =
      (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("sharedStrings.xml");
  parts.Styles = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("styles.xml");
  for (const TXlsxRelation& relation : Package.Relations(WorkbookPart)) {
    parts.ById.insert(relation.Id, relation);
    if (relation.Type == QLatin1String("sharedStrings"))
      parts.SharedStrings = relation.Target;
    else if (relation.Type == QLatin1String("styles"))
      parts.Styles = relation.Target;
  }
  return parts;
}

// Chart and dialog sheets hold no cells to merge.
bool IsDataSheet(const TXlsxRelation& Relation)
{
  return Relation.Type != QLatin1String("chartsheet") && Relation.Type != QLatin1String("dialogsheet");
}

// The worksheets in workbook order with the package part of each.
QList<TSheetEntry> ReadSheetList(TXlsxPackage& Package, const QString& WorkbookPart, const TWorkbookParts& Parts,
                                 bool& Date1904)
{
  QList<TSheetEntry> sheets;
  const auto part = Package.OpenPart(WorkbookPart);
  if (!part)
    throw EWorkbookError(QStringLiteral("the part %1 is missing").arg(WorkbookPart));
  QXmlStreamReader xml(part.get());
  while (!xml.atEnd()) {
    ReadNext(xml, *part);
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
      const auto related = Parts.ById.constFind(relation);
      if (related != Parts.ById.constEnd() && !IsDataSheet(*related))
        continue;
      sheets << TSheetEntry{attributes.value(QLatin1String("name")).toString(), relation,
                            related == Parts.ById.constEnd() ? QString() : related->Target};
    }
  }
  ThrowIfDamaged(xml, *part);
  return sheets;
}

// An ISO 8601 date, time or both, as Excel keeps a date cell (t="d"); the
// same kinds as a day number shown as a date. A text that is none stays text.
QVariant IsoDateValue(const QString& Raw)
{
  const QString text = Raw.trimmed();
  const qsizetype t = text.indexOf(QLatin1Char('T'));
  // A time alone comes with or without its "T".
  const bool timeOnly = t == 0 || (t < 0 && text.contains(QLatin1Char(':')));
  QString clock = timeOnly ? text.mid(t == 0 ? 1 : 0) : t < 0 ? QString() : text.mid(t + 1);
  if (clock.endsWith(QLatin1Char('Z')))
    clock.chop(1);
  const QTime time = clock.isEmpty() ? QTime(0, 0) : QTime::fromString(clock, Qt::ISODateWithMs);
  if (timeOnly)
    return time.isValid() ? QVariant(time) : QVariant(Raw);
  const QDate date = QDate::fromString(t < 0 ? text : text.left(t), Qt::ISODate);
  if (!date.isValid() || !time.isValid())
    return Raw;
  return time == QTime(0, 0) ? QVariant(date) : QVariant(QDateTime(date, time));
}

class TSheetParser {
public:
  TSheetParser(const QStringList& Strings, const QList<TNumberStyle>& Styles, bool Date1904, qint64 MaxCells,
               bool LeavesOutCells)
      : FStrings(Strings), FStyles(Styles), FDate1904(Date1904), FMaxCells(MaxCells), FLeavesOutCells(LeavesOutCells)
  {
  }

  // The cells as the part gives them, each checked; the sheet is refused at
  // the first cell that is malformed, repeated or beyond a bound. A cell whose
  // value cannot be read refuses it too, unless cells are left out: it is
  // then added to Damaged.
  QList<TWorksheetCell> Parse(TXlsxPart& Part, TDamagedCells& Damaged)
  {
    QList<TWorksheetCell> cells;
    QXmlStreamReader xml(&Part);
    long long row = -1;
    int nextColumn = 0;
    bool inSheetData = false, inRow = false, ordered = true;
    while (!xml.atEnd()) {
      ReadNext(xml, Part);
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
        const QVariant value = ReadCellOrLeaveOut(xml, cellRow, column, Damaged);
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

  // A cell is read to its end before its value is refused, so the sheet
  // reads on after it.
  QVariant ReadCellOrLeaveOut(QXmlStreamReader& Xml, int Row, int Column, TDamagedCells& Damaged)
  {
    try {
      return ReadCell(Xml, Row, Column);
    } catch (const EWorkbookError& error) {
      if (!FLeavesOutCells)
        throw;
      Damaged.Add(error.Message());
      return {};
    }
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
      // A shared-text cell with an empty value is an empty cell, as other
      // programs write one. A text the shared-string table lacks would
      // otherwise read as empty and be written back so, losing the cell.
      if (raw.trimmed().isEmpty())
        return {};
      bool ok = false;
      const int index = raw.trimmed().toInt(&ok);
      if (!ok)
        throw EWorkbookError(QStringLiteral("the cell %1 names no shared text").arg(CellName(Row, Column)));
      if (index < 0 || index >= FStrings.size())
        throw EWorkbookError(
            QStringLiteral("the shared text %1 of cell %2 is missing").arg(raw.trimmed(), CellName(Row, Column)));
      return FStrings[index];
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
      return raw;
    if (type == QLatin1String("b"))
      return raw.trimmed() == QLatin1String("1");
    if (type == QLatin1String("d"))
      return IsoDateValue(raw);
    bool ok = false;
    const double number = raw.toDouble(&ok);
    // Excel holds no infinities; a text that reads as one stays as written.
    if (!ok || !std::isfinite(number))
      return raw;
    if (style >= 0 && style < FStyles.size())
      return NumberCellValue(number, FStyles[style].Kind, FStyles[style].Code, FDate1904);
    return number;
  }

  const QStringList& FStrings;
  const QList<TNumberStyle>& FStyles;
  bool FDate1904;
  qint64 FMaxCells;
  bool FLeavesOutCells;
};

} // namespace

TWorkbook ReadXlsxWorkbook(const QString& FileName, const TXlsxLimits& Limits, TDamagedParts Parts)
{
  TXlsxPackage package(FileName, Limits);
  bool date1904 = false;
  QList<TSheetEntry> entries;
  QStringList strings;
  QList<TNumberStyle> numberStyles;
  try {
    const QString workbookPart = package.WorkbookPart();
    const TWorkbookParts parts = ReadWorkbookRelations(package, workbookPart);
    entries = ReadSheetList(package, workbookPart, parts, date1904);
    strings = ReadSharedStrings(package, parts.SharedStrings);
    numberStyles = ReadNumberStyles(package, parts.Styles);
  } catch (const EWorkbookError& error) {
    FailWorkbook(FileName, error.Message());
  }
  TDamagedPartList damaged(Parts);
  TSheetParser parser(strings, numberStyles, date1904, Limits.CellsPerSheet, damaged.LeavesOut());
  TWorkbook book;
  try {
    for (const TSheetEntry& entry : entries) {
      const auto where = [&](const QString& Why) {
        return QStringLiteral("worksheet \"%1\": %2").arg(entry.Name, Why);
      };
      try {
        if (entry.Part.isEmpty())
          throw EWorkbookError(entry.Relation.isEmpty()
                                   ? QStringLiteral("it names no part")
                                   : QStringLiteral("its relation \"%1\" names no part").arg(entry.Relation));
        const auto part = package.OpenPart(entry.Part);
        if (!part)
          throw EWorkbookError(QStringLiteral("its part %1 is missing").arg(entry.Part));
        TDamagedCells cells;
        book.Sheets << TWorksheet(entry.Name, parser.Parse(*part, cells));
        if (!cells.IsEmpty())
          damaged.Add(where(cells.Summary()));
      } catch (const EWorkbookError& error) {
        damaged.Add(where(error.Message()));
      }
    }
    return damaged.Finish(book);
  } catch (const EWorkbookError& error) {
    FailWorkbook(FileName, error.Message());
  }
}
