#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes)
{
  // A folder in the file's place would be replaced by nothing; refuse it before writing.
  if (QFileInfo(FileName).isDir())
    return false;
  // Written beside the file and renamed over it, which replaces it in one
  // step. The files are working copies that live as long as the program, so
  // they are not forced to the disk, which would cost more than the write.
  QTemporaryFile File(FileName + QStringLiteral(".XXXXXX"));
  if (!File.open() || File.write(Bytes) != Bytes.size() || !File.flush())
    return false;
  File.close();
  if (std::rename(QFile::encodeName(File.fileName()).constData(), QFile::encodeName(FileName).constData()) != 0)
    return false;
  File.setAutoRemove(false);
  return true;
}

bool CopyWholeFile(const QString& Source, const QString& Target)
{
  QFile File(Source);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  const QByteArray Bytes = File.readAll();
  if (File.error() != QFileDevice::NoError)
    return false;
  return WriteWholeFile(Target, Bytes);
}

bool IsInsideFolder(const QString& Folder, const QString& Path)
{
  const QString Root = QFileInfo(Folder).canonicalFilePath();
  const QString File = QFileInfo(Path).canonicalFilePath();
  if (Root.isEmpty() || File.isEmpty() || File == Root)
    return false;
  return File.startsWith(QDir(Root).absolutePath() + QLatin1Char('/'));
}
