/*
 * Shows a borderless progress window while a download runs. DownloadWithProgress passes the
 * client's progress to the bar and the close button's click back to the client's Abort. The window
 * deletes itself on closing, possibly before Download returns, so it is held in a QPointer and
 * tested before use.
 */
#include "common/uFileDownLoad.h"

#include "common/uCommon.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

TfrmFileDownLoad::TfrmFileDownLoad(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::FramelessWindowHint), pgBar(new QProgressBar(this)),
      cxLabel1(new QLabel(QString::fromUtf8("파일을 내려받고 있습니다. 잠시만 기다려 주세요"), this)),
      btnClose(new QPushButton(QString::fromUtf8("닫기"), this))
{
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("다운로드"));
  SetFormFont(this, QString::fromUtf8("맑은 고딕"), 9);
  setFixedSize(400, 100);
  cxLabel1->setAlignment(Qt::AlignCenter);
  pgBar->setTextVisible(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cxLabel1);
  layout->addWidget(pgBar);
  layout->addWidget(btnClose, 0, Qt::AlignHCenter);
  connect(btnClose, &QPushButton::clicked, this, &TfrmFileDownLoad::btnCloseClick);
}

int TfrmFileDownLoad::BarUnits(qint64 Bytes) const
{
  // QProgressBar counts in int, so a total of 3221225472 bytes becomes 3145728 units of 1024; the
  // cap covers counts still too large after the division.
  return static_cast<int>(std::min<qint64>(Bytes / FBytesPerUnit, std::numeric_limits<int>::max()));
}

void TfrmFileDownLoad::URL_OnDownloadProgress(qint64 Progress, qint64 ProgressMax)
{
  // A total of zero or less keeps the earlier range. FBytesPerUnit must change before BarUnits
  // converts the new total.
  if (ProgressMax > 0 && ProgressMax != FTotalBytes) {
    FTotalBytes = ProgressMax;
    FBytesPerUnit = ProgressMax > std::numeric_limits<int>::max() ? 1024 : 1;
    pgBar->setRange(0, BarUnits(ProgressMax));
  }
  pgBar->setValue(std::min(BarUnits(Progress), pgBar->maximum()));
  const QLocale locale;
  pgBar->setFormat(FTotalBytes > 0 ? QStringLiteral("%1 / %2").arg(locale.formattedDataSize(Progress),
                                                                   locale.formattedDataSize(FTotalBytes))
                                   : locale.formattedDataSize(Progress));
  repaint();
}

void TfrmFileDownLoad::btnCloseClick()
{
  if (OnCancel)
    OnCancel();
  close();
}

THttpResult DownloadWithProgress(QWidget* Owner, const QUrl& Url, const QString& FileName, qint64 ExpectedBytes)
{
  THttpClient client;
  const QPointer<TfrmFileDownLoad> window = new TfrmFileDownLoad(Owner);
  if (ExpectedBytes > 0)
    window->URL_OnDownloadProgress(0, ExpectedBytes);
  window->OnCancel = [&client] { client.Abort(); };
  client.SetOnProgress([&window](qint64 Received, qint64 Total) {
    if (window)
      window->URL_OnDownloadProgress(Received, Total);
  });
  window->show();
  const THttpResult result = client.Download(Url, FileName);
  if (window) {
    // Deletion after close() is deferred and can come after client is gone, so the callback that
    // refers to client is cleared first.
    window->OnCancel = nullptr;
    window->close();
  }
  return result;
}
