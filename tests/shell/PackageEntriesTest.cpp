/*
 * Builds ZIP archives in memory and opens them in the main window to check that a bad one is
 * refused. Each list of entries becomes local headers with data, then a directory and an end
 * record, all through one little-endian writer. The test saves a real design first, puts it into
 * most of the archives as a valid entry, and runs them all against the same window, so a refusal
 * must leave that window unchanged for the next case.
 */
#include "MainWindowPage.h"

#include "support/AnsweringMessagePresenter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTabBar>
#include <QtEndian>

#include <sys/stat.h>

namespace {

struct TPackedEntry {
  QByteArray Name;
  QByteArray Data;
  bool IsSymbolicLink = false;
  // What the entry claims to unpack to; its real size when 0.
  quint32 DeclaredBytes = 0;
};

quint32 Crc32Of(const QByteArray& Data)
{
  quint32 Crc = 0xFFFFFFFFu;
  for (const char Byte : Data) {
    Crc ^= static_cast<quint8>(Byte);
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int Bit = 0; Bit < 8; ++Bit)
      Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
  }
  return ~Crc;
}

// The type of Value sets the field's width, so callers must fix it: a plain int would write four
// bytes where the format has two.
template <typename T> void Put(QByteArray& Out, T Value)
{
  char Bytes[sizeof(T)];
  qToLittleEndian(Value, Bytes);
  Out.append(Bytes, sizeof(T));
}

// A package written entry by entry, stored uncompressed, with names, links
// and sizes no honest packer writes.
QByteArray CraftedPackage(const QList<TPackedEntry>& Entries)
{
  QByteArray Archive;
  QByteArray Directory;
  for (const TPackedEntry& Entry : Entries) {
    const quint32 Offset = static_cast<quint32>(Archive.size());
    const quint32 Crc = Crc32Of(Entry.Data);
    const auto Size = static_cast<quint32>(Entry.Data.size());
    // Only the unpacked size can be false; the stored size stays real, so "small" takes 5 bytes
    // yet claims 0xF0000000.
    const quint32 Declared = Entry.DeclaredBytes ? Entry.DeclaredBytes : Size;
    const auto NameSize = static_cast<quint16>(Entry.Name.size());
    Put<quint32>(Archive, 0x04034b50);
    for (const quint16 Word : {quint16{20}, quint16{0}, quint16{0}, quint16{0}, quint16{0x21}})
      Put(Archive, Word);
    for (const quint32 Long : {Crc, Size, Declared})
      Put(Archive, Long);
    Put(Archive, NameSize);
    Put<quint16>(Archive, 0);
    Archive.append(Entry.Name).append(Entry.Data);

    Put<quint32>(Directory, 0x02014b50);
    // The high byte 3 marks the entry as made on Unix, which gives the mode written below its
    // meaning.
    for (const quint16 Word : {quint16{(3 << 8) | 20}, quint16{20}, quint16{0}, quint16{0}, quint16{0}, quint16{0x21}})
      Put(Directory, Word);
    for (const quint32 Long : {Crc, Size, Declared})
      Put(Directory, Long);
    for (const quint16 Word : {NameSize, quint16{0}, quint16{0}, quint16{0}, quint16{0}})
      Put(Directory, Word);
    // A link's target is the entry's Data.
    const quint32 Mode = Entry.IsSymbolicLink ? (S_IFLNK | 0777) : (S_IFREG | 0644);
    Put<quint32>(Directory, Mode << 16);
    Put(Directory, Offset);
    Directory.append(Entry.Name);
  }
  // Taken before the directory is appended, as the end record must point to its start.
  const auto DirectoryAt = static_cast<quint32>(Archive.size());
  Archive.append(Directory);
  Put<quint32>(Archive, 0x06054b50);
  for (const quint16 Word :
       {quint16{0}, quint16{0}, static_cast<quint16>(Entries.size()), static_cast<quint16>(Entries.size())})
    Put(Archive, Word);
  Put(Archive, static_cast<quint32>(Directory.size()));
  Put(Archive, DirectoryAt);
  Put<quint16>(Archive, 0);
  return Archive;
}

class PackageEntriesTest : public TMainWindowPage {};

} // namespace

// A package whose entries would leave its folder, link out of it or unpack
// beyond reason is refused as damaged: nothing is written, the staging
// folder is gone, and the modified design on screen stays as it was.
TEST_F(PackageEntriesTest, HostileEntriesAreRefusedAndTheOpenDesignStays)
{
  AddPage(AddressStock());
  const QString Design = Folders.Path("Shop.kvf");
  ASSERT_TRUE(Window->SaveToQuorvelFile(Design));
  // A genuine design, so that a refusal comes from the entry beside it.
  const QByteArray Container = ReadTestFile(Design);
  const TPackedEntry Good{"Design/Shop.kvf", Container};
  struct TCase {
    const char* Name;
    QList<TPackedEntry> Entries;
  };
  const TCase Cases[] = {
      {"climbs out", {Good, {"../x", "escaped"}}},
      {"climbs out from a folder", {Good, {"Data/../../../x", "escaped"}}},
      {"symbolic link", {Good, {"Data/x", "../../../x", true}}},
      {"bomb", {Good, {"Data/x.sqlite", "small", false, 0xF0000000u}}},
      {"no design", {{"Data/x.sqlite", "data"}}},
  };
  Page()->SetModified(true);
  Window->SetFileMenuEnabled();
  const QString Staging = Window->Settings.KXTempDir + "Bad/";
  const QString Temp = QDir::cleanPath(Window->Settings.KXTempDir);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TestPresenter().Reset();
    const QString Package = Folders.Path("Bad.kvz");
    WriteTestFile(Package, CraftedPackage(Case.Entries));
    EXPECT_FALSE(Window->OpenDesignFile(Package));
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().front().Text, "This file is corrupt.");
    EXPECT_TRUE(Window->AnyPageModified());
    EXPECT_EQ(Window->PageTabs()->count(), 1);
    EXPECT_FALSE(QFileInfo::exists(Staging));
    // From Bad/, "../x" lands in the temp folder and "Data/../../../x" in its parent. A dangling
    // link fails exists(), hence isSymLink().
    for (const QString& Escaped : {Temp + "/x", QFileInfo(Temp).path() + "/x"})
      EXPECT_FALSE(QFileInfo(Escaped).exists() || QFileInfo(Escaped).isSymLink()) << Escaped.toStdString();
    // QDir::System makes the search list broken links too.
    QDirIterator Files(Folders.Path(), {"x", "x.sqlite"}, QDir::Files | QDir::System, QDirIterator::Subdirectories);
    EXPECT_FALSE(Files.hasNext()) << Files.next().toStdString();
  }
}
