#include "TestLauncherFolders.h"
#include "support/UpdateServer.h"

#include "launcher/uMain.h"
#include "support/RecordingDesktopServices.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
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

// A reason is a sentence or two; it wraps within the window at its size, so
// the user reads all of it without scrolling sideways.
TEST_F(LauncherWindow, ALongReasonWrapsWithinTheWindow)
{
  Server.Offer({}, "2026.1", "2062-01-01T00:00:00Z");
  Launcher::TfrmMain Window(FFolders, QStringLiteral("no designer listens here"));
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window.lbList->count() == 1; }, WaitMs));
  QListWidgetItem* Reason = Window.lbList->item(0);
  ASSERT_TRUE(Reason->text().contains("more than a day after this computer's clock")) << Reason->text().toStdString();
  const QRect Shown = Window.lbList->visualItemRect(Reason);
  const int Line = Window.lbList->fontMetrics().height();
  EXPECT_LE(Shown.width(), Window.lbList->viewport()->width());
  EXPECT_GT(Shown.height(), 2 * Line) << "the reason takes more than one line";
  EXPECT_GE(Shown.height() * Shown.width(), Window.lbList->fontMetrics().horizontalAdvance(Reason->text()) * Line);
  EXPECT_FALSE(Window.lbList->horizontalScrollBar()->isVisible());
  QTest::mouseClick(Window.btnClose, Qt::LeftButton);
}

} // namespace
