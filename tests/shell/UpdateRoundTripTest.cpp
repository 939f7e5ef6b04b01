#include "MainWindowPage.h"

#include "platform/DesktopServices.h"
#include "platform/InstanceChannel.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "shell/uMainSettings.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/Installation.h"
#include "support/PrivateUser.h"
#include "support/ScopedState.h"
#include "support/TestFiles.h"
#include "support/UpdateServer.h"
#include "support/UpdateSigning.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

constexpr int PassTimeoutMs = 90000;

// Starts programs as the desktop does, as the test's private user; ends none,
// so that launchers of tests running beside this one live on.
class TPrivateUserDesktop : public TDesktopServices {
public:
  explicit TPrivateUserDesktop(QProcessEnvironment Environment) : FEnvironment(std::move(Environment)) {}
  bool OpenUrl(const QUrl&) override { return false; }
  void OpenDocument(const QString&, QObject*, std::function<void(const QString&)> NotOpened) override
  {
    NotOpened(QStringLiteral("no viewer."));
  }
  bool StartProgram(const QString& Program, const QStringList& Arguments) override
  {
    QProcess Process;
    Process.setProgram(Program);
    Process.setArguments(Arguments);
    Process.setWorkingDirectory(QFileInfo(Program).absolutePath());
    Process.setProcessEnvironment(FEnvironment);
    return Process.startDetached();
  }
  void EndProgram(const QString&) override {}

private:
  QProcessEnvironment FEnvironment;
};

// Installs Services for as long as it lives.
class TScopedDesktop {
public:
  explicit TScopedDesktop(std::unique_ptr<TDesktopServices> Services) : FKept(SetDesktopServices(std::move(Services)))
  {
  }
  ~TScopedDesktop() { SetDesktopServices(std::move(FKept)); }
  TScopedDesktop(const TScopedDesktop&) = delete;
  TScopedDesktop& operator=(const TScopedDesktop&) = delete;

private:
  std::unique_ptr<TDesktopServices> FKept;
};

// The program a running process runs, by its resolved path.
QString ExecutableOf(int ProcessId)
{
  return QFileInfo(QStringLiteral("/proc/%1/exe").arg(ProcessId)).canonicalFilePath();
}

// This build installed under a prefix of the test's own, as `make install`
// installs it, with a designer from there running as the test's private user,
// and the main window whose update command the user presses.
class UpdateRoundTrip : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    if (HasFatalFailure())
      return;
    ProgramFolder = InstallIntoPrefix(Prefix.path());
    ASSERT_FALSE(ProgramFolder.isEmpty());
    Environment = PrivateUserEnvironment(Folders.Path());
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The installed programs trust the tests' HTTPS certificate through the machine-wide settings.
    WriteMachineSettings(Folders.Path("etc"));
    Environment.insert("XDG_CONFIG_DIRS", Folders.Path("etc"));
    // The window here and the installed programs share the user's settings.
    Settings = std::make_unique<TScopedRegistryFolder>(Folders.Path("config/Quorvel"));
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(DesignerSettingsKey, true));
    Registry.WriteString("DownloadServer", Server.Server.Url("").toString());
    Registry.CloseKey();
    TrustTestUpdateKey();
    WriteTestFile(VersionFile(), "[SUMMARY_CHECK]\r\nPG_UPDATE=U\r\nPG_VER=2026.1\r\n");
    DataModule.SetProgramFolder(ProgramFolder);
    Restart();
    TestPresenter().Reset();
  }

  void TearDown() override
  {
    // Whatever designer the launcher started ends with the test.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return !SendToInstance(Channel(), DesignerCloseRequest) && !InstanceListening(Channel()); },
        PassTimeoutMs));
    TMainWindowPage::TearDown();
  }

  QString Channel() const { return Folders.Path("runtime/Quorvel Vanta Mark 9"); }
  QString VersionFile() const { return Folders.Documents() + "/Quorvel/VantaMark9/VantaMark9_ver.ini"; }
  QString Recorded(const QString& Key) const { return ReadIniValue(VersionFile(), Key); }
  // The designer processes running the installed program.
  QList<int> InstalledDesigners() const
  {
    QList<int> Designers;
    const QString Designer = QFileInfo(QDir(ProgramFolder).filePath("VantaMark9")).canonicalFilePath();
    for (const TRunningProcess& Process : RunningProcesses()) {
      if (Process.ExecutableName == "VantaMark9" && ExecutableOf(Process.Id) == Designer)
        Designers << Process.Id;
    }
    return Designers;
  }

  QTemporaryDir Prefix;
  QString ProgramFolder;
  QProcessEnvironment Environment;
  std::unique_ptr<TScopedRegistryFolder> Settings;
  TUpdateServer Server;
};

TEST_F(UpdateRoundTrip, TheInstalledLauncherClosesTheDesignerInstallsASignedPackageAndStartsItAgain)
{
  // The release brings a launcher of its own: the installed one with a mark at its end.
  const QString Launcher = QDir(ProgramFolder).filePath("VantaMark9_Launcher");
  const QByteArray NewLauncher = ReadTestFile(Launcher) + "release 2026.2";
  Server.OfferLauncher(NewLauncher);
  Server.Offer({TUpdateServer::Package("PKG_NOTES", "VantaMark9_Release.txt", "Notes.zip", "KXBaseDir",
                                       {{"VantaMark9_Release.txt", "release 2026.2"}}),
                TUpdateServer::Package("PKG_TEMPLATE", "cards.kvt", "Template.zip", "KXDocTemplateDir",
                                       {{"cards.kvt", "template"}})},
               "2026.2");

  // A designer from the installation is open already.
  QProcess Running;
  Running.setProcessEnvironment(Environment);
  Running.start(QDir(ProgramFolder).filePath("VantaMark9"), {});
  ASSERT_TRUE(Running.waitForStarted());
  ASSERT_TRUE(QTest::qWaitFor([&] { return InstanceListening(Channel()); }, PassTimeoutMs))
      << Running.readAllStandardError().toStdString();

  {
    const TScopedDesktop Desktop(std::make_unique<TPrivateUserDesktop>(Environment));
    TestPresenter().QueueAnswer(TMessageAnswer::Yes);
    Window->Action("btnChkUpdate")->trigger();
  }
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Text, "Update available. Would you like to update?");
  EXPECT_FALSE(Window->isVisible());

  // The launcher asks the open designer to close, installs, records and
  // starts the designer again from the installation.
  // The test's own server keeps answering meanwhile: the closing designer
  // and the launcher may both be waiting for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Running.state() == QProcess::NotRunning; }, PassTimeoutMs));
  EXPECT_EQ(Running.exitCode(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Recorded("SUMMARY_CHECK/PG_VER") == "2026.2"; }, PassTimeoutMs))
      << "version file:\n"
      << ReadTestFile(VersionFile()).toStdString() << "\nserver requests: " << Server.Server.RequestCount();
  EXPECT_EQ(ReadTestFile(QDir(ProgramFolder).filePath("VantaMark9_Release.txt")), "release 2026.2");
  EXPECT_EQ(Recorded("PKG_NOTES/1"), "VantaMark9_Release.txt");
  EXPECT_EQ(Recorded("PKG_TEMPLATE/1"), "cards.kvt");
  EXPECT_TRUE(ReadTestFile(Launcher) == NewLauncher);
  EXPECT_TRUE(QFileInfo(Launcher).isExecutable());
  EXPECT_EQ(Recorded("VANTAMARK9_LAN/1"), "VantaMark9_Launcher");
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !InstalledDesigners().isEmpty() && InstanceListening(Channel()); }, PassTimeoutMs));
}

} // namespace
