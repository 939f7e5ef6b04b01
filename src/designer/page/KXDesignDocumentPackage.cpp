/*
 * Moves a package between its archive and folders of the document's temp folder. Opening goes
 * through Unpack and then Keep; saving goes through StartBuilding, StageJob, Write and UseBuilt,
 * with the pages written to ContainerIn's path before Write packs the folder. Either way the work
 * is done in a QTemporaryDir that removes itself on failure, and a rename to the folder FolderOf
 * gives makes it the one the pages read from. RestoreLostData runs the opening steps again for
 * pages whose data file has vanished.
 */
#include "designer/page/KXDesignDocumentPackage.h"

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDesignDocument.h"
#include "document/KXDPackageFolder.h"
#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

const QString DesignFolder = QStringLiteral("Design/");
const QString DataFolder = QStringLiteral("Data/");

// The first file below Folder, its subfolders searched too.
QString FirstFileBelow(const QString& Folder)
{
  // QDirIterator promises no order, so with several files any of them may come first. A missing or
  // empty folder gives an empty name.
  QDirIterator Files(Folder, QDir::Files, QDirIterator::Subdirectories);
  return Files.hasNext() ? Files.next() : QString();
}

bool IsPackage(const QString& FileName)
{
  return QFileInfo(FileName).suffix().compare(QLatin1String("kvz"), Qt::CaseInsensitive) == 0;
}

} // namespace

TKXDocumentPackage::TKXDocumentPackage(TKXDesignDocument& Document) : FDocument(Document) {}

QString TKXDocumentPackage::FolderOf(const QString& PackagePath) const
{
  // The result ends in a slash so that Data/ and file names can be appended; Keep and UseBuilt
  // clean it off before they rename.
  return FDocument.TempFolder() + PackageFolderName(PackagePath) + QLatin1Char('/');
}

TKXDocumentPackage::TUnpacked TKXDocumentPackage::Unpack(const QString& PackagePath) const
{
  TUnpacked Unpacked;
  Unpacked.Folder = std::make_unique<QTemporaryDir>(FDocument.TempFolder() + QStringLiteral("unpacking-XXXXXX"));
  if (!Unpacked.Folder->isValid()) {
    Unpacked.TempFolderFailed = true;
    Unpacked.Why = Unpacked.Folder->errorString();
    return Unpacked;
  }
  const QString Unpacking = Unpacked.Folder->path() + QLatin1Char('/');
  try {
    // The unpacked folder is a working copy: the package itself is what the user keeps.
    UnzipArchive(PackagePath, Unpacking, TFileReplacement::TDurability::WorkingCopy);
  } catch (const EZipTargetError& Error) {
    // Failing to write the unpacked files is kept apart from a bad archive, since only the first
    // has to do with the temp folder.
    Unpacked.TempFolderFailed = true;
    Unpacked.Why = Error.Message();
    return Unpacked;
  } catch (const EKXError&) {
    // A bad archive is told by an empty Container with TempFolderFailed still false; Why stays
    // empty too. An archive with no file below Design/ ends the same way.
    return Unpacked;
  }
  Unpacked.Container = FirstFileBelow(Unpacking + DesignFolder);
  return Unpacked;
}

bool TKXDocumentPackage::Keep(TUnpacked& Unpacked, const QString& PackagePath, QString& Why) const
{
  const QString Target = QDir::cleanPath(FolderOf(PackagePath));
  // QDir::rename does not replace an existing folder, so the former one has to go first.
  if (QFileInfo::exists(Target) && !QDir(Target).removeRecursively()) {
    Why = QStringLiteral("The folder \"%1\" cannot be emptied.").arg(Target);
    return false;
  }
  if (!QDir().rename(Unpacked.Folder->path(), Target)) {
    Why = QStringLiteral("The folder \"%1\" cannot be renamed to \"%2\".").arg(Unpacked.Folder->path(), Target);
    return false;
  }
  Unpacked.Folder->setAutoRemove(false);
  return true;
}

QString TKXDocumentPackage::UnpackedDataFile(const QString& PackagePath, const QString& LinkedFile) const
{
  // Every linked page takes its data from the unpacked copy, whatever its kind.
  const QString Data = FolderOf(PackagePath) + DataFolder;
  // Only the link's file name counts: "D:/lists/kim.csv" is looked for as Data/kim.csv in the
  // unpacked folder.
  const QString Unpacked = Data + QFileInfo(LinkedFile).fileName();
  if (QFileInfo::exists(Unpacked))
    return Unpacked;
  const QStringList Lists = QDir(Data).entryList(QDir::Files, QDir::Name);
  // A memo file is not a list: it lies beside the list it belongs to.
  QStringList Memos;
  // All memo files are gathered before a list is chosen, so the choice doesn't depend on how the
  // names sort. With kim.dbf and kim.dbt in Data/, a link to old.dbf ends at kim.dbf.
  for (const QString& Name : Lists)
    Memos << MemoFilesOf(Data + Name);
  for (const QString& Name : Lists)
    if (!Memos.contains(Data + Name))
      return Data + Name;
  return Unpacked;
}

