/*
 * Unpacks an archive into a folder in stages, and packs a folder into an archive, both through
 * libzip. Unpacking has three steps that must keep their order: the plan checks the entries
 * without writing, the unpacking then stages the files as temporaries beside their targets, and a
 * last pass renames them into place. Trouble in any step is thrown as an exception, and
 * destructors then clear away temporaries, newly made folders and the open archive. Packing
 * collects and sorts the names first, queues them in the archive and writes it only on closing.
 */
#include "platform/ZipArchive.h"

#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Discarding drops queued changes without writing them, so an exception while packing leaves an
// archive already on the disk as it was.
struct TArchiveDiscarder {
  void operator()(zip_t* Archive) const { zip_discard(Archive); }
};
using TArchive = std::unique_ptr<zip_t, TArchiveDiscarder>;

struct TEntryCloser {
  void operator()(zip_file_t* File) const { zip_fclose(File); }
};
using TEntryFile = std::unique_ptr<zip_file_t, TEntryCloser>;

// A failed zip_open gives only a code and no archive to ask, so an error object is built around
// the code. The text belongs to that object and has to be copied before zip_error_fini.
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
  // Archives made on Unix keep the file mode in the upper 16 bits of the attributes; for other
  // systems those bits are no mode, so the system is tested first.
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

QString Refusal(const QString& ZipFile, const QString& Why)
{
  return QStringLiteral("The archive \"%1\" cannot be unpacked: %2; nothing was unpacked.").arg(ZipFile, Why);
}

// Where Path lies once every symbolic link on the way is followed, parts that
// do not exist yet kept as written; the empty text when a link dangles, as it
// cannot be told where a file written through it would land.
QString ResolvedPath(const QString& Path)
{
  // With /a/link pointing to /b and nothing named new in /b, "/a/link/new/x" goes from /a to
  // /a/link, which becomes /b, then to /b/new and /b/new/x. After the first missing part nothing
  // below it can be a link, so the rest is only appended.
  const QString absolute = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
  QString resolved;
  bool existing = true;
  for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    resolved += QLatin1Char('/') + part;
    if (!existing)
      continue;
    const QFileInfo info(resolved);
    // The link test has to come before exists(), which follows links and would report a dangling
    // one as merely missing.
    if (info.isSymLink()) {
      resolved = info.canonicalFilePath();
      if (resolved.isEmpty())
        return {};
    } else if (!info.exists()) {
      existing = false;
    }
  }
  return resolved.isEmpty() ? QStringLiteral("/") : resolved;
}

bool IsInside(const QString& Root, const QString& Path)
{
  // The separator keeps "/output/x" from counting as inside "/out". Root itself is not inside
  // either, which ends the walk over parent folders in Plan.
  const QString rootWithSeparator = Root.endsWith(QLatin1Char('/')) ? Root : Root + QLatin1Char('/');
  return Path.startsWith(rootWithSeparator);
}

struct TPlannedEntry {
  zip_uint64_t Index = 0;
  QString Name;
  QString Target;
  zip_uint64_t Size = 0;
  bool IsFolder = false;
};

// The file system refuses a name part longer than this many bytes, and a
// whole path longer than PATH_MAX; such an entry is refused up front, before
// the entries before it are written.
bool FitsFileSystem(const QString& Root, const QString& Path)
{
  const QByteArray encoded = QFile::encodeName(Path);
  // PATH_MAX counts the terminating null, so a path of exactly that many bytes is already too
  // long. Lengths are taken after encoding: 100 Hangul syllables are 300 bytes in UTF-8.
  if (encoded.size() >= PATH_MAX)
    return false;
  const long nameMax = ::pathconf(QFile::encodeName(Root).constData(), _PC_NAME_MAX);
  // pathconf fails while Root does not exist yet; the general limit then stands in.
  const qsizetype limit = nameMax > 0 ? nameMax : NAME_MAX;
  for (const QByteArray& part : encoded.split('/'))
    if (part.size() > limit)
      return false;
  return true;
}

