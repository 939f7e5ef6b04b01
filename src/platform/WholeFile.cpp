#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes)
{
  // A folder in the file's place would be replaced by nothing; refuse it before writing.
  if (QFileInfo(FileName).isDir())
    return false;
  QSaveFile File(FileName);
  return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size() && File.commit();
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
