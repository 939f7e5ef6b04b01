#include "platform/FolderWriteProblem.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

QString FolderWriteProblem(const QString& Folder)
{
  const QString Shown = QDir::toNativeSeparators(QFileInfo(Folder).absoluteFilePath());
  const QStorageInfo Disk(Folder);
  if (Disk.isValid() && Disk.isReadOnly())
    return QStringLiteral("The folder \"%1\" is read-only.").arg(Shown);
  // The disk hands out whole blocks: less than one left is no room at all.
  if (Disk.isValid() && Disk.bytesAvailable() < std::max(Disk.blockSize(), 1))
    return QStringLiteral("The disk that holds the folder \"%1\" is full.").arg(Shown);
  if (QFileInfo(Folder).isDir() && !QFileInfo(Folder).isWritable())
    return QStringLiteral("You have no permission to write in the folder \"%1\".").arg(Shown);
  return {};
}
