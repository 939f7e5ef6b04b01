/*
 * These tests unpack specially written archives and check both the error raised and what is left
 * on disk. A test works in a temporary folder of its own, usually writes an archive there with
 * WriteCraftedArchive, hands it to UnzipArchive and compares the folder with what it should hold.
 * The refusals share one rule: an archive that cannot be unpacked in full leaves no trace, so the
 * disk is looked at after the exception as well as the message.
 */
#include "platform/ZipArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "support/TestFiles.h"
#include "support/ZipFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

class ZipArchiveTest : public testing::Test {
protected:
  QString Path(const QString& Name) const { return FWork.filePath(Name); }

  // A new fixture is built for each test, so the folder starts empty and is removed afterwards;
  // several tests can use the same name, such as "out".
  QTemporaryDir FWork;
};

} // namespace

TEST_F(ZipArchiveTest, EscapingEntriesAreRefusedAndNothingIsWritten)
{
  QDir(FWork.path()).mkpath("outer/target");
  const QString target = Path("outer/target");
  // The bad entry stands last, behind a good one that an entry by entry unpacking would already
  // have written. From outer/target, both "../evil" and "sub/../../evil" lead to outer/evil. The
  // third name is an absolute path, the fourth a Windows drive path, and the last entry a link,
  // marked by true, with its destination as data.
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
    // The empty target is all that may be under outer; good.txt written inside it would add a
    // second key just as an escaped file would.
    EXPECT_EQ(TreeOf(Path("outer")).keys(), QStringList{"target"}) << badName.toStdString();
  }
}

TEST_F(ZipArchiveTest, UnpackingCreatesFoldersAndReplacesFiles)
{
  WriteCraftedArchive(Path("plain.zip"), {{"a/b/c.txt", "new"}, {"top.txt", "top"}});
  QDir(FWork.path()).mkpath("target");
  // The old text is longer than the new "top", so a file overwritten without being cut to length
  // would keep a tail and fail the comparison.
  WriteTestFile(Path("target/top.txt"), "an older and longer text");

  UnzipArchive(Path("plain.zip"), Path("target"));

  EXPECT_EQ(ReadTestFile(Path("target/a/b/c.txt")), "new");
  EXPECT_EQ(ReadTestFile(Path("target/top.txt")), "top");
}

TEST_F(ZipArchiveTest, DamagedOrMissingArchivesThrow)
{
  QFile damaged(Path("damaged.zip"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // The first four bytes are the signature of a zip entry header, so looking at the start of the
  // file is not enough to refuse it.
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
  // The "<=" makes one entry more than the limit: a limit of 3 would give the names 0 to 3, four
  // entries. They are empty, so only their number can be at fault.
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

// Each archive fails at its second or last entry, after an earlier entry
// would have replaced a file: the folder must be exactly as it was.
TEST_F(ZipArchiveTest, AFailedUnpackingLeavesTheFolderAsItWas)
{
  QDir(FWork.path()).mkpath("target/sub");
  WriteTestFile(Path("target/first.txt"), "the first file as it was");
  WriteTestFile(Path("target/sub/kept.bin"), "kept");
  const QByteArray lastData = QByteArray("the last entry, stored as it is; ").repeated(40);
  const struct {
    const char* Case;
    QList<TCraftedEntry> Entries;
    // Bytes of room, or negative for no limit. The 100 bytes of the last case hold "new" but not
    // lastData, 33 bytes repeated 40 times or 1320, so the failure comes after the first entry.
    qint64 DiskRoom;
    const char* Why;
  } cases[] = {
      {"refused name", {{"first.txt", "new"}, {QByteArray(300, 'n'), "x"}}, -1, "longer than the file system allows"},
      {"bad checksum", {{"first.txt", "new"}, {"sub/new.txt", "new"}, {"sub/last.bin", lastData}}, -1, "damaged"},
      {"full disk", {{"first.txt", "new"}, {"sub/last.bin", lastData}}, 100, "No space left on device"},
  };
  // Taken once for all cases, since each must hand the folder back unchanged to the next.
  const QMap<QString, QByteArray> before = TreeOf(Path("target"));
  for (const auto& archive : cases) {
    SCOPED_TRACE(archive.Case);
    WriteCraftedArchive(Path("failing.zip"), archive.Entries);
    if (QByteArray(archive.Case) == "bad checksum") {
      // The last entry goes in stored, so one changed byte of its data
      // leaves the archive readable and only the checksum wrong.
      int error = 0;
      zip_t* zip = zip_open(QFile::encodeName(Path("failing.zip")).constData(), 0, &error);
      ASSERT_NE(zip, nullptr);
      // Entries count from zero, so 2 is sub/last.bin. Closing writes the archive again with that
      // entry uncompressed, which is what makes its text findable in the bytes below.
      zip_set_file_compression(zip, 2, ZIP_CM_STORE, 0);
      ASSERT_EQ(zip_close(zip), 0);
      QByteArray bytes = ReadTestFile(Path("failing.zip"));
      const qsizetype at = bytes.indexOf("stored as it is");
      ASSERT_GE(at, 0);
      // One letter for another keeps the length, so the sizes and offsets recorded in the archive
      // still hold.
      bytes[at] = 'S';
      WriteTestFile(Path("failing.zip"), bytes);
    }
    try {
      // Declared inside the try block so that the exception destroys it before the handler runs;
      // the comparison below and the next case's archive are then free of the limit.
      std::optional<TScopedDiskRoom> room;
      if (archive.DiskRoom >= 0)
        room.emplace(archive.DiskRoom);
      UnzipArchive(Path("failing.zip"), Path("target"));
      ADD_FAILURE() << "unpacked";
    } catch (const EZipError& error) {
      EXPECT_TRUE(error.Message().contains(archive.Why)) << error.Message().toStdString();
      EXPECT_TRUE(error.Message().contains("nothing was unpacked")) << error.Message().toStdString();
    }
    EXPECT_EQ(TreeOf(Path("target")), before);
  }
}
