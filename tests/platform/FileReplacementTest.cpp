/*
 * Checks that replacing a file's content either succeeds whole or leaves the folder as it was.
 * Each test gets a small file in its own temporary folder, and TScopedDiskRoom limits how many
 * bytes can be written while it is in scope. Comparing the folder's tree with the one taken before
 * shows both a changed file and a forgotten temporary one.
 */
#include "platform/FileReplacement.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray NewContent()
{
  QByteArray bytes;
  for (int i = 0; i < 20000; ++i)
    bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

class FileReplacementTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    FFile = FFolder.filePath("design.kvf");
    WriteTestFile(FFile, "the design as it was saved before");
  }
  QTemporaryDir FFolder;
  QString FFile;
};

} // namespace

TEST_F(FileReplacementTest, ReplacesTheFileWholeAndKeepsItsRights)
{
  QFile::setPermissions(FFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // Read back rather than taken from the flags set above, since Qt may also report the current
  // user's rights.
  const QFileDevice::Permissions rights = QFile::permissions(FFile);
  QString why;
  ASSERT_TRUE(ReplaceFileContent(FFile, NewContent(), &why)) << why.toStdString();
  EXPECT_EQ(ReadTestFile(FFile), NewContent());
  EXPECT_EQ(QFile::permissions(FFile), rights);
  EXPECT_EQ(TreeOf(FFolder.path()).keys(), QStringList{"design.kvf"});
}

// The disk fills at byte k: before the first byte, inside the first write, at
// a buffer's edge and at the last byte.
TEST_F(FileReplacementTest, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
  const QMap<QString, QByteArray> before = TreeOf(FFolder.path());
  for (const qint64 room : {qint64{0}, qint64{1}, qint64{4096}, qint64{NewContent().size() - 1}}) {
    SCOPED_TRACE(room);
    const TScopedDiskRoom full(room);
    QString why;
    EXPECT_FALSE(ReplaceFileContent(FFile, NewContent(), &why));
    EXPECT_TRUE(why.contains(FFile)) << why.toStdString();
    EXPECT_TRUE(why.contains("No space left on device")) << why.toStdString();
    EXPECT_EQ(TreeOf(FFolder.path()), before);
  }
}

TEST_F(FileReplacementTest, WritesInPiecesFailFromTheFirstRefusedOneOn)
{
  const TScopedDiskRoom full(10);
  TFileReplacement file(FFile);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  EXPECT_EQ(file.write("12345678"), 8);
  // Eight of the ten bytes are used, so these four do not fit and are refused whole. The single
  // byte after them would fit, yet it is refused too: once a piece is lost nothing more may be
  // taken, or Commit could put a file with a gap in place.
  EXPECT_EQ(file.write("9abc"), -1);
  EXPECT_EQ(file.write("d"), -1);
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(ReadTestFile(FFile), "the design as it was saved before");
  EXPECT_EQ(TreeOf(FFolder.path()).keys(), QStringList{"design.kvf"});
}

TEST_F(FileReplacementTest, AFolderOrAMissingFolderIsNotReplaced)
{
  QString why;
  EXPECT_FALSE(ReplaceFileContent(FFolder.path(), "x", &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(ReplaceFileContent(FFolder.filePath("absent/file.kvf"), "x", &why));
  EXPECT_TRUE(why.contains("No such file or directory")) << why.toStdString();
}

TEST_F(FileReplacementTest, AnIniFileOnAFullDiskStaysAsItWas)
{
  const QString settings = FFolder.filePath("settings.ini");
  WriteTestFile(settings, "[Main]\r\nLanguage=ENG\r\n");
  const QMap<QString, QByteArray> before = TreeOf(FFolder.path());
  TIniFile ini(settings);
  // The old text is 22 bytes long and the new value alone 33, so even 30 bytes cannot hold the
  // result. The same ini object is used again after each throw.
  for (const qint64 room : {qint64{0}, qint64{5}, qint64{30}}) {
    const TScopedDiskRoom full(room);
    EXPECT_THROW(ini.WriteString("Main", "Printer", "Label printer on the second floor"), EWriteError);
    EXPECT_EQ(TreeOf(FFolder.path()), before);
  }
}
