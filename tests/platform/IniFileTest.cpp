/*
 * Checks how TIniFile reads and rewrites INI files on disk, comparing exact bytes after each
 * write. Lookups ignore case, and a write changes or adds one line while comments, blank lines,
 * encoding and line ends stay as they were. A file that cannot be decoded whole can still be read,
 * but writing to it throws EWriteError, since saving partly decoded text would lose the rest. Each
 * test works on files in a temporary folder of its own.
 */
#include "platform/IniFile.h"
#include "platform/Exceptions.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The details matter to the tests: names in mixed case, a blank at the end of "A ", comments
// between keys, and an empty line closing each section.
const QByteArray VersionFile = "; state of the installed system\r\n"
                               "[Summary_Check]\r\n"
                               "PG_Update=A \r\n"
                               "; the version text\r\n"
                               "pg_ver=9.9\r\n"
                               "\r\n"
                               "[VANTAMARK9_LAN]\r\n"
                               "1=VantaMark9_Launcher\r\n"
                               "\r\n";

class IniFileTest : public testing::Test {
protected:
  void SetUp() override
  {
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a path
    // without a folder.
    ASSERT_TRUE(FFolder.isValid());
    FFile = FFolder.filePath("ver.ini");
  }
  QTemporaryDir FFolder;
  QString FFile;
};

} // namespace

TEST_F(IniFileTest, NamesCompareWithoutCaseAndValuesKeepTheirBlanks)
{
  WriteTestFile(FFile, VersionFile);
  const TIniFile ini(FFile);
  EXPECT_EQ(ini.ReadString("SUMMARY_CHECK", "PG_UPDATE"), "A ");
  EXPECT_EQ(ini.ReadString("summary_check", "PG_VER"), "9.9");
  // A comment line is not a key, so asking for its text gives the default.
  EXPECT_EQ(ini.ReadString("SUMMARY_CHECK", "; the version text", "absent"), "absent");
  EXPECT_EQ(ini.ReadString("VANTAMARK9_LAN", "2", "absent"), "absent");
  EXPECT_EQ(ini.ReadString("NOWHERE", "1"), "");
  // The stored value "VantaMark9_Launcher" is not a number, so the default 7 comes back. A missing
  // file likewise gives the default instead of an error.
  EXPECT_EQ(ini.ReadInteger("VANTAMARK9_LAN", "1", 7), 7);
  EXPECT_EQ(TIniFile(FFolder.filePath("missing.ini")).ReadString("A", "B", "d"), "d");
}

TEST_F(IniFileTest, WritingChangesOnlyTheLinesItMust)
{
  WriteTestFile(FFile, VersionFile);
  TIniFile ini(FFile);
  ini.WriteString("summary_check", "PG_VER", "9.10");
  // A new key goes after the last entry of its section and before the blank line that ends it, so
  // the sections stay visibly apart.
  ini.WriteString("SUMMARY_CHECK", "PG_NEW", "x");
  ini.WriteString("VANTAMARK9_LAN", "2", "2.0");
  // An unknown section is added at the end of the file together with its key.
  ini.WriteString("GLOBAL_UPDATE", "GLOBAL_UPDATE", "N");
  EXPECT_EQ(ReadTestFile(FFile), "; state of the installed system\r\n"
                                 "[Summary_Check]\r\n"
                                 "PG_Update=A \r\n"
                                 "; the version text\r\n"
                                 "pg_ver=9.10\r\n"
                                 "PG_NEW=x\r\n"
                                 "\r\n"
                                 "[VANTAMARK9_LAN]\r\n"
                                 "1=VantaMark9_Launcher\r\n"
                                 "2=2.0\r\n"
                                 "\r\n"
                                 "[GLOBAL_UPDATE]\r\n"
                                 "GLOBAL_UPDATE=N\r\n");
  // A new object reads from disk, so this does not depend on anything the writing object still
  // holds.
  EXPECT_EQ(TIniFile(FFile).ReadString("Global_Update", "global_update"), "N");
}