// Checks every entry before the first byte is written, so a refused archive
// leaves the disk as it was.
class TExtractionPlan {
public:
  TExtractionPlan(zip_t* Archive, const QString& ZipFile, const QString& Folder)
      : FArchive(Archive), FZipFile(ZipFile), FFolder(Folder), FRoot(ResolvedPath(Folder)),
        FArchivePath(ResolvedPath(ZipFile))
  {
  }

  // Returns the entries in archive order, or throws at the first one refused. FFolders fills up as
  // Plan runs, so the method is meant to be called once for each plan.
  QList<TPlannedEntry> Make()
  {
    const zip_int64_t count = zip_get_num_entries(FArchive, 0);
    if (count > MaxZipEntries)
      throw EZipError(Refusal(
          FZipFile, QStringLiteral("it holds %1 entries, more than the limit of %2").arg(count).arg(MaxZipEntries)));
    QList<TPlannedEntry> entries;
    zip_uint64_t totalBytes = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
      const TPlannedEntry entry = Plan(static_cast<zip_uint64_t>(index));
      totalBytes += entry.Size;
      // The total is tested after each addition, and Plan has already refused an entry above its
      // own limit, so the sum stops growing soon after it passes the bound.
      if (totalBytes > MaxZipTotalBytes)
        throw EZipError(Refusal(
            FZipFile, QStringLiteral("its entries unpack to more than the limit of %1 bytes").arg(MaxZipTotalBytes)));
      entries.append(entry);
    }
    // At least 1, so that the division below never divides by zero. The quotient drops its
    // remainder: 2,999 bytes from an archive of 1,000 count as 2 times its size.
    const auto archiveBytes = static_cast<uint64_t>(std::max<qint64>(QFileInfo(FZipFile).size(), 1));
    if (totalBytes > ZipRatioFreeBytes && totalBytes / archiveBytes > MaxZipInflateRatio)
      throw EZipError(Refusal(FZipFile, QStringLiteral("its entries unpack to %1 bytes, more than %2 times its size")
                                            .arg(totalBytes)
                                            .arg(MaxZipInflateRatio)));
    // This has to wait until every entry is planned: with "a" followed by "a/b", only the second
    // entry shows that "a" must be a folder.
    for (const TPlannedEntry& entry : entries)
      if (!entry.IsFolder && FFolders.contains(entry.Target))
        throw EZipError(
            Refusal(FZipFile, QStringLiteral("the entry \"%1\" is both a file and a folder").arg(entry.Name)));
    return entries;
  }

