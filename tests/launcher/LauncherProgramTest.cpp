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

  void Start(QProcess::ProcessChannelMode Channels = QProcess::ForwardedChannels)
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
    Launcher.setProcessChannelMode(Channels);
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

// The launcher as a release builds it: the release key and the release it
// is built in, and no key named in any settings (the machine-wide file only
// trusts the tests' HTTPS certificate).
class ReleaseLauncherProgram : public LauncherProgram {
protected:
  void SetUp() override
  {
    LauncherProgram::SetUp();
    ASSERT_TRUE(QFile::remove(Path("program/VantaMark9_Launcher")));
    ASSERT_TRUE(QFile::copy(VM_RELEASE_LAUNCHER_PROGRAM, Path("program/VantaMark9_Launcher")));
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", false));
    ASSERT_TRUE(Registry.DeleteValue("UpdatePublicKey"));
    Registry.CloseKey();
  }

  // Every file of the user's documents, by its bytes.
  QMap<QString, QByteArray> DocumentFiles() const
  {
    QMap<QString, QByteArray> Files = TreeOf(Documents());
    Files.removeIf([](const auto& Entry) { return Entry.value() == "<folder>"; });
    return Files;
  }
};

// On a fresh installation (no version file), the release built in is the
// installed one: a file signed by the release key is verified with the key
// built in, a newer release is installed, and an older one replayed by the
// server, or the built-in release itself, installs nothing.
TEST_F(ReleaseLauncherProgram, VerifiesReleasesWithItsBuiltInKeyAndRefusesOlderOnesOnAFreshInstallation)
{
  const struct {
    const char* What;
    QByteArray Version, Signed;
    bool Installs;
    // Refused: the window stays open with this reason.
    const char* Reason;
  } Cases[] = {
      {"an older release replayed", "2026.4", "2026-06-01T00:00:00Z", false,
       "older than the installed release " VM_TEST_RELEASE_VERSION},
      {"the release built in", VM_TEST_RELEASE_VERSION, VM_TEST_RELEASE_SIGNED, false, nullptr},
      {"a newer release", "2026.6", "2026-06-01T00:00:00Z", true, nullptr},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    ASSERT_TRUE(QDir(Documents()).removeRecursively());
    QFile::remove(Path("program/designer-started"));
    TUpdateServer::TPackage Package = Pictures();
    Package.Entries = {{"frames.png", QByteArray("picture of ") + Case.What}};
    Server.Offer({Package}, Case.Version, Case.Signed);
    Start(QProcess::MergedChannels);
    EXPECT_TRUE(DesignerStartsSoon());
    if (Case.Reason) {
      EXPECT_EQ(Launcher.state(), QProcess::Running);
      Launcher.terminate();
      ASSERT_TRUE(Launcher.waitForFinished());
    } else {
      WaitForEnd();
    }
    const QString Told = QString::fromUtf8(Launcher.readAll());
    if (Case.Reason) {
      EXPECT_TRUE(Told.contains(Case.Reason)) << Told.toStdString();
    }
    if (Case.Installs) {
      EXPECT_EQ(ReadTestFile(Documents() + "/Quorvel/VantaMark9_ENG/Image/frames.png"),
                QByteArray("picture of ") + Case.What);
      EXPECT_TRUE(
          ReadTestFile(Documents() + "/Quorvel/VantaMark9/VantaMark9_ver.ini").contains("PG_VER=" + Case.Version));
    } else {
      EXPECT_EQ(DocumentFiles(), (QMap<QString, QByteArray>())) << Told.toStdString();
    }
  }
}

} // namespace
