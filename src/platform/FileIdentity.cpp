#include "platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

QByteArray FileIdentity(const QString& FileName)
{
  struct stat Status {};
  if (FileName.isEmpty() || ::stat(QFile::encodeName(FileName).constData(), &Status) != 0)
    return {};
  const auto Number = [](auto Value) { return QByteArray::number(static_cast<qlonglong>(Value)); };
  return Number(Status.st_dev) + ':' + Number(Status.st_ino) + ':' + Number(Status.st_size) + ':' +
         Number(Status.st_mtim.tv_sec) + '.' + Number(Status.st_mtim.tv_nsec) + ':' + Number(Status.st_ctim.tv_sec) +
         '.' + Number(Status.st_ctim.tv_nsec);
}
