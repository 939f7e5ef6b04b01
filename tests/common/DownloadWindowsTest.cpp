/*
 * Checks the download progress window, the blocking DownloadWithProgress call that shows it, and
 * the guidance window for data that cannot be read. Downloads come from a local HTTP server and go
 * to a temporary folder. DownloadWithProgress and exec return only when their window is finished,
 * so clicks meant for an open window have to be arranged before the call.
 */
#include "common/uDetailInfo.h"
#include "common/uFileDownLoad.h"
#include "support/LocalHttpServer.h"
#include "support/ModalDialogs.h"
#include "support/RecordingDesktopServices.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// DownloadWithProgress does not hand out its window, so this searches the application's top-level
// widgets for a visible one. It returns null when there is none, which also serves as proof that
// the window has gone.
TfrmFileDownLoad* VisibleDownloadWindow()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TfrmFileDownLoad*>(widget); window && window->isVisible())
      return window;
  return nullptr;
}

class DownloadWindowsTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }
  QTemporaryDir FFolder;
  TLocalHttpServer FServer;
};

} // namespace

TEST_F(DownloadWindowsTest, ProgressWindowCountsRealBytes)
{
  // Created with new and never deleted here, because the window frees itself when closed; a stack
  // object would be destroyed twice.
  auto* window = new TfrmFileDownLoad(nullptr);
  window->show();
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("다운로드"));
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window->size(), QSize(400, 100));
  EXPECT_EQ(window->btnClose->text(), QString::fromUtf8("닫기"));

  window->pgBar->setRange(0, 27435648);
  // A total of -1 means the server announced no size, so the range set beforehand must stay until
  // a real total arrives.
  window->URL_OnDownloadProgress(1000, -1);
  EXPECT_EQ(window->pgBar->maximum(), 27435648) << "without an announced size the creator's guess stays";
  window->URL_OnDownloadProgress(1500, 3000);
  EXPECT_EQ(window->pgBar->maximum(), 3000);
  EXPECT_EQ(window->pgBar->value(), 1500);
  // 5 GiB is 5368709120, above the int limit of 2147483647 of QProgressBar. Position and range
  // must be scaled down together, which the half-way check below confirms.
  const qint64 huge = 5LL * 1024 * 1024 * 1024;
  window->URL_OnDownloadProgress(huge / 2, huge);
  EXPECT_EQ(window->pgBar->value() * 2, window->pgBar->maximum()) << "sizes past 2 GiB still give a half-full bar";

  QPointer<TfrmFileDownLoad> watched = window;
  int cancels = 0;
  window->OnCancel = [&cancels] { ++cancels; };
  QTest::mouseClick(window->btnClose, Qt::LeftButton);
  // No event loop runs here, so the deferred deletion has to be delivered by hand before the
  // pointer can turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(watched.isNull()) << "the window frees itself on closing";
}

TEST_F(DownloadWindowsTest, DownloadArrivesWholeAndTheWindowGoes)
{
  QByteArray body(300 * 1024, '\0');
  // The low byte of i * 7 takes all 256 values before it repeats, zero and line breaks included,
  // so any text conversion or cut at a zero byte would change the file.
  for (qsizetype i = 0; i < body.size(); ++i)
    body[i] = static_cast<char>(i * 7);
  FServer.Serve("/big.bin", body);
  const QString file = FFolder.filePath("big.bin");
  const THttpResult result = DownloadWithProgress(nullptr, FServer.Url("/big.bin"), file, 1000);
  EXPECT_TRUE(result.Success) << result.Reason.toStdString();
  EXPECT_EQ(ReadTestFile(file), body);
  EXPECT_EQ(VisibleDownloadWindow(), nullptr);

  // An error answer must not leave a file behind, neither an empty one nor one holding the
  // server's error page.
  const THttpResult missing = DownloadWithProgress(nullptr, FServer.Url("/none.bin"), FFolder.filePath("none"), 0);
  EXPECT_FALSE(missing.Success);
  EXPECT_EQ(missing.HttpStatus, 404);
  EXPECT_FALSE(QFileInfo::exists(FFolder.filePath("none")));
}

TEST_F(DownloadWindowsTest, ClosingTheWindowCancelsTheDownload)
{
  FServer.StaySilentOn("/slow.bin");
  const QString file = FFolder.filePath("slow.bin");
  // The earlier content must survive a cancelled download, so the target may not be emptied or
  // replaced before the transfer has succeeded.
  WriteTestFile(file, "previous");
  bool clicked = false;
  // Set up before the call, since the silent address never completes the download and the click is
  // what ends it.
  const TWhenShown close([] { return VisibleDownloadWindow(); },
                         [&clicked](QWidget& window) {
                           QTest::mouseClick(static_cast<TfrmFileDownLoad&>(window).btnClose, Qt::LeftButton);
                           clicked = true;
                         });
  const THttpResult result = DownloadWithProgress(nullptr, FServer.Url("/slow.bin"), file, 0);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(result.Success);
  EXPECT_TRUE(result.Cancelled);
  EXPECT_EQ(ReadTestFile(file), "previous");
}

TEST_F(DownloadWindowsTest, GuidanceWindowNamesWhatIsMissingAndOpensItsHelpPage)
{
  TDesktopRecording Desktop;
  TfrmDetailInfo window(nullptr);
  window.lbTitle->setText(DataReaderGuidance("/data/book.xlsx", {"the SQLite driver of Qt"}));
  window.btnDetail->setToolTip("https://help.invalid/cs/cs_qna.html?id=2386");
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("안내"));
  EXPECT_EQ(window.btnDetail->text(), QString::fromUtf8("자료 확인사항"));
  EXPECT_TRUE(window.lbTitle->text().contains("'book.xlsx' cannot be read"));
  EXPECT_TRUE(window.lbTitle->text().contains("the SQLite driver of Qt"));
  EXPECT_TRUE(window.lbTitle->text().contains("Excel workbooks (.xlsx, .xls)"));

  // The zero timer fires once exec runs its event loop. The help button must leave the dialog
  // open, because the OK click after it is what gives Accepted.
  QTimer::singleShot(0, [&window] {
    QTest::mouseClick(window.btnDetail, Qt::LeftButton);
    QTest::mouseClick(window.btnOk, Qt::LeftButton);
  });
  EXPECT_EQ(window.exec(), QDialog::Accepted);
  ASSERT_EQ(Desktop->Opened.size(), 1);
  EXPECT_EQ(Desktop->Opened[0], QUrl("https://help.invalid/cs/cs_qna.html?id=2386"));
  EXPECT_TRUE(MissingDataReaders().isEmpty()) << "this installation reads every kind";
}