private:
  [[noreturn]] void Refuse(const QString& Name, const QString& Why) const
  {
    throw EZipError(Refusal(FZipFile, QStringLiteral("the entry \"%1\" %2").arg(Name, Why)));
  }

  // Turns one entry into a target path and a size, or throws. The name is first confined as text,
  // then resolved against the links on the disk, as a harmless-looking name can still lead out
  // through a link that exists in the folder.
  TPlannedEntry Plan(zip_uint64_t Index)
  {
    const char* rawName = zip_get_name(FArchive, Index, ZIP_FL_ENC_GUESS);
    if (!rawName)
      throw EZipError(Refusal(FZipFile, ArchiveErrorText(FArchive)));
    TPlannedEntry entry;
    entry.Index = Index;
    entry.Name = QString::fromUtf8(rawName);
    entry.IsFolder = entry.Name.endsWith(QLatin1Char('/')) || entry.Name.endsWith(QLatin1Char('\\'));
    const QString lexical = ConfinedPath(FFolder, entry.Name);
    if (lexical.isEmpty())
      Refuse(entry.Name, QStringLiteral("would land outside \"%1\"").arg(FFolder));
    if (lexical == QDir::cleanPath(FFolder))
      Refuse(entry.Name, QStringLiteral("names no file inside \"%1\"").arg(FFolder));
    if (IsSymbolicLink(FArchive, Index))
      Refuse(entry.Name, QStringLiteral("is a symbolic link"));
    entry.Target = ResolvedPath(lexical);
    // FRoot is resolved as well, so both sides are compared with links followed; it is empty when
    // the folder's own path holds a dangling link.
    if (FRoot.isEmpty() || entry.Target.isEmpty() || !IsInside(FRoot, entry.Target))
      Refuse(entry.Name, QStringLiteral("would land outside \"%1\" through a symbolic link").arg(FFolder));
    if (!FitsFileSystem(FRoot, entry.Target))
      Refuse(entry.Name, QStringLiteral("has a name longer than the file system allows"));
    if (entry.Target == FArchivePath)
      Refuse(entry.Name, QStringLiteral("would overwrite the archive itself"));
    const QFileInfo existing(entry.Target);
    if (existing.exists() && existing.isDir() != entry.IsFolder)
      Refuse(entry.Name, entry.IsFolder ? QStringLiteral("is a folder where a file exists")
                                        : QStringLiteral("is a file where a folder exists"));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FArchive, Index, 0, &stat) != 0)
      throw EZipError(Refusal(FZipFile, ArchiveErrorText(FArchive)));
    // An entry that declares no size is booked at the full limit. It counts that much towards the
    // total, and Extract holds it to the same bound.
    entry.Size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : MaxZipEntryBytes;
    if (entry.Size > MaxZipEntryBytes)
      Refuse(
          entry.Name,
          QStringLiteral("unpacks to %1 bytes, more than the limit of %2 bytes").arg(entry.Size).arg(MaxZipEntryBytes));
    // For /out/a/b/c.txt under /out this notes /out/a/b and /out/a, then stops at /out.
    for (QString parent = QFileInfo(entry.Target).path(); IsInside(FRoot, parent); parent = QFileInfo(parent).path())
      FFolders.insert(parent);
    if (entry.IsFolder)
      FFolders.insert(entry.Target);
    return entry;
  }

  zip_t* FArchive;
  QString FZipFile;
  QString FFolder;
  QString FRoot;
  QString FArchivePath;
  // Every folder the entries need, named by an entry or implied by a path, as resolved paths like
  // TPlannedEntry::Target.
  QSet<QString> FFolders;
};

// Writes the planned entries as temporary files beside their targets and
// renames them into place only when all are whole; whatever is left undone
// at the end (temporary files, folders it made) is removed again.
class TUnpacking {
public:
  TUnpacking(zip_t* Archive, const QString& ZipFile, TFileReplacement::TDurability Durability)
      : FArchive(Archive), FZipFile(ZipFile), FDurability(Durability)
  {
  }
  TUnpacking(const TUnpacking&) = delete;
  TUnpacking& operator=(const TUnpacking&) = delete;
  // Temporaries go first, since rmdir removes only empty folders; the folders follow in reverse
  // order, so children go before their parents. After a commit the folders stay.
  ~TUnpacking()
  {
    for (const TStagedFile& staged : FStaged)
      if (!staged.Temporary.isEmpty())
        ::unlink(QFile::encodeName(staged.Temporary).constData());
    if (FCommitted)
      return;
    for (auto folder = FMadeFolders.crbegin(); folder != FMadeFolders.crend(); ++folder)
      QDir().rmdir(*folder);
  }

  void MakeFolder(const QString& Path)
  {
    QStringList missing;
    // For /out/a/b where only /out exists, missing becomes /out/a, then /out/a/b, as mkdir makes
    // one level at a time. Each is recorded as soon as it is made, so a failure at a deeper level
    // still gets it removed.
    for (QString level = Path; !QFileInfo(level).isDir(); level = QFileInfo(level).path())
      missing.prepend(level);
    for (const QString& level : missing) {
      if (!QDir().mkdir(level))
        throw EZipTargetError(Failure(QStringLiteral("cannot create the folder \"%1\"").arg(level)));
      FMadeFolders.append(level);
    }
  }

