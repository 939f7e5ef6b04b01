#include "shell/KXTempFolder.h"

#include "platform/Paths.h"
#include "platform/PrivateTempFolder.h"
#include "shell/uMainSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString TempFolderMarker = QStringLiteral(".vantamark9-temp");

namespace {

// The marker file of the base folder, which an emptied temp folder gets a copy of.
const QString SharedMarkerFile = QStringLiteral("$.$$$");

QString CanonicalFolder(const QString& Folder)
{
  const QString Canonical = QFileInfo(Folder).canonicalFilePath();
  return Canonical.isEmpty() ? QDir::cleanPath(QFileInfo(Folder).absoluteFilePath()) : Canonical;
}

} // namespace

bool IsOwnTempFolder(const QString& Folder)
{
  if (Folder.trimmed().isEmpty() || QFileInfo(Folder).isRelative() || !QFileInfo(Folder).isDir())
    return false;
  const QString Candidate = CanonicalFolder(Folder);
  for (const QString& Forbidden : {QDir::rootPath(), QDir::homePath(), DocumentsFolder()}) {
    if (Candidate == CanonicalFolder(Forbidden))
      return false;
  }
  return QFileInfo::exists(QDir(Candidate).filePath(TempFolderMarker));
}

void TKXTempFolder::Create()
{
  // The label files are read back as the design, so they live where no one
  // else can read or replace them. The folder is deleted at close, so it is
  // marked as the program's own only when the program made it; a folder the
  // user named that existed before is never deleted.
  const TPrivateTempFolder Temp = PrivateTempFolder(FSettings.KXTempDir);
  if (!Temp.Path.isEmpty())
    FSettings.KXTempDir = Temp.Path;
  if (Temp.Created) {
    QFile Marker(QDir(FSettings.KXTempDir).filePath(TempFolderMarker));
    if (Marker.open(QIODevice::WriteOnly))
      Marker.close();
  }
  QDir().mkpath(FSettings.KXImageDir);
}

void TKXTempFolder::Delete()
{
  if (IsOwnTempFolder(FSettings.KXTempDir))
    QDir(FSettings.KXTempDir).removeRecursively();
}

void TKXTempFolder::Empty()
{
  for (const QFileInfo& File : QDir(FSettings.KXTempDir).entryInfoList(QDir::Files | QDir::Hidden))
    if (File.fileName() != TempFolderMarker)
      QFile::remove(File.filePath());
  const QString Shared = QDir(FSettings.KXBaseDir).filePath(SharedMarkerFile);
  if (QFileInfo::exists(Shared))
    QFile::copy(Shared, QDir(FSettings.KXTempDir).filePath(SharedMarkerFile));
}
