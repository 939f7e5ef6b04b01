/*
 * Checks the connection test against a local web server, and the helpers for version texts,
 * waiting, fonts and pixel sizes. The connection tests keep their registry in a temporary folder
 * and store the server root there, which the check reads anew on each call. The other tests need
 * no fixture; those on waiting and fonts use the running Qt application.
 */
#include "common/uCommon.h"
#include "platform/Registry.h"
#include "support/LocalHttpServer.h"
#include "support/PeakMemory.h"
#include "support/ScopedState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class InternetCheckTest : public testing::Test {
protected:
  void SetUp() override { SetRegistryFolder(FRegistryFolder.path()); }
  void TearDown() override { SetRegistryFolder(QString()); }

  static void SetServerRoot(const QString& Root)
  {
    TRegistry registry;
    registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true);
    registry.WriteString("DownloadServer", Root);
  }

  QTemporaryDir FRegistryFolder;
};

// A port on which nobody listens.
quint16 ClosedPort()
{
  // Listening without a port number lets the system pick a free one. The probe closes when the
  // function returns, so nothing answers on that port afterwards.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  return probe.serverPort();
}

} // namespace

TEST_F(InternetCheckTest, AsksTheConfiguredServerRoot)
{
  // Nothing is stored yet, so this is the built-in root.
  EXPECT_EQ(DownloadServerRoot(), "https://download.invalid");

  TLocalHttpServer server;
  server.Serve("/", "welcome");
  SetServerRoot(server.Url("").toString());
  EXPECT_EQ(DownloadServerRoot(), server.Url("").toString());
  EXPECT_TRUE(CheckInternetConnection());
  // One check costs the server one request.
  EXPECT_EQ(server.RequestCount(), 1);

  SetServerRoot(server.Url("/missing").toString());
  // A server that answers but does not have the root page still counts as no connection.
  EXPECT_FALSE(CheckInternetConnection());

  SetServerRoot(QString("http://127.0.0.1:%1").arg(ClosedPort()));
  EXPECT_FALSE(CheckInternetConnection());
}

// A root that answers with a huge page answers all the same; the check reads
// only its first bytes, whether the page's length is announced or not.
TEST_F(InternetCheckTest, AHugeRootPassesWithoutBeingRead)
{
  // 512 shifted by 20 bits is 536870912 bytes, or 512 MB.
  constexpr qint64 Huge = qint64{512} << 20;
  TLocalHttpServer server;
  server.ServeGenerated("/announced", Huge, Huge);
  server.ServeGenerated("/unannounced", Huge);
  for (const QString path : {"/announced", "/unannounced"}) {
    SCOPED_TRACE(path.toStdString());
    SetServerRoot(server.Url(path).toString());
    // Peak memory does not fall again, so growth is measured from the value just before the check.
    // The allowance is based on 64 MB, an eighth of the page; holding the whole page would exceed
    // that.
    const long peakBefore = PeakMemoryKB();
    EXPECT_TRUE(CheckInternetConnection());
    EXPECT_LT(PeakMemoryKB() - peakBefore, MemoryAllowanceKB(64 * 1024));
  }
}

TEST(System, VersionTexts)
{
  EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), VM_TEST_PROJECT_VERSION);
  {
    const TScopedApplicationVersion Version("9.0.0.77");
    EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), "9.0.0.77");
  }
  // Files other than the program itself give "unknown", as does an empty name.
  EXPECT_EQ(GetFileVersionText("/bin/sh"), "unknown");
  EXPECT_EQ(GetFileVersionText(""), "unknown");

  const int code = GetWindowsVersionCode();
  EXPECT_EQ(code, 16);
  // The code is a set of bits. 16 shares none with this mask, so tests for those other versions
  // come out false.
  EXPECT_EQ(code & (1 | 2 | 4 | 8 | 32 | 512 | 1024), 0);
}

TEST(System, WaitWithMessagesLetsPendingWorkRun)
{
  int runs = 0;
  QTimer::singleShot(0, [&] { ++runs; });
  // Even a wait of 0 must process pending events once, or the timer above would not have fired.
  WaitWithMessages(0);
  EXPECT_EQ(runs, 1);

  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(5, [&] { ++runs; });
  WaitWithMessages(40);
  EXPECT_GE(clock.elapsed(), 40);
  EXPECT_EQ(runs, 2);
}

TEST(System, FormFontAndZoomedPixels)
{
  QWidget form;
  SetFormFont(&form, "Liberation Serif", 11);
  EXPECT_EQ(form.font().family(), "Liberation Serif");
  EXPECT_EQ(form.font().pointSize(), 11);

  // The tests run at 96 pixels per inch.
  EXPECT_EQ(MmToPixelsZoomed(25.4L, 100), 96);
  // 10 mm at 96 pixels per inch and 150 percent is 10 / 25.4 * 96 * 1.5 = 56.7, rounded to 57.
  // Likewise 210 mm at 50 percent gives 396.9, so 397.
  EXPECT_EQ(MmToPixelsZoomed(10, 150), 57);
  EXPECT_EQ(MmToPixelsZoomed(210, 50), 397);
  EXPECT_EQ(MmToPixelsZoomed(0, 400), 0);
}