  // Stages one file without touching its target. Failures of the archive throw EZipError and
  // failures to write throw EZipTargetError, so a caller can tell them apart.
  void Extract(const TPlannedEntry& Entry)
  {
    MakeFolder(QFileInfo(Entry.Target).path());
    TEntryFile source(zip_fopen_index(FArchive, Entry.Index, 0));
    if (!source)
      throw EZipError(
          Failure(QStringLiteral("cannot read the entry \"%1\": %2").arg(Entry.Name, ArchiveErrorText(FArchive))));
    TFileReplacement target(Entry.Target, FDurability);
    if (!target.open(QIODevice::WriteOnly))
      throw EZipTargetError(Failure(target.errorString()));
    char buffer[64 * 1024];
    zip_uint64_t written = 0;
    zip_int64_t read = 0;
    // Read to the end even past the declared size: only there are the CRC and
    // the length checked.
    while ((read = zip_fread(source.get(), buffer, sizeof buffer)) > 0) {
      written += static_cast<zip_uint64_t>(read);
      // Tested before the write, so the block that passes the declared size never reaches the
      // disk.
      if (written > Entry.Size)
        throw EZipError(Failure(QStringLiteral("the entry \"%1\" is longer than the %2 bytes it declares")
                                    .arg(Entry.Name)
                                    .arg(Entry.Size)));
      if (target.write(buffer, read) != read)
        throw EZipTargetError(Failure(target.errorString()));
    }
    if (read < 0)
      throw EZipError(Failure(QStringLiteral("the entry \"%1\" is damaged: %2")
                                  .arg(Entry.Name, QString::fromUtf8(zip_file_strerror(source.get())))));
    if (!target.Finish())
      throw EZipTargetError(Failure(target.errorString()));
    // From here the temporary belongs to FStaged, and Commit or the destructor has to deal with
    // it.
    FStaged.push_back({target.ReleaseTemporary(), Entry.Target, {}});
  }

  // Moves every staged file into place. When one cannot be moved, those
  // moved before it are taken back and the files they replaced restored, so
  // the folder is as it was.
  void Commit()
  {
    for (size_t moved = 0; moved < FStaged.size(); ++moved) {
      TStagedFile& staged = FStaged[moved];
      struct stat existing {};
      // lstat looks at the name itself and does not follow a link, so anything holding the name is
      // set aside.
      if (::lstat(QFile::encodeName(staged.Target).constData(), &existing) == 0) {
        // Renaming straight over the old file would lose it for TakeBack. When two entries share a
        // target, the second finds the first one's file here and sets it aside, so the last entry
        // wins.
        staged.Replaced = UnusedNameBeside(staged.Target);
        if (!Move(staged.Target, staged.Replaced)) {
          staged.Replaced.clear();
          TakeBack(moved, staged.Target, errno);
        }
      }
      if (!Move(staged.Temporary, staged.Target)) {
        // The Move below may change errno, so the cause is saved first.
        const int error = errno;
        if (!staged.Replaced.isEmpty())
          Move(staged.Replaced, staged.Target);
        staged.Replaced.clear();
        TakeBack(moved, staged.Target, error);
      }
      // An empty name tells the destructor that the temporary has become the target and must not
      // be unlinked.
      staged.Temporary.clear();
    }
    // Past this point nothing is taken back: the replaced files are deleted, and a failure to
    // delete one is not reported.
    FCommitted = true;
    for (const TStagedFile& staged : FStaged)
      if (!staged.Replaced.isEmpty())
        ::unlink(QFile::encodeName(staged.Replaced).constData());
    FStaged.clear();
  }

private:
  struct TStagedFile {
    QString Temporary;
    QString Target;
    // Where the file Target replaces waits until every entry is in place.
    QString Replaced;
  };

  QString Failure(const QString& Why) const { return Refusal(FZipFile, Why); }

