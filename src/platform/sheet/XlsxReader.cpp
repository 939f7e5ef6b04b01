#include "platform/sheet/XlsxReader.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>

namespace {

// Parts of a workbook are small XML files; a part that claims more than this
// is not a data file but a decompression bomb.
constexpr zip_uint64_t MaxPartSize = 512ull * 1024 * 1024;

struct TArchiveCloser {
  void operator()(zip_t* Archive) const { zip_discard(Archive); }
};
struct TEntryCloser {
  void operator()(zip_file_t* Entry) const { zip_fclose(Entry); }
};

[[noreturn]] void Fail(const QString& FileName, const QString& Why)
{
  throw EWorkbookError(QStringLiteral("'%1' cannot be read as an Excel workbook: %2").arg(FileName, Why));
}

// The parts of the package, read on demand.
class TPackage {
public:
  explicit TPackage(const QString& FileName) : FFileName(FileName)
  {
    int code = 0;
    FArchive.reset(zip_open(QFile::encodeName(FileName).constData(), ZIP_RDONLY, &code));
    if (!FArchive)
      Fail(FileName, QStringLiteral("it is not a ZIP package"));
  }

  // The part's bytes; empty when the package has no such part.
  QByteArray Part(const QString& Name) const
  {
    zip_stat_t stat;
    zip_stat_init(&stat);
    const QByteArray name = Name.toUtf8();
    if (zip_stat(FArchive.get(), name.constData(), ZIP_FL_ENC_GUESS, &stat) != 0)
      return {};
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > MaxPartSize)
      Fail(FFileName, QStringLiteral("the part %1 is too large").arg(Name));
    std::unique_ptr<zip_file_t, TEntryCloser> entry(zip_fopen_index(FArchive.get(), stat.index, 0));
    if (!entry)
      Fail(FFileName, QStringLiteral("the part %1 cannot be opened").arg(Name));
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    if (zip_fread(entry.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
      Fail(FFileName, QStringLiteral("the part %1 is damaged").arg(Name));
    return bytes;
  }

private:
  QString FFileName;
  std::unique_ptr<zip_t, TArchiveCloser> FArchive;
};

// "AB12" → column 27, row 11 (both from 0); false for a malformed reference.
bool ParseCellReference(QStringView Reference, int& Row, int& Column)
{
  qsizetype i = 0;
  long long column = 0;
  for (; i < Reference.size() && Reference[i].isLetter(); ++i) {
    column = column * 26 + (Reference[i].toUpper().unicode() - 'A' + 1);
    if (column > 16384)
      return false;
  }
  bool ok = false;
  const long long row = Reference.mid(i).toLongLong(&ok);
  if (i == 0 || !ok || row < 1 || row > 1048576)
    return false;
  Row = static_cast<int>(row - 1);
  Column = static_cast<int>(column - 1);
  return true;
}

// A part that is absent reads as empty and is not an error here; a part that
// is present but broken is, since reading on would drop or misread its cells.
void ThrowIfDamaged(const QXmlStreamReader& Xml, const QString& Part)
{
  if (Xml.hasError() && Xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
    throw EWorkbookError(QStringLiteral("the part %1 is damaged: %2").arg(Part, Xml.errorString()));
  if (Xml.hasError() && Xml.characterOffset() > 0)
    throw EWorkbookError(QStringLiteral("the part %1 is cut short").arg(Part));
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

QStringList ReadSharedStrings(const QByteArray& Part)
{
  QStringList strings;
  QXmlStreamReader xml(Part);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("si"))
      strings << ReadText(xml);
  }
  ThrowIfDamaged(xml, QStringLiteral("xl/sharedStrings.xml"));
  return strings;
}

// For each cell style (index of <xf> in <cellXfs>): whether it shows a date.
QList<bool> ReadDateStyles(const QByteArray& Part)
{
  QHash<int, QString> customFormats;
  QList<bool> dateStyles;
  QXmlStreamReader xml(Part);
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
  ThrowIfDamaged(xml, QStringLiteral("xl/styles.xml"));
  return dateStyles;
}

struct TSheetEntry {
  QString Name;
  QString Part;
};

// The worksheets in workbook order with the package part of each.
QList<TSheetEntry> ReadSheetList(const TPackage& Package, bool& Date1904)
{
  QHash<QString, QString> targets;
  QXmlStreamReader rels(Package.Part(QStringLiteral("xl/_rels/workbook.xml.rels")));
  while (!rels.atEnd()) {
    rels.readNext();
    if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")) {
      QString target = rels.attributes().value(QLatin1String("Target")).toString();
      target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
      targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
    }
  }
  ThrowIfDamaged(rels, QStringLiteral("xl/_rels/workbook.xml.rels"));
  QList<TSheetEntry> sheets;
  QXmlStreamReader xml(Package.Part(QStringLiteral("xl/workbook.xml")));
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement())
      continue;
    const auto attributes = xml.attributes();
    if (xml.name() == QLatin1String("workbookPr")) {
      const QStringView flag = attributes.value(QLatin1String("date1904"));
      Date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
    } else if (xml.name() == QLatin1String("sheet")) {
      QString relation;
      for (const QXmlStreamAttribute& attribute : attributes)
        if (attribute.name() == QLatin1String("id"))
          relation = attribute.value().toString();
      sheets << TSheetEntry{attributes.value(QLatin1String("name")).toString(), targets.value(relation)};
    }
  }
  ThrowIfDamaged(xml, QStringLiteral("xl/workbook.xml"));
  return sheets;
}

