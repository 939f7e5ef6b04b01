/*
 * Writes and reads whole files for tests and records a folder tree as a map, so that two states of
 * a folder can be compared as values.
 */
#include "support/TestFiles.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

void WriteTestFile(const QString& FileName, const QByteArray& Bytes)
{
  QDir().mkpath(QFileInfo(FileName).absolutePath());
  QFile file(FileName);
  // A failed assertion returns from this function only; the calling test goes on unless it checks
  // for the failure.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << FileName.toStdString();
  ASSERT_EQ(file.write(Bytes), Bytes.size());
}

QByteArray ReadTestFile(const QString& FileName)
{
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QMap<QString, QByteArray> TreeOf(const QString& Folder)
{
  QMap<QString, QByteArray> tree;
  // Links to folders are listed but not entered, as following them is not asked for.
  QDirIterator walker(Folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
  while (walker.hasNext()) {
    const QString path = walker.next();
    tree.insert(QDir(Folder).relativeFilePath(path),
                walker.fileInfo().isDir() ? QByteArray("<folder>") : ReadTestFile(path));
  }
  return tree;
}

QString ReadIniValue(const QString& FileName, const QString& SectionKey)
{
  // The first slash divides, so "Update/A/B" reads key "A/B" in section "Update".
  const qsizetype Slash = SectionKey.indexOf('/');
  return TIniFile(FileName).ReadString(SectionKey.left(Slash), SectionKey.mid(Slash + 1));
}
