#include "platform/sheet/XlsxPackage.h"

#include <QFile>

#include <zip.h>

namespace {

qint64 Megabytes(qint64 Bytes)
{
  return Bytes / (1024 * 1024);
}

} // namespace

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
  if (FFinished)
    return FFailure.isEmpty() ? 0 : -1;
  // QIODevice asks for nothing at times; only a read that gives nothing for
  // something asked for is the end.
  if (MaxSize <= 0)
    return 0;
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
  char rest[16384];
  while (read(rest, sizeof rest) > 0) {
  }
}

TXlsxPackage::TXlsxPackage(const QString& FileName, const TXlsxLimits& Limits) : FLimits(Limits)
{
  int code = 0;
  FArchive = zip_open(QFile::encodeName(FileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!FArchive)
    FailWorkbook(FileName, QStringLiteral("it is not a ZIP package"));
}

TXlsxPackage::~TXlsxPackage()
{
  zip_discard(FArchive);
}

std::unique_ptr<TXlsxPart> TXlsxPackage::OpenPart(const QString& Name)
{
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(FArchive, Name.toUtf8().constData(), ZIP_FL_ENC_GUESS, &stat) != 0)
    return nullptr;
  const auto index = static_cast<qint64>(stat.index);
  if (FOpened.contains(index))
    throw EWorkbookError(QStringLiteral("the part %1 is used twice").arg(Name));
  FOpened.insert(index);
  if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > static_cast<zip_uint64_t>(FLimits.PartBytes))
    throw EWorkbookError(QStringLiteral("the part %1 holds more than %2 MB, the most one part may hold")
                             .arg(Name)
                             .arg(Megabytes(FLimits.PartBytes)));
  zip_file_t* entry = zip_fopen_index(FArchive, stat.index, 0);
  if (!entry)
    throw EWorkbookError(QStringLiteral("the part %1 cannot be opened").arg(Name));
  return std::make_unique<TXlsxPart>(*this, Name, entry);
}

bool TXlsxPackage::Spend(qint64 Bytes)
{
  FInflatedBytes += Bytes;
  return FInflatedBytes <= FLimits.PackageBytes;
}