class TSheetParser {
public:
  TSheetParser(const QStringList& Strings, const QList<bool>& DateStyles, bool Date1904)
      : FStrings(Strings), FDateStyles(DateStyles), FDate1904(Date1904)
  {
  }

  void Parse(const QByteArray& Part, TWorksheet& Sheet)
  {
    QXmlStreamReader xml(Part);
    int row = -1;
    int nextColumn = 0;
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement())
        continue;
      if (xml.name() == QLatin1String("row")) {
        const int number = xml.attributes().value(QLatin1String("r")).toInt();
        row = number > 0 ? number - 1 : row + 1;
        nextColumn = 0;
      } else if (xml.name() == QLatin1String("c") && row >= 0) {
        int cellRow = row;
        int column = nextColumn;
        const QStringView reference = xml.attributes().value(QLatin1String("r"));
        if (!reference.isEmpty() && !ParseCellReference(reference, cellRow, column)) {
          xml.skipCurrentElement();
          continue;
        }
        const QVariant value = ReadCell(xml);
        if (value.isValid())
          Sheet.SetCell(cellRow, column, value);
        nextColumn = column + 1;
      }
    }
    if (xml.hasError())
      throw EWorkbookError(xml.errorString());
  }

private:
  QVariant ReadCell(QXmlStreamReader& Xml)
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
        throw EWorkbookError(QStringLiteral("the shared text %1 is missing").arg(raw));
      return FStrings[index];
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
      return raw;
    if (type == QLatin1String("b"))
      return raw.trimmed() == QLatin1String("1");
    if (type == QLatin1String("d"))
      return QDateTime::fromString(raw, Qt::ISODate);
    bool ok = false;
    const double number = raw.toDouble(&ok);
    if (!ok)
      return raw;
    if (style >= 0 && style < FDateStyles.size() && FDateStyles[style])
      return ExcelSerialToValue(number, FDate1904);
    return number;
  }

  const QStringList& FStrings;
  const QList<bool>& FDateStyles;
  bool FDate1904;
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

TWorkbook ReadXlsxWorkbook(const QString& FileName)
{
  const TPackage package(FileName);
  bool date1904 = false;
  QList<TSheetEntry> entries;
  QStringList strings;
  QList<bool> dateStyles;
  try {
    entries = ReadSheetList(package, date1904);
    strings = ReadSharedStrings(package.Part(QStringLiteral("xl/sharedStrings.xml")));
    dateStyles = ReadDateStyles(package.Part(QStringLiteral("xl/styles.xml")));
  } catch (const EWorkbookError& error) {
    Fail(FileName, error.Message());
  }
  if (entries.isEmpty())
    Fail(FileName, QStringLiteral("it holds no worksheet"));
  TSheetParser parser(strings, dateStyles, date1904);

  TWorkbook book;
  for (const TSheetEntry& entry : entries) {
    TWorksheet sheet;
    sheet.Name = entry.Name;
    try {
      parser.Parse(package.Part(entry.Part), sheet);
    } catch (const EWorkbookError& error) {
      Fail(FileName, QStringLiteral("worksheet \"%1\": %2").arg(sheet.Name, error.Message()));
    }
    book.Sheets << sheet;
  }
  return book;
}
