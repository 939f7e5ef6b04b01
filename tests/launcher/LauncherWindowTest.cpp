#include "TestLauncherFolders.h"
#include "support/UpdateServer.h"

#include "launcher/uMain.h"
#include "support/RecordingDesktopServices.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int WaitMs = 20000;

// The launcher's window in this process, with the programs it starts recorded.
class LauncherWindow : public testing::Test {
protected:
  void SetUp() override { FFolders = TestLauncherFolders(FRoot, Server); }

  QStringList StartedPrograms() const
  {
    QStringList Programs;
    for (const auto& Start : FDesktop->Started)
      Programs << Start.Program;
    return Programs;
  }
  QString Designer() const { return QDir(FFolders.ProgramFolder).absoluteFilePath("VantaMark9"); }

  QTemporaryDir FRoot;
  TLauncherFolders FFolders;
  TUpdateServer Server;
  TDesktopRecording FDesktop;
};

TEST_F(LauncherWindow, CloseEndsAStalledDownloadAndStartsTheDesigner)
{
  Server.Offer(
      {TUpdateServer::Package("PKG_IMAGE", "frames.png", "Image.zip", "KXDocImageDir", {{"frames.png", "picture"}})});
  Server.Server.StaySilentOn("/update/VantaMark9/PG/Image.zip");
  Launcher::TfrmMain Window(FFolders, QStringLiteral("no designer listens here"));
  Window.show();
  // The pass waits for the archive inside its own event loop: the user's
  // click comes from there, once the package is listed.
  QTimer User;
  User.setInterval(20);
  QObject::connect(&User, &QTimer::timeout, [&] {
    if (Window.lbList->count() == 1) {
      User.stop();
      QTest::mouseClick(Window.btnClose, Qt::LeftButton);
    }
  });
  User.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Window.isVisible(); }, WaitMs));
  EXPECT_EQ(Window.lbList->item(0)->text(), "frames.png");
  EXPECT_EQ(StartedPrograms(), QStringList{Designer()});
  EXPECT_FALSE(QFile::exists(FFolders.DesignerDataFolder + "/Image/frames.png"));
}

TEST_F(LauncherWindow, CloseBeforeThePassStartsTheDesignerAndInstallsNothing)
{
  Server.Offer({});
  Launcher::TfrmMain Window(FFolders, QStringLiteral("no designer listens here"));
  Window.show();
  QTest::mouseClick(Window.btnClose, Qt::LeftButton);
  EXPECT_FALSE(Window.isVisible());
  EXPECT_EQ(StartedPrograms(), QStringList{Designer()});
  EXPECT_EQ(Server.Server.RequestCount(), 0);
}

// Whatever failed stays listed with its reason until the user closes the
// window; the designer is started all the same.
TEST_F(LauncherWindow, AFailedPassStaysOpenWithItsReasonsUntilClose)
{
  TUpdateServer::TPackage Unhashed =
      TUpdateServer::Package("PKG_IMAGE", "frames.png", "Image.zip", "KXDocImageDir", {{"frames.png", "picture"}});
  Unhashed.Hashed = false;
  Server.Offer({Unhashed});
  Launcher::TfrmMain Window(FFolders, QStringLiteral("no designer listens here"));
  Window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FDesktop->Started.isEmpty(); }, WaitMs));
  EXPECT_EQ(StartedPrograms(), QStringList{Designer()});
  // The window closes in the same step that starts the designer, or not at all.
  EXPECT_TRUE(Window.isVisible());
  ASSERT_EQ(Window.lbList->count(), 2);
  EXPECT_EQ(Window.lbList->item(1)->text(), "frames.png: not verified, not installed.");
  QTest::mouseClick(Window.btnClose, Qt::LeftButton);
  EXPECT_FALSE(Window.isVisible());
  EXPECT_EQ(StartedPrograms(), QStringList{Designer()});
}

TEST_F(LauncherWindow, ADesignerThatCannotStartIsNamedAndTheBarStopsFull)
{
  Server.Offer({});
  FDesktop->StartAnswer = false;
  Launcher::TfrmMain Window(FFolders, QStringLiteral("no designer listens here"));
  Window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window.lbList->count() == 1; }, WaitMs));
  EXPECT_TRUE(Window.lbList->item(0)->text().contains("cannot be started"));
  EXPECT_TRUE(Window.isVisible());
  EXPECT_GT(Window.pgBar->maximum(), 0);
  EXPECT_EQ(Window.pgBar->value(), Window.pgBar->maximum());
  QTest::mouseClick(Window.btnClose, Qt::LeftButton);
  EXPECT_FALSE(Window.isVisible());
}

} // namespace