bool TKXDocumentPackage::RestoreLostData()
{
  const QString Package = FDocument.FileName();
  if (!IsPackage(Package) || !QFileInfo(Package).isFile())
    return false;
  // Only a page that reads the package's unpacked copy, wherever the temp folder was then.
  const QString Unpacked = QLatin1Char('/') + PackageFolderName(Package) + QLatin1Char('/') + DataFolder;
  std::vector<TKXPageModel*> Lost;
  for (TKXPageModel* Page : FDocument.Pages()) {
    const QString Linked = QDir::cleanPath(Page->DataLink().CurrentMDBFile);
    // The slash in front of the folder name makes it match whole: for a folder "Badges",
    // "E:/old/Badges/Data/kim.csv" counts as lost when it is missing, while
    // "E:/MyBadges/Data/kim.csv" and "D:/lists/kim.csv" do not.
    if (!Linked.isEmpty() && !QFileInfo::exists(Linked) &&
        Linked.endsWith(Unpacked + QFileInfo(Linked).fileName(), Qt::CaseInsensitive))
      Lost.push_back(Page);
  }
  if (Lost.empty())
    return false;
  // Unpacking waits until a page is known to need it. If Keep fails, Again still owns its folder
  // and removes it on return.
  TUnpacked Again = Unpack(Package);
  QString Why;
  if (Again.Container.isEmpty() || !Keep(Again, Package, Why))
    return false;
  bool Moved = false;
  for (TKXPageModel* Page : Lost) {
    const QString Restored = FolderOf(Package) + DataFolder + QFileInfo(Page->DataLink().CurrentMDBFile).fileName();
    // A page whose file is not in the package either keeps its old link and does not count as
    // moved.
    if (QFileInfo::exists(Restored)) {
      Page->MoveLinkedFile(Restored);
      Moved = true;
    }
  }
  return Moved;
}

bool TKXDocumentPackage::StartBuilding(TBuilding& Building, QString& Why) const
{
  Building.Folder = std::make_unique<QTemporaryDir>(FDocument.TempFolder() + QStringLiteral("package-XXXXXX"));
  if (!Building.Folder->isValid()) {
    Why = QStringLiteral("The package cannot be built in \"%1\": %2")
              .arg(FDocument.TempFolder(), Building.Folder->errorString());
    return false;
  }
  if (!QDir().mkpath(Building.Path() + DesignFolder) || !QDir().mkpath(Building.Path() + DataFolder)) {
    Why = QStringLiteral("The folders of the package cannot be made in \"%1\".").arg(Building.Path());
    return false;
  }
  return true;
}

TKXJobCopied TKXDocumentPackage::StageJob(const TBuilding& Building, const TKXDocumentJob& Job,
                                          const std::function<bool(int Done, int Total)>& Advance, QString& Why) const
{
  // Tested before anything is copied, so that a missing list gets a message of its own.
  if (!QFileInfo::exists(Job.List)) {
    Why = QStringLiteral("The data file \"%1\" the design is linked to no longer exists.").arg(Job.List);
    return {};
  }
  // The memo files keep their names beside the list, where its reader looks for them.
  TKXJobCopied Staged = CopyJobInto(
      Job, {Building.Path() + DataFolder, Building.Path() + QStringLiteral("ImageField_IMG/Origin")}, {}, Advance);
  // Only the list's failure fills Why. A memo file or picture that could not be copied is just
  // named in Staged.NotCopied, and a stop by Advance shows in Staged.Stopped, so the caller has to
  // look at both.
  if (Staged.Failed())
    Why = QStringLiteral("The data file \"%1\" cannot be copied into the package:\n%2")
              .arg(Job.List, Staged.NotCopied.join(QLatin1Char('\n')));
  return Staged;
}

QString TKXDocumentPackage::ContainerIn(const TBuilding& Building, const QString& PackagePath)
{
  // Just the last extension is replaced: "kept/Badges.v2.kvz" gives Design/Badges.v2.kvf.
  return Building.Path() + DesignFolder + QFileInfo(PackagePath).completeBaseName() + QStringLiteral(".kvf");
}

bool TKXDocumentPackage::Write(const TBuilding& Building, const QString& PackagePath, QString& Why) const
{
  // The archive is made in the temp folder first, so PackagePath is not touched until packing has
  // succeeded.
  const QString Packed = FDocument.TempFolder() + QFileInfo(PackagePath).completeBaseName() + QStringLiteral(".kvz");
  bool Written = false;
  try {
    QFile::remove(Packed);
    ZipFolder(Building.Path(), Packed);
    // CopyFileWhole fills Why itself when it fails; the handler below does so for what is thrown.
    Written = CopyFileWhole(Packed, PackagePath, Why);
  } catch (const EKXError& Error) {
    Why = Error.Message();
  }
  QFile::remove(Packed);
  return Written;
}

bool TKXDocumentPackage::UseBuilt(TBuilding& Building, const QString& PackagePath) const
{
  const QString Target = QDir::cleanPath(FolderOf(PackagePath));
  // The old folder is set aside rather than removed, so that it can be put back if the second
  // rename fails.
  const QString Replaced = Building.Folder->path() + QStringLiteral(".old");
  const bool HadFolder = QFileInfo::exists(Target);
  // The order matters: the built folder can take the name only once the old one has left it, and
  // if the old one cannot be moved, nothing has changed.
  if ((!HadFolder || QDir().rename(Target, Replaced)) && QDir().rename(Building.Folder->path(), Target)) {
    // Building.Path() still gives the former place after this, so the building can no longer be
    // used through it.
    Building.Folder->setAutoRemove(false);
    QDir(Replaced).removeRecursively();
    return true;
  }
  // Brings the old folder back when only the second rename failed; when the first one did, Target
  // never moved and this does nothing.
  if (HadFolder)
    QDir().rename(Replaced, Target);
  return false;
}
