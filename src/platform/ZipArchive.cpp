#include "platform/ZipArchive.h"

#include "platform/Exceptions.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

struct TArchiveDiscarder {
  void operator()(zip_t* Archive) const { zip_discard(Archive); }
};
using TArchive = std::unique_ptr<zip_t, TArchiveDiscarder>;

struct TEntryCloser {
  void operator()(zip_file_t* File) const { zip_fclose(File); }
};
using TEntryFile = std::unique_ptr<zip_file_t, TEntryCloser>;

QString ZipErrorText(int Code)
{
  zip_error_t error;
  zip_error_init_with_code(&error, Code);
  const QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

QString ArchiveErrorText(zip_t* Archive)
{
  return QString::fromUtf8(zip_strerror(Archive));
}

TArchive OpenArchive(const QString& ZipFile, int Flags)
{
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(ZipFile).constData(), Flags, &code);
  if (!archive)
    throw EZipError(QStringLiteral("Cannot open the archive \"%1\": %2").arg(ZipFile, ZipErrorText(code)));
  return TArchive(archive);
}

bool IsSymbolicLink(zip_t* Archive, zip_uint64_t Index)
{
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(Archive, Index, 0, &system, &attributes) != 0)
    return false;
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

struct TPlannedEntry {
  zip_uint64_t Index = 0;
  QString Name;
  QString Target;
  bool IsFolder = false;
};

// Every entry is checked before the first byte is written, so a refused
// archive leaves the disk as it was.
QList<TPlannedEntry> PlanExtraction(zip_t* Archive, const QString& ZipFile, const QString& Folder)
{
  QList<TPlannedEntry> entries;
  const zip_int64_t count = zip_get_num_entries(Archive, 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* rawName = zip_get_name(Archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
    if (!rawName)
      throw EZipError(QStringLiteral("Cannot read the archive \"%1\": %2").arg(ZipFile, ArchiveErrorText(Archive)));
    TPlannedEntry entry;
    entry.Index = static_cast<zip_uint64_t>(index);
    entry.Name = QString::fromUtf8(rawName);
    entry.Target = ConfinedPath(Folder, entry.Name);
    entry.IsFolder = entry.Name.endsWith(QLatin1Char('/')) || entry.Name.endsWith(QLatin1Char('\\'));
    if (entry.Target.isEmpty())
      throw EZipError(
          QStringLiteral("The entry \"%1\" of \"%2\" would be unpacked outside \"%3\"; nothing was unpacked.")
              .arg(entry.Name, ZipFile, Folder));
    if (IsSymbolicLink(Archive, entry.Index))
      throw EZipError(QStringLiteral("The entry \"%1\" of \"%2\" is a symbolic link; nothing was unpacked.")
                          .arg(entry.Name, ZipFile));
    entries.append(entry);
  }
  return entries;
}

void MakeFolder(const QString& Path)
{
  if (!QDir().mkpath(Path))
    throw EZipError(QStringLiteral("Cannot create the folder \"%1\".").arg(Path));
}

void ExtractFile(zip_t* Archive, const TPlannedEntry& Entry)
{
  MakeFolder(QFileInfo(Entry.Target).absolutePath());
  TEntryFile source(zip_fopen_index(Archive, Entry.Index, 0));
  if (!source)
    throw EZipError(QStringLiteral("Cannot read the entry \"%1\": %2").arg(Entry.Name, ArchiveErrorText(Archive)));
  QFile target(Entry.Target);
  if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EZipError(QStringLiteral("Cannot write \"%1\": %2").arg(Entry.Target, target.errorString()));
  char buffer[64 * 1024];
  zip_int64_t read = 0;
  while ((read = zip_fread(source.get(), buffer, sizeof buffer)) > 0) {
    if (target.write(buffer, read) != read)
      throw EZipError(QStringLiteral("Cannot write \"%1\": %2").arg(Entry.Target, target.errorString()));
  }
  if (read < 0)
    throw EZipError(QStringLiteral("Cannot read the entry \"%1\": %2")
                        .arg(Entry.Name, QString::fromUtf8(zip_file_strerror(source.get()))));
}

void CloseArchive(TArchive Archive, const QString& ZipFile)
{
  if (zip_close(Archive.get()) < 0)
    throw EZipError(
        QStringLiteral("Cannot write the archive \"%1\": %2").arg(ZipFile, ArchiveErrorText(Archive.get())));
  Archive.release();
}

void AddFolderEntry(zip_t* Archive, const QByteArray& Name)
{
  if (zip_name_locate(Archive, Name.constData(), 0) >= 0)
    return;
  if (zip_dir_add(Archive, Name.constData(), ZIP_FL_ENC_UTF_8) < 0)
    throw EZipError(
        QStringLiteral("Cannot add the folder \"%1\": %2").arg(QString::fromUtf8(Name), ArchiveErrorText(Archive)));
}

void AddFileEntry(zip_t* Archive, const QByteArray& Name, const QString& Path)
{
  zip_source_t* source = zip_source_file(Archive, QFile::encodeName(Path).constData(), 0, 0);
  if (!source)
    throw EZipError(QStringLiteral("Cannot add \"%1\": %2").arg(Path, ArchiveErrorText(Archive)));
  if (zip_file_add(Archive, Name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(source);
    throw EZipError(QStringLiteral("Cannot add \"%1\": %2").arg(Path, ArchiveErrorText(Archive)));
  }
}

} // namespace

void UnzipArchive(const QString& ZipFile, const QString& Folder)
{
  TArchive archive = OpenArchive(ZipFile, ZIP_RDONLY);
  const QList<TPlannedEntry> entries = PlanExtraction(archive.get(), ZipFile, Folder);
  for (const TPlannedEntry& entry : entries) {
    if (entry.IsFolder)
      MakeFolder(entry.Target);
    else
      ExtractFile(archive.get(), entry);
  }
}

void ZipFolder(const QString& Folder, const QString& ZipFile)
{
  const QDir root(Folder);
  if (Folder.isEmpty() || !root.exists())
    throw EZipError(QStringLiteral("The folder \"%1\" does not exist.").arg(Folder));
  QStringList relativeNames;
  QDirIterator walker(root.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
  while (walker.hasNext())
    relativeNames.append(root.relativeFilePath(walker.next()));
  std::sort(relativeNames.begin(), relativeNames.end());

  TArchive archive = OpenArchive(ZipFile, ZIP_CREATE);
  for (const QString& relativeName : relativeNames) {
    const QString path = root.filePath(relativeName);
    if (QFileInfo(path).isDir())
      AddFolderEntry(archive.get(), (relativeName + QLatin1Char('/')).toUtf8());
    else
      AddFileEntry(archive.get(), relativeName.toUtf8(), path);
  }
  CloseArchive(std::move(archive), ZipFile);
}
