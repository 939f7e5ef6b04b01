#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// A folder on a small file system of its own for as long as this lives: it
// holds RoomBytes and no more, so a write past them fails as on a full disk,
// and it can be made read-only with what it holds. Mounting takes the
// superuser, as the tests' print server does; Problem() says why it failed.
class TMountedFolder {
public:
  TMountedFolder(const QString& Path, qint64 RoomBytes)
      : FPath(Path),
        FOptions(QByteArrayLiteral("size=") + QByteArray::number(RoomBytes) + QByteArrayLiteral(",mode=0755"))
  {
    if (!QDir().mkpath(FPath))
      FProblem = QStringLiteral("%1 could not be made").arg(FPath);
    else if (::mount("tmpfs", Native().constData(), "tmpfs", MS_NOSUID | MS_NODEV, FOptions.constData()) != 0)
      FProblem = QStringLiteral("a tmpfs could not be mounted on %1 (the superuser may): %2")
                     .arg(FPath, QString::fromLocal8Bit(std::strerror(errno)));
    else
      FMounted = true;
  }
  ~TMountedFolder()
  {
    if (FMounted)
      ::umount2(Native().constData(), MNT_DETACH);
  }
  TMountedFolder(const TMountedFolder&) = delete;
  TMountedFolder& operator=(const TMountedFolder&) = delete;

  bool Mounted() const { return FMounted; }
  const QString& Problem() const { return FProblem; }
  QString FilePath(const QString& Name) const { return QDir(FPath).filePath(Name); }

  // Nothing more can be written in it; what it holds stays readable.
  bool MakeReadOnly()
  {
    return FMounted && ::mount("tmpfs", Native().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                               FOptions.constData()) == 0;
  }

private:
  QByteArray Native() const { return QFile::encodeName(FPath); }

  QString FPath;
  QByteArray FOptions;
  QString FProblem;
  bool FMounted = false;
};
