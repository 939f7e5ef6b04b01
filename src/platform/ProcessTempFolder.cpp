#include "platform/ProcessTempFolder.h"

#include "platform/PrivateTempFolder.h"
#include "platform/Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace {

const QString FolderPrefix = QStringLiteral("Process-");
const QString LockSuffix = QStringLiteral(".lock");
// The hexadecimal digits of the random mark after the owner's process id.
constexpr int FolderMarkLength = 8;

// Random names meet an existing one this often at most.
constexpr int MostAttempts = 16;

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                                               QFileDevice::ExeUser;

QString LockFileOf(const QString& Folder)
{
  return QDir::cleanPath(Folder) + LockSuffix;
}

// A lock taken only while its owner lives: an old lock is never taken for a
// dead one by its age, only when no process holds it.
std::unique_ptr<QLockFile> TakeLock(const QString& Folder)
{
  auto Lock = std::make_unique<QLockFile>(LockFileOf(Folder));
  Lock->setStaleLockTime(0);
  if (!Lock->tryLock(0))
    return nullptr;
  return Lock;
}

// The process a folder was named after; 0 for a name that names none.
int OwnerOf(const QString& FolderName)
{
  return WriterNamedIn(FolderName, FolderPrefix, QStringLiteral("[0-9a-f]{%1}").arg(FolderMarkLength));
}

QString WithSeparator(const QString& Folder)
{
  return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

} // namespace

TProcessTempFolder::TProcessTempFolder(const QString& Base)
{
  if (Base.isEmpty() || !QFileInfo(Base).isDir()) {
    FProblem = QStringLiteral("The folder %1 does not exist.").arg(Base);
    return;
  }
  RemoveOrphans(Base);
  MakeOwn(Base);
}

TProcessTempFolder::~TProcessTempFolder()
{
  Remove();
}

void TProcessTempFolder::Remove()
{
  if (!FLock)
    return;
  QDir(FPath).removeRecursively();
  FLock->unlock();
  FLock.reset();
  FPath.clear();
}

void TProcessTempFolder::Abandon()
{
  FLock.reset();
  FPath.clear();
}

void TProcessTempFolder::RemoveOrphans(const QString& Base) const
{
  const QDir Shared(Base);
  // Folders first: a lock is made before its folder and removed after it,
  // so a folder without a lock that can be taken belongs to a live process.
  // A lock file removed by another program says nothing of its owner, whose
  // process is asked too.
  for (const QFileInfo& Folder :
       Shared.entryInfoList({FolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    // A name a process never makes is not a process's folder, whatever it begins with.
    const int Owner = OwnerOf(Folder.fileName());
    if (Owner == 0 || Folder.isSymLink() || ProcessRunning(Owner))
      continue;
    if (const std::unique_ptr<QLockFile> Lock = TakeLock(Folder.absoluteFilePath())) {
      QDir(Folder.absoluteFilePath()).removeRecursively();
      Lock->unlock();
    }
  }
  for (const QFileInfo& Left :
       Shared.entryInfoList({FolderPrefix + QLatin1Char('*') + LockSuffix}, QDir::Files | QDir::Hidden)) {
    const QString Folder = Left.absoluteFilePath().chopped(LockSuffix.size());
    if (!QFileInfo::exists(Folder))
      if (const std::unique_ptr<QLockFile> Lock = TakeLock(Folder))
        Lock->unlock();
  }
}

bool TProcessTempFolder::MakeOwn(const QString& Base)
{
  for (int Attempt = 0; Attempt < MostAttempts; ++Attempt) {
    const QString Folder = QDir(Base).filePath(
        FolderPrefix + QStringLiteral("%1-%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->generate(), FolderMarkLength, 16, QLatin1Char('0')));
    if (QFileInfo::exists(Folder) || QFileInfo(Folder).isSymLink())
      continue;
    std::unique_ptr<QLockFile> Lock = TakeLock(Folder);
    if (!Lock)
      continue;
    if (!QDir().mkdir(Folder)) {
      FProblem = QStringLiteral("The folder %1 cannot be made.").arg(Folder);
      Lock->unlock();
      return false;
    }
    QFile::setPermissions(Folder, OwnerOnly);
    FPath = WithSeparator(Folder);
    FLock = std::move(Lock);
    return true;
  }
  FProblem = QStringLiteral("No folder of its own could be made in %1.").arg(Base);
  return false;
}

bool MakeProcessTempFolderAgain(const QString& Folder, QString& Why)
{
  const QString Path = QDir::cleanPath(Folder);
  // Another program's link in its place is never taken for it.
  const QFileInfo Info(Path);
  if (Info.isSymLink()) {
    Why = QStringLiteral("A link has taken the place of the folder %1.").arg(Folder);
    return false;
  }
  if (Info.isDir())
    return true;
  // The shared folder it lived in may have gone with it: it is made again
  // open to its owner alone, and one that another user made or linked in
  // its place meanwhile is not written into.
  const QString Base = Info.absolutePath();
  if (!QFileInfo::exists(Base) && !QFileInfo(Base).isSymLink() && QDir().mkpath(Base))
    QFile::setPermissions(Base, OwnerOnly);
  if (Folder.isEmpty() || !IsPrivateFolder(Base)) {
    Why = QStringLiteral("The folder %1 that held it is not this user's own.").arg(Base);
    return false;
  }
  if (!QDir().mkdir(Path)) {
    Why = QStringLiteral("The folder %1 cannot be made again.").arg(Folder);
    return false;
  }
  QFile::setPermissions(Path, OwnerOnly);
  return true;
}
