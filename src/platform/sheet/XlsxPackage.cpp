/*
 * Opens an .xlsx file as a ZIP archive through libzip and hands out its parts as sequential
 * devices that inflate while they are read. TXlsxPackage finds an entry by name, marks it as
 * opened and checks its declared size; TXlsxPart then counts the bytes that really come out,
 * against its own bound and, through Spend, against the total shared by the package's parts.
 * Relations parses ".rels" parts the same way to lead from one part to the next. A part refers
 * back to its package, so it must not outlive it.
 */
#include "platform/sheet/XlsxPackage.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

qint64 Megabytes(qint64 Bytes)
{
  return Bytes / (1024 * 1024);
}

// A relationship's target as a part name: relative ones from the source
// part's folder, "/" ones from the package's root, escapes decoded.
QString ResolveTarget(const QString& SourcePart, const QString& Target)
{
  const QString decoded = QUrl::fromPercentEncoding(Target.toUtf8());
  const QString folder = SourcePart.section(QLatin1Char('/'), 0, -2);
  // From "xl/worksheets/sheet1.xml" the target "../tables/table1.xml" joins to
  // "xl/worksheets/../tables/table1.xml", which cleans to "xl/tables/table1.xml".
  const QString joined = decoded.startsWith(QLatin1Char('/')) ? decoded : folder + QLatin1Char('/') + decoded;
  return QDir::cleanPath(QLatin1Char('/') + joined).mid(1);
}

} // namespace

// Takes the bare reason and adds the file name. The package's constructor already throws through
// here, so passing its message in again would name the file twice.
void FailWorkbook(const QString& FileName, const QString& Why)
{
  throw EWorkbookError(QStringLiteral("'%1' cannot be read as an Excel workbook: %2").arg(FileName, Why));
}

TXlsxPart::TXlsxPart(TXlsxPackage& Package, const QString& Name, zip_file* Entry)
    : FPackage(Package), FName(Name), FEntry(Entry)
{
  open(QIODevice::ReadOnly);
}

TXlsxPart::~TXlsxPart()
{
  zip_fclose(FEntry);
}

qint64 TXlsxPart::readData(char* Data, qint64 MaxSize)
{
  // The outcome sticks: later reads give 0 after a proper end and -1 after a failure.
  if (FFinished)
    return FFailure.isEmpty() ? 0 : -1;
  // QIODevice asks for nothing at times; only a read that gives nothing for
  // something asked for is the end.
  if (MaxSize <= 0)
    return 0;
  // libzip compares the checksum when it reaches the end of the entry, so damage may show only in
  // the last read.
  const zip_int64_t read = zip_fread(FEntry, Data, static_cast<zip_uint64_t>(MaxSize));
  if (read < 0) {
    FFinished = true;
    FFailure = QStringLiteral("the part %1 is damaged (%2)").arg(FName, QString::fromUtf8(zip_file_strerror(FEntry)));
    return -1;
  }
  if (read == 0) {
    FFinished = true;
    return 0;
  }
  FInflatedBytes += read;
  // Counts real bytes, as the size the archive declares is only a claim. Exactly PartBytes still
  // passes; one byte more fails.
  if (FInflatedBytes > FPackage.Limits().PartBytes) {
    FFinished = true;
    FFailure = QStringLiteral("the part %1 holds more than %2 MB, the most one part may hold")
                   .arg(FName)
                   .arg(Megabytes(FPackage.Limits().PartBytes));
    return -1;
  }
  if (!FPackage.Spend(read)) {
    FFinished = true;
    FFailure = QStringLiteral("its parts hold more than %1 MB together, the most a workbook may hold")
                   .arg(Megabytes(FPackage.Limits().PackageBytes));
    return -1;
  }
  return read;
}

void TXlsxPart::ReadToEnd()
{
  // The bytes are thrown away. The loop stops at the end and on a failure alike, so callers must
  // look at Failure afterwards.
  char rest[16384];
  while (read(rest, sizeof rest) > 0) {
  }
}

TXlsxPackage::TXlsxPackage(const QString& FileName, const TXlsxLimits& Limits) : FLimits(Limits)
{
  int code = 0;
  // Local headers that differ from the central directory, as some writers
  // leave them, are no damage: each part's checksum is still checked.
  FArchive = zip_open(QFile::encodeName(FileName).constData(), ZIP_RDONLY, &code);
  if (!FArchive && code == ZIP_ER_NOZIP)
    FailWorkbook(FileName, QStringLiteral("it is not a ZIP package"));
  if (!FArchive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied before zip_error_fini, which frees the text it may point into.
    const QString why = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    FailWorkbook(FileName, QStringLiteral("its ZIP package is damaged (%1)").arg(why));
  }
}

