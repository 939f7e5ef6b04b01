#include "platform/WholeFile.h"

#include "platform/FileReplacement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes)
{
  // The files are working copies that live as long as the program, so they
  // are not forced to the disk, which would cost more than the write.
  return ReplaceFileContent(FileName, Bytes, nullptr, TFileReplacement::TDurability::WorkingCopy);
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

QString Sha256OfFile(const QString& FileName)
{
  QFile File(FileName);
  QCryptographicHash Hash(QCryptographicHash::Sha256);
  if (!File.open(QIODevice::ReadOnly) || !Hash.addData(&File))
    return {};
  return QString::fromLatin1(Hash.result().toHex());
}
