#include "platform/ZipArchive.h"
#include "platform/Exceptions.h"
#include "support/TestFiles.h"
#include "support/ZipFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ZipArchiveTest : public testing::Test {
protected:
  QString Path(const QString& Name) const { return FWork.filePath(Name); }

  QTemporaryDir FWork;
};

} // namespace

TEST_F(ZipArchiveTest, EscapingEntriesAreRefusedAndNothingIsWritten)
{
  QDir(FWork.path()).mkpath("outer/target");
  const QString target = Path("outer/target");
  const QList<QList<TCraftedEntry>> archives = {
      {{"good.txt", "fine"}, {"../evil", "escaped"}},
      {{"good.txt", "fine"}, {"sub/../../evil", "escaped"}},
      {{"good.txt", "fine"}, {QFile::encodeName(Path("outer/evil")), "escaped"}},
      {{"good.txt", "fine"}, {"C:\\evil", "escaped"}},
      {{"good.txt", "fine"}, {"link", "../../evil", true}},
  };
  for (const QList<TCraftedEntry>& entries : archives) {
    const QString badName = QString::fromUtf8(entries.last().Name);
    WriteCraftedArchive(Path("crafted.zip"), entries);
    try {
      UnzipArchive(Path("crafted.zip"), target);
      ADD_FAILURE() << "unpacked " << badName.toStdString();
    } catch (const EZipError& error) {
      EXPECT_TRUE(error.Message().contains(badName)) << error.Message().toStdString();
    }
    EXPECT_EQ(TreeOf(Path("outer")).keys(), QStringList{"target"}) << badName.toStdString();
  }
}

TEST_F(ZipArchiveTest, UnpackingCreatesFoldersAndReplacesFiles)
{
  WriteCraftedArchive(Path("plain.zip"), {{"a/b/c.txt", "new"}, {"top.txt", "top"}});
  QDir(FWork.path()).mkpath("target");
  WriteTestFile(Path("target/top.txt"), "an older and longer text");

  UnzipArchive(Path("plain.zip"), Path("target"));

  EXPECT_EQ(ReadTestFile(Path("target/a/b/c.txt")), "new");
  EXPECT_EQ(ReadTestFile(Path("target/top.txt")), "top");
}

TEST_F(ZipArchiveTest, DamagedOrMissingArchivesThrow)
{
  QFile damaged(Path("damaged.zip"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("PK\x03\x04 this is not really an archive");
  damaged.close();
  EXPECT_THROW(UnzipArchive(Path("damaged.zip"), Path("out")), EZipError);
  EXPECT_THROW(UnzipArchive(Path("missing.zip"), Path("out")), EZipError);
  EXPECT_THROW(ZipFolder(Path("no such folder"), Path("new.zip")), EZipError);
  EXPECT_FALSE(QFile::exists(Path("out")));
}

TEST_F(ZipArchiveTest, ArchivesBeyondTheEntryCountOrThePackingRatioAreRefused)
{
  QList<TCraftedEntry> tooMany;
  for (int64_t n = 0; n <= MaxZipEntries; ++n)
    tooMany.append({QByteArray::number(n), QByteArray()});
  const QByteArray zeros(static_cast<qsizetype>(ZipRatioFreeBytes * 2), '\0');
  const struct {
    const char* Name;
    QList<TCraftedEntry> Entries;
    const char* Why;
  } cases[] = {
      {"many.zip", tooMany, "entries, more than the limit"},
      {"filler.zip", {{"zeros.bin", zeros}}, "times its size"},
  };
  for (const auto& archive : cases) {
    SCOPED_TRACE(archive.Name);
    WriteCraftedArchive(Path(archive.Name), archive.Entries);
    try {
      UnzipArchive(Path(archive.Name), Path("out"));
      ADD_FAILURE() << "unpacked";
    } catch (const EZipError& error) {
      EXPECT_TRUE(error.Message().contains(archive.Why)) << error.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("out")));
  }

  // Filler below the free bytes unpacks.
  WriteCraftedArchive(Path("small.zip"), {{"zeros.bin", QByteArray(1 << 20, '\0')}});
  UnzipArchive(Path("small.zip"), Path("out"));
  EXPECT_EQ(QFileInfo(Path("out/zeros.bin")).size(), 1 << 20);
}
