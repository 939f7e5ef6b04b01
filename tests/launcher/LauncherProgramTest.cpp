#include "support/UpdateServer.h"

#include "platform/Registry.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int PassTimeoutMs = 60000;

// The launcher started as a program of its own from a program folder beside a
// stand-in designer that notes its start, with a home, settings and runtime
// folder of the test's own.
class LauncherProgram : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(QDir().mkpath(Path("program")));
    ASSERT_TRUE(QFile::copy(VM_LAUNCHER_PROGRAM, Path("program/VantaMark9_Launcher")));
    WriteTestFile(Path("program/VantaMark9"), "#!/bin/sh\necho started >> \"$(dirname \"$0\")/designer-started\"\n");
    QFile::setPermissions(Path("program/VantaMark9"),
                          QFile::permissions(Path("program/VantaMark9")) | QFileDevice::ExeOwner);
    ASSERT_TRUE(QDir().mkpath(Path("run")));
    QFile::setPermissions(Path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SetRegistryFolder(Path("config/Quorvel"));
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
    Registry.WriteString("DownloadServer", Server.Server.Url("").toString());
    Registry.CloseKey();
    TrustTestUpdateKey();
  }
  void TearDown() override { SetRegistryFolder(QString()); }

  QString Path(const QString& Relative) const { return FRoot.filePath(Relative); }
  QString Documents() const { return Path("home/Documents"); }
  bool DesignerStarted() const { return QFile::exists(Path("program/designer-started")); }
  // The stand-in designer notes its start on its own time, after the launcher ended.
  bool DesignerStartsSoon() const
  {
    return QTest::qWaitFor([this] { return DesignerStarted(); }, PassTimeoutMs);
  }

  void Start()
  {
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("HOME", Path("home"));
    Environment.insert("XDG_CONFIG_HOME", Path("config"));
    // The machine-wide settings trust the tests' HTTPS certificate.
    WriteMachineSettings(Path("etc"));
    Environment.insert("XDG_CONFIG_DIRS", Path("etc"));
    Environment.insert("XDG_DATA_HOME", Path("share"));
    Environment.insert("XDG_RUNTIME_DIR", Path("run"));
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    Launcher.setProcessEnvironment(Environment);
    Launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    Launcher.start(Path("program/VantaMark9_Launcher"), {});
    ASSERT_TRUE(Launcher.waitForStarted());
  }

  // The event loop runs meanwhile, so the test's server answers.
  void WaitForEnd()
  {
    ASSERT_TRUE(QTest::qWaitFor([this] { return Launcher.state() == QProcess::NotRunning; }, PassTimeoutMs));
    EXPECT_EQ(Launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Launcher.exitCode(), 0);
  }

  static TUpdateServer::TPackage Pictures()
  {
    return TUpdateServer::Package("PKG_IMAGE", "frames.png", "Image.zip", "KXDocImageDir", {{"frames.png", "picture"}});
  }

  QTemporaryDir FRoot;
  TUpdateServer Server;
  QProcess Launcher;
};

TEST_F(LauncherProgram, InstallsThePackagesIntoTheDesignersFoldersAndStartsTheDesigner)
{
  Server.Offer({Pictures()});
  Start();
  WaitForEnd();
  EXPECT_TRUE(DesignerStartsSoon());
  EXPECT_EQ(ReadTestFile(Documents() + "/Quorvel/VantaMark9_ENG/Image/frames.png"), "picture");
  EXPECT_TRUE(ReadTestFile(Documents() + "/Quorvel/VantaMark9/VantaMark9_ver.ini").contains("PG_VER=2026.1"));
}

// The launcher's window stays open with the reason, until the user closes it.
TEST_F(LauncherProgram, ADeadServerStillStartsTheDesignerAndTheReasonStaysOpen)
{
  Start();
  EXPECT_TRUE(DesignerStartsSoon());
  EXPECT_EQ(Launcher.state(), QProcess::Running);
  Launcher.terminate();
  EXPECT_TRUE(Launcher.waitForFinished());
}

TEST_F(LauncherProgram, ARunningDesignerIsAskedToCloseAndTheLauncherWaitsForIt)
{
  Server.Offer({Pictures()});
  QLocalServer Designer;
  ASSERT_TRUE(Designer.listen(Path("run/Quorvel Vanta Mark 9")));
  QStringList Lines;
  int Connections = 0;
  QObject::connect(&Designer, &QLocalServer::newConnection, [&] {
    while (QLocalSocket* Socket = Designer.nextPendingConnection()) {
      ++Connections;
      QObject::connect(Socket, &QLocalSocket::readyRead, [&Lines, Socket] {
        while (Socket->canReadLine())
          Lines << QString::fromUtf8(Socket->readLine()).chopped(1);
      });
    }
  });
  Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Lines == QStringList{"\x01close"}; }, PassTimeoutMs));
  // The designer keeps its unsaved design open: the launcher keeps asking
  // whether it is gone and installs nothing meanwhile.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Connections >= 4; }, PassTimeoutMs));
  EXPECT_EQ(Server.Server.RequestCount(), 0);
  EXPECT_FALSE(DesignerStarted());

  Designer.close();
  WaitForEnd();
  EXPECT_TRUE(DesignerStartsSoon());
  EXPECT_EQ(ReadTestFile(Documents() + "/Quorvel/VantaMark9_ENG/Image/frames.png"), "picture");
}

} // namespace
