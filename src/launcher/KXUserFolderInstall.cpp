/*
 * Walks the unpacked folder, hidden files and subfolders included, and copies each file to the
 * same relative path in the target unless MayReplace finds the user's work there; the hashes
 * recorded here help decide that question at the next update.
 */
#include "launcher/KXUserFolderInstall.h"

#include "common/UpdateCheck.h"
#include "platform/Exceptions.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TUserFolderInstall::TUserFolderInstall(TVersionFile& Local, QString Kind, QString TargetFolder)
    : FLocal(Local), FKind(std::move(Kind)), FTargetFolder(std::move(TargetFolder))
{
}

bool TUserFolderInstall::MayReplace(const QString& Relative, const QString& NewHash) const
{
  const QString Target = QDir(FTargetFolder).filePath(Relative);
  if (!QFileInfo::exists(Target))
    return true;
  if (!QFileInfo(Target).isFile())
    return false;
  // A file that cannot be read may hold anything of the user's: it counts as
  // changed, whatever was recorded.
  const QString Present = Sha256OfFile(Target);
  if (Present.isEmpty())
    return false;
  // With A recorded and B new, a file holding A or B is replaced and one holding C is kept.
  return Present == NewHash || Present == FLocal.InstalledFileHash(FKind, Relative);
}

void TUserFolderInstall::Install(const QString& UnpackedFolder)
{
  const QDir Unpacked(UnpackedFolder);
  QDirIterator Files(UnpackedFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (Files.hasNext()) {
    const QString Source = Files.next();
    const QString Relative = Unpacked.relativeFilePath(Source);
    const QString Hash = Sha256OfFile(Source);
    if (!MayReplace(Relative, Hash)) {
      FKept.append(Relative);
      continue;
    }
    const QString Target = QDir(FTargetFolder).filePath(Relative);
    if (!QDir().mkpath(QFileInfo(Target).absolutePath()) || !CopyWholeFile(Source, Target))
      throw EWriteError(QStringLiteral("'%1' cannot be written.").arg(QDir::toNativeSeparators(Target)));
    // Recorded only after the copy succeeded, so that the hash stands for bytes that were really
    // installed.
    FLocal.SetInstalledFileHash(FKind, Relative, Hash);
  }
}