  // Leaves the cause of a failure in errno for the caller.
  static bool Move(const QString& From, const QString& To)
  {
    return std::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) == 0;
  }

  static QString UnusedNameBeside(const QString& Path)
  {
    return QDir(QFileInfo(Path).path())
        .filePath(
            QStringLiteral(".replaced-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
  }

  // Undoes the first Moved moves, newest first, and reports Target.
  [[noreturn]] void TakeBack(size_t Moved, const QString& Target, int Error)
  {
    // With Moved at 3 this visits 2, 1 and 0. The order matters when entries share a target: the
    // later one gives back the earlier one's file before that is undone in turn.
    for (size_t index = Moved; index-- > 0;) {
      const TStagedFile& staged = FStaged[index];
      // Nothing was replaced, so the target is new and is removed; otherwise the old file is
      // renamed back over it.
      if (staged.Replaced.isEmpty())
        ::unlink(QFile::encodeName(staged.Target).constData());
      else
        Move(staged.Replaced, staged.Target);
    }
    throw EZipError(Failure(
        QStringLiteral("\"%1\" cannot be replaced: %2").arg(Target, QString::fromLocal8Bit(std::strerror(Error)))));
  }

  zip_t* FArchive;
  QString FZipFile;
  TFileReplacement::TDurability FDurability;
  QStringList FMadeFolders;
  std::vector<TStagedFile> FStaged;
  bool FCommitted = false;
};

// Takes the archive over because zip_close frees it only on success. Release then prevents a
// second freeing; on failure the deleter still discards it, after the error text has been read.
void CloseArchive(TArchive Archive, const QString& ZipFile)
{
  if (zip_close(Archive.get()) < 0)
    throw EZipError(
        QStringLiteral("Cannot write the archive \"%1\": %2").arg(ZipFile, ArchiveErrorText(Archive.get())));
  Archive.release();
}

void AddFolderEntry(zip_t* Archive, const QByteArray& Name)
{
  // ZIP_CREATE also opens an existing archive, where the folder may be listed already; adding it
  // again would fail.
  if (zip_name_locate(Archive, Name.constData(), 0) >= 0)
    return;
  if (zip_dir_add(Archive, Name.constData(), ZIP_FL_ENC_UTF_8) < 0)
    throw EZipError(
        QStringLiteral("Cannot add the folder \"%1\": %2").arg(QString::fromUtf8(Name), ArchiveErrorText(Archive)));
}

void AddFileEntry(zip_t* Archive, const QByteArray& Name, const QString& Path)
{
  // The source only refers to the file, whose bytes are read in zip_close, so the file must stay
  // in place until then.
  zip_source_t* source = zip_source_file(Archive, QFile::encodeName(Path).constData(), 0, 0);
  if (!source)
    throw EZipError(QStringLiteral("Cannot add \"%1\": %2").arg(Path, ArchiveErrorText(Archive)));
  if (zip_file_add(Archive, Name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    // libzip takes the source over only when adding succeeds; otherwise it must be freed here.
    zip_source_free(source);
    throw EZipError(QStringLiteral("Cannot add \"%1\": %2").arg(Path, ArchiveErrorText(Archive)));
  }
}

} // namespace

// The folder need not exist: it is made along with the first entry below it, and an archive
// without entries makes nothing. The archive is declared before the unpacking and so outlives it.
void UnzipArchive(const QString& ZipFile, const QString& Folder, TFileReplacement::TDurability Durability)
{
  TArchive archive = OpenArchive(ZipFile, ZIP_RDONLY);
  const QList<TPlannedEntry> entries = TExtractionPlan(archive.get(), ZipFile, Folder).Make();
  TUnpacking unpacking(archive.get(), ZipFile, Durability);
  for (const TPlannedEntry& entry : entries) {
    if (entry.IsFolder)
      unpacking.MakeFolder(entry.Target);
    else
      unpacking.Extract(entry);
  }
  unpacking.Commit();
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
  // The walk has no fixed order; sorting gives one and puts a folder before what it holds, as "a"
  // sorts before "a/b".
  std::sort(relativeNames.begin(), relativeNames.end());

  // An existing archive is added to: entries of the same name are overwritten and its others
  // remain.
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