TEST_F(IniFileTest, NewFileIsCreatedAndUnixLineEndsStay)
{
  TIniFile fresh(FFolder.filePath("new.ini"));
  fresh.WriteString("CODE", "CNT", "1");
  EXPECT_EQ(ReadTestFile(FFolder.filePath("new.ini")), "[CODE]\r\nCNT=1\r\n");

  // The last line has no line end, and the write must not add one. A new file gets CRLF, while an
  // existing one keeps its own style.
  WriteTestFile(FFile, "[CODE]\nCNT=0");
  TIniFile unix(FFile);
  unix.WriteString("CODE", "CNT", "2");
  EXPECT_EQ(ReadTestFile(FFile), "[CODE]\nCNT=2");
}

// Files made on other systems: each must read, and a write must change the
// one value and keep every other byte, encoding and line ends included.
TEST_F(IniFileTest, ForeignEncodingsAndLineEndsSurviveAWrite)
{
  const auto utf16 = [](const QString& Text) {
    // size() counts 16-bit units, hence the factor of two for bytes. The units are copied in the
    // machine's own byte order, which matches the FF FE mark on little-endian machines.
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
  };
  const struct {
    const char* Case;
    QByteArray Before;
    QByteArray After;
  } cases[] = {
      {"lone CR line ends", "[Version]\rName=\xC7\xD1\xB1\xDB\r", "[Version]\rName=\xC7\xD1\xB1\xDB\rpg_ver=10\r"},
      {"UTF-16 with its mark", utf16(QString::fromUtf8("[Version]\r\nName=한글\r\n")),
       utf16(QString::fromUtf8("[Version]\r\nName=한글\r\npg_ver=10\r\n"))},
      {"Korean legacy code page", "[Version]\r\nName=\xC7\xD1\xB1\xDB\r\n",
       "[Version]\r\nName=\xC7\xD1\xB1\xDB\r\npg_ver=10\r\n"},
  };
  for (const auto& file : cases) {
    SCOPED_TRACE(file.Case);
    WriteTestFile(FFile, file.Before);
    TIniFile ini(FFile);
    // All three files hold the same two syllables in different bytes, so one expected value serves
    // every case.
    EXPECT_EQ(ini.ReadString("Version", "Name"), QString::fromUtf8("한글"));
    ini.WriteString("Version", "pg_ver", "10");
    EXPECT_EQ(ReadTestFile(FFile), file.After);
  }
}

TEST_F(IniFileTest, FilesThatDoNotDecodeWholeAreReadAsFarAsTheyGoAndNeverWritten)
{
  const struct {
    const char* Case;
    // The UTF-16 cases give their length explicitly because the text contains zero bytes, at which
    // a plain literal would end. In the first, 19 bytes are the 2-byte mark, eight whole units and
    // one half of a ninth.
    QByteArray Bytes;
  } cases[] = {
      {"UTF-16 cut inside a character", QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0K\0=\0v\0\r", 19)},
      {"UTF-16 lone low surrogate", QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0K\0=\0\x00\xDC", 18)},
      {"UTF-8 with its mark and a stray byte", "\xEF\xBB\xBF[A]\r\nK=\xFF\r\n"},
      {"bytes the legacy code page cannot decode", "[A]\r\nK=\xFF\xFF\r\n"},
  };
  for (const auto& file : cases) {
    SCOPED_TRACE(file.Case);
    WriteTestFile(FFile, file.Bytes);
    TIniFile ini(FFile);
    EXPECT_TRUE(ini.DamageText().contains(FFile)) << ini.DamageText().toStdString();
    // The part before the damage still reads, here up to the key K, which is found as "k".
    EXPECT_TRUE(ini.ReadSectionValues("A").contains("k"));
    EXPECT_THROW(ini.WriteString("A", "New", "1"), EWriteError);
    // The refusal must come before the file is touched, so the bytes are compared after the throw.
    EXPECT_EQ(ReadTestFile(FFile), file.Bytes);
  }
}
