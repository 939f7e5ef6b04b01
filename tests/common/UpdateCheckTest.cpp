#include "common/UDataManagement.h"
#include "platform/Registry.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/FakeShellServices.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedState.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

using TEntries = QList<std::pair<QByteArray, QByteArray>>;

const QString VersionArchiveUrl = "/update/VantaMark9/version/VantaMark9_ver.zip";
const QString LauncherArchiveUrl = "/update/VantaMark9/PG/VantaMark9_Launcher.zip";

// The bytes of a ZIP archive with exactly these entry names, hostile ones included.
QByteArray ArchiveOf(const QString& Scratch, const TEntries& Entries)
{
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(Scratch).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, data] : Entries)
    zip_file_add(archive, name.constData(), zip_source_buffer(archive, data.constData(), data.size(), 0), 0);
  EXPECT_EQ(zip_close(archive), 0);
  return ReadTestFile(Scratch);
}

QByteArray VersionFile(const QByteArray& Mark, const QByteArray& Version,
                       const QByteArray& Launcher = "VantaMark9_Launcher")
{
  return "[SUMMARY_CHECK]\r\nPG_UPDATE=" + Mark + "\r\nPG_VER=" + Version +
         "\r\n\r\n[VANTAMARK9_LAN]\r\n1=" + Launcher + "\r\n2= 2.0 \r\n3=new\r\n";
}

const QByteArray LocalFile = "; installed\r\n"
                             "[SUMMARY_CHECK]\r\n"
                             "PG_UPDATE=A\r\n"
                             "PG_VER=9.9\r\n"
                             "\r\n"
                             "[VANTAMARK9_LAN]\r\n"
                             "1=VantaMark9_Launcher\r\n"
                             "2=2.0\r\n"
                             "3=old\r\n";

class UpdateCheckTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    TestPresenter().Reset();
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
    registry.WriteString("Personal", FFolder.filePath("docs"));
    ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
    registry.WriteString("DownloadServer", FServer.Url("").toString());
    FServer.Serve("/", "server root");
    FBase = FFolder.filePath("docs/Quorvel/VantaMark9");
    FProgram = FFolder.filePath("program");
    FDM.SetProgramFolder(FProgram);
    WriteTestFile(FProgram + "/VantaMark9_Launcher", "old launcher");
    WriteTestFile(FBase + "/VantaMark9_ver.ini", LocalFile);
  }

  void ServeVersion(const QByteArray& Ini)
  {
    FServer.Serve(VersionArchiveUrl, ArchiveOf(FFolder.filePath("v.zip"), {{"VantaMark9_ver.ini", Ini}}));
  }
  void ServeLauncher(const TEntries& Entries = {{"VantaMark9_Launcher", "new launcher"}})
  {
    FServer.Serve(LauncherArchiveUrl, ArchiveOf(FFolder.filePath("l.zip"), Entries));
  }
  QByteArray Launcher() const { return ReadTestFile(FProgram + "/VantaMark9_Launcher"); }
  QByteArray Local() const { return ReadTestFile(FBase + "/VantaMark9_ver.ini"); }

  QTemporaryDir FFolder;
  TScopedRegistryFolder FSettings{FFolder.filePath("settings")};
  TLocalHttpServer FServer;
  QString FBase, FProgram;
  TFakeShellServices FHost;
  TfrmDM FDM{&FHost};
};

} // namespace

TEST(CompareVersionsTest, DottedNumbersCompareByValue)
{
  EXPECT_LT(CompareVersions("9.9", "9.10"), 0);
  EXPECT_LT(CompareVersions("9.1", "9.10"), 0);
  EXPECT_GT(CompareVersions("9.10", "9.9"), 0);
  EXPECT_EQ(CompareVersions("9.1", "9.1.0"), 0);
  EXPECT_EQ(CompareVersions(" 9.1", "9.1 "), 0);
  EXPECT_LT(CompareVersions("9.1a", "9.1b"), 0);
}

TEST_F(UpdateCheckTest, NewMarkReplacesTheLauncherAndCopiesOnlyChangedKeys)
{
  ServeVersion(VersionFile("B", "9.9"));
  ServeLauncher();
  const TUpdateCheckResult result = FDM.UpdateChkeck();
  EXPECT_EQ(result.Answer, TUpdateAnswer::UpdateAvailable);
  EXPECT_EQ(Launcher(), "new launcher");
  EXPECT_TRUE(QFileInfo(FProgram + "/VantaMark9_Launcher").isExecutable());
  // Key 2 differs in blanks only and stays as it was; the summary is the launcher's to write.
  EXPECT_EQ(Local(), QByteArray(LocalFile).replace("3=old", "3=new"));
}

