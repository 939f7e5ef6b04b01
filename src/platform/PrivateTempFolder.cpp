#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                                               QFileDevice::ExeUser;

QString WithSeparator(const QString& Folder)
{
  return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

} // namespace

bool IsPrivateFolder(const QString& Folder)
{
  QString Path = QDir::cleanPath(Folder);
  struct stat Status {};
  if (lstat(QFile::encodeName(Path).constData(), &Status) != 0)
    return false;
  return S_ISDIR(Status.st_mode) && Status.st_uid == geteuid() && (Status.st_mode & 077) == 0;
}

TPrivateTempFolder PrivateTempFolder(const QString& Wanted)
{
  if (!Wanted.trimmed().isEmpty() && QFileInfo(Wanted).isAbsolute()) {
    const QString Path = QDir::cleanPath(Wanted);
    const bool Existed = QFileInfo(Path).exists() || QFileInfo(Path).isSymLink();
    if (!Existed && QDir().mkpath(Path))
      QFile::setPermissions(Path, OwnerOnly);
    if (IsPrivateFolder(Path))
      return {WithSeparator(Path), !Existed};
  }
  const QString Cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  QDir().mkpath(Cache);
  QTemporaryDir Fresh(QDir(Cache).filePath(QStringLiteral("Temp-XXXXXX")));
  if (!Fresh.isValid())
    return {};
  Fresh.setAutoRemove(false);
  QFile::setPermissions(Fresh.path(), OwnerOnly);
  if (!IsPrivateFolder(Fresh.path()))
    return {};
  return {WithSeparator(Fresh.path()), true};
}
