#include "platform/IniFile.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
  EXPECT_EQ(ini.ReadString("SUMMARY_CHECK", "; the version text", "absent"), "absent");
  EXPECT_EQ(ini.ReadString("VANTAMARK9_LAN", "2", "absent"), "absent");
  EXPECT_EQ(ini.ReadString("NOWHERE", "1"), "");
  EXPECT_EQ(ini.ReadInteger("VANTAMARK9_LAN", "1", 7), 7);
  EXPECT_EQ(TIniFile(FFolder.filePath("missing.ini")).ReadString("A", "B", "d"), "d");
}

TEST_F(IniFileTest, WritingChangesOnlyTheLinesItMust)
{
  WriteTestFile(FFile, VersionFile);
  TIniFile ini(FFile);
  ini.WriteString("summary_check", "PG_VER", "9.10");
  ini.WriteString("SUMMARY_CHECK", "PG_NEW", "x");
  ini.WriteString("VANTAMARK9_LAN", "2", "2.0");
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
  EXPECT_EQ(TIniFile(FFile).ReadString("Global_Update", "global_update"), "N");
}

TEST_F(IniFileTest, NewFileIsCreatedAndUnixLineEndsStay)
{
  TIniFile fresh(FFolder.filePath("new.ini"));
  fresh.WriteString("CODE", "CNT", "1");
  EXPECT_EQ(ReadTestFile(FFolder.filePath("new.ini")), "[CODE]\r\nCNT=1\r\n");

  WriteTestFile(FFile, "[CODE]\nCNT=0");
  TIniFile unix(FFile);
  unix.WriteString("CODE", "CNT", "2");
  EXPECT_EQ(ReadTestFile(FFile), "[CODE]\nCNT=2");
}