TXlsxPackage::~TXlsxPackage()
{
  // Closes without writing anything back. FArchive is set here, since a constructor that throws
  // never gets a destructor call.
  zip_discard(FArchive);
}

std::optional<quint64> TXlsxPackage::Locate(const QString& Name)
{
  const zip_int64_t exact = zip_name_locate(FArchive, Name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
  if (exact >= 0)
    return static_cast<zip_uint64_t>(exact);
  // The case-folded index is built once, at the first name with no exact match.
  if (!FFoldedNames) {
    FFoldedNames.emplace();
    const zip_int64_t entries = zip_get_num_entries(FArchive, 0);
    // Runs backwards because insert replaces: with "xl/Styles.xml" at 3 and "xl/styles.xml" at 7,
    // entry 3 goes in last and is the one found.
    for (zip_int64_t i = entries - 1; i >= 0; --i)
      if (const char* entry = zip_get_name(FArchive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
        FFoldedNames->insert(QString::fromUtf8(entry).toCaseFolded(), static_cast<zip_uint64_t>(i));
  }
  const auto folded = FFoldedNames->constFind(Name.toCaseFolded());
  if (folded == FFoldedNames->constEnd())
    return std::nullopt;
  return *folded;
}

std::unique_ptr<TXlsxPart> TXlsxPackage::OpenPart(const QString& Name)
{
  const std::optional<quint64> located = Locate(Name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (!located || zip_stat_index(FArchive, *located, 0, &stat) != 0)
    return nullptr;
  const auto index = static_cast<qint64>(stat.index);
  // Compared by entry index, so two spellings that lead to the same entry count as one part.
  if (FOpened.contains(index))
    throw EWorkbookError(QStringLiteral("the part %1 is used twice").arg(Name));
  // Marked before the checks below, so a part refused there cannot be asked for again either.
  FOpened.insert(index);
  // Refuses an oversized part before any of it is inflated.
  if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > static_cast<zip_uint64_t>(FLimits.PartBytes))
    throw EWorkbookError(QStringLiteral("the part %1 holds more than %2 MB, the most one part may hold")
                             .arg(Name)
                             .arg(Megabytes(FLimits.PartBytes)));
  zip_file_t* entry = zip_fopen_index(FArchive, stat.index, 0);
  if (!entry)
    throw EWorkbookError(QStringLiteral("the part %1 cannot be opened").arg(Name));
  // The part takes over the open entry and closes it when destroyed.
  return std::make_unique<TXlsxPart>(*this, Name, entry);
}

bool TXlsxPackage::Spend(qint64 Bytes)
{
  // The sum is kept even when it passes the bound, so every later read fails too.
  FInflatedBytes += Bytes;
  return FInflatedBytes <= FLimits.PackageBytes;
}

QList<TXlsxRelation> TXlsxPackage::Relations(const QString& SourcePart)
{
  QList<TXlsxRelation> relations;
  const QString folder = SourcePart.section(QLatin1Char('/'), 0, -2);
  const QString name = SourcePart.section(QLatin1Char('/'), -1);
  // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name, which stands for the
  // package itself, gives "_rels/.rels". As OpenPart gives a part once, a second call for the same
  // source throws if that part exists.
  const QString relsPart = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
                           name + QStringLiteral(".rels");
  const auto part = OpenPart(relsPart);
  if (!part)
    return relations;
  QXmlStreamReader xml(part.get());
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.tokenType() == QXmlStreamReader::DTD)
      throw EWorkbookError(
          QStringLiteral("the part %1 declares a document type, which no workbook holds").arg(relsPart));
    if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
      continue;
    const auto attributes = xml.attributes();
    // Targets outside the package (hyperlinks) are no parts.
    if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
      continue;
    relations << TXlsxRelation{attributes.value(QLatin1String("Id")).toString(),
                               attributes.value(QLatin1String("Type")).toString().section(QLatin1Char('/'), -1),
                               ResolveTarget(SourcePart, attributes.value(QLatin1String("Target")).toString())};
  }
  // The rest must be read before Failure can be relied on. It is looked at ahead of the XML error
  // because a read that fails also breaks the XML, and the parser's message would hide the cause.
  part->ReadToEnd();
  if (!part->Failure().isEmpty())
    throw EWorkbookError(part->Failure());
  if (xml.hasError())
    throw EWorkbookError(QStringLiteral("the part %1 is damaged: %2").arg(relsPart, xml.errorString()));
  return relations;
}

// Uses up the package's own ".rels" part, so call it once and keep the result. The first matching
// relationship wins.
QString TXlsxPackage::WorkbookPart()
{
  for (const TXlsxRelation& relation : Relations(QString()))
    if (relation.Type == QLatin1String("officeDocument"))
      return relation.Target;
  return QStringLiteral("xl/workbook.xml");
}