TEST_F(UpdateCheckTest, VersionsDecideWhenTheMarksAgree)
{
  const struct {
    QByteArray Local, New;
    TUpdateAnswer Expected;
  } cases[] = {
      {"9.1", "9.10", TUpdateAnswer::UpdateAvailable},
      {"9.9", "9.10", TUpdateAnswer::UpdateAvailable},
      {"9.10", "9.9", TUpdateAnswer::UpToDate},
      {"9.9", "9.9", TUpdateAnswer::UpToDate},
  };
  ServeLauncher();
  for (const auto& c : cases) {
    WriteTestFile(FBase + "/VantaMark9_ver.ini", QByteArray(LocalFile).replace("PG_VER=9.9", "PG_VER=" + c.Local));
    ServeVersion(VersionFile("A", c.New));
    EXPECT_EQ(FDM.UpdateChkeck().Answer, c.Expected) << c.Local.constData() << " → " << c.New.constData();
  }
}

TEST_F(UpdateCheckTest, MarksDifferingInBlanksOnlyMeanUpToDate)
{
  ServeVersion(VersionFile("A ", "9.10"));
  ServeLauncher();
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::UpToDate);
  EXPECT_EQ(Launcher(), "old launcher");
  EXPECT_EQ(Local(), LocalFile);
}

TEST_F(UpdateCheckTest, LocalFileWithoutSummaryAsksForAnUpdateWithoutTouchingTheLauncher)
{
  WriteTestFile(FBase + "/VantaMark9_ver.ini", "[GLOBAL_UPDATE]\r\nGLOBAL_UPDATE=n\r\n");
  ServeVersion(VersionFile("B", "9.10"));
  ServeLauncher();
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::UpdateAvailable);
  EXPECT_EQ(Launcher(), "old launcher");
}

TEST_F(UpdateCheckTest, ChecksThatCannotBeMadeNeverSayUpToDate)
{
  const int before = FServer.RequestCount();
  WriteTestFile(FBase + "/VantaMark9_ver.ini", "[GLOBAL_UPDATE]\r\nGLOBAL_UPDATE=N\r\n");
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::CheckFailed);
  EXPECT_EQ(FServer.RequestCount(), before);
  WriteTestFile(FBase + "/VantaMark9_ver.ini", LocalFile);

  // Nothing listens on the server's port.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const QString deadRoot = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
  closed.close();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
  registry.WriteString("DownloadServer", deadRoot);
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::CheckFailed);
  registry.WriteString("DownloadServer", FServer.Url("").toString());

  // The version archive is missing (404).
  const TUpdateCheckResult missing = FDM.UpdateChkeck();
  EXPECT_EQ(missing.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_TRUE(missing.Reason.contains("404")) << missing.Reason.toStdString();

  // An archive without the version file, and one whose version file names no version.
  FServer.Serve(VersionArchiveUrl, ArchiveOf(FFolder.filePath("v.zip"), {{"readme.txt", "hello"}}));
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::CheckFailed);
  ServeVersion("[SUMMARY_CHECK]\r\n");
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::CheckFailed);

  // A hostile archive writes nothing outside the temp folder.
  FServer.Serve(VersionArchiveUrl,
                ArchiveOf(FFolder.filePath("v.zip"), {{"VantaMark9_ver.ini", VersionFile("B", "9.9")},
                                                      {"../VantaMark9_ver.ini", "[GLOBAL_UPDATE]"}}));
  const TUpdateCheckResult hostile = FDM.UpdateChkeck();
  EXPECT_EQ(hostile.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_FALSE(hostile.Reason.isEmpty());
  EXPECT_EQ(Local(), LocalFile);
  EXPECT_EQ(Launcher(), "old launcher");

  // The server hangs up halfway through the archive: the reason says so, not "HTTP 200".
  FServer.CutShortOn(VersionArchiveUrl);
  ServeVersion(VersionFile("B", "9.9"));
  const TUpdateCheckResult cut = FDM.UpdateChkeck();
  EXPECT_EQ(cut.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_TRUE(cut.Reason.contains("ended the transfer after")) << cut.Reason.toStdString();
  EXPECT_EQ(Local(), LocalFile);
}

TEST_F(UpdateCheckTest, LauncherIsLeftAloneWhenItsArchiveOrNameCannotBeTrusted)
{
  struct TCase {
    const char* What;
    QByteArray VersionIni;
    std::optional<TEntries> LauncherArchive;
  };
  const TCase cases[] = {
      {"missing launcher archive (404)", VersionFile("B", "9.9"), std::nullopt},
      {"hostile launcher archive", VersionFile("B", "9.9"),
       TEntries{{"VantaMark9_Launcher", "new launcher"}, {"../../program/VantaMark9_Launcher", "evil"}}},
      {"launcher name leaving its folder", VersionFile("B", "9.9", "../program/VantaMark9_Launcher"),
       TEntries{{"VantaMark9_Launcher", "new launcher"}}},
      {"archive without the named file", VersionFile("B", "9.9"), TEntries{{"other", "x"}}},
  };
  // The 404 case comes first, while the server has no launcher archive yet.
  for (const TCase& c : cases) {
    if (c.LauncherArchive)
      ServeLauncher(*c.LauncherArchive);
    ServeVersion(c.VersionIni);
    EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::UpdateAvailable) << c.What;
    EXPECT_EQ(Launcher(), "old launcher") << c.What;
    EXPECT_EQ(Local(), LocalFile) << c.What;
  }
  EXPECT_FALSE(QFileInfo::exists(FFolder.filePath("docs/Quorvel/program")));
}
