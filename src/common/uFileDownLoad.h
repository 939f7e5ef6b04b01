#pragma once

#include "platform/HttpClient.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// A borderless progress window for a download or another long operation:
// the creator sets the bar's range and feeds it; closing the window asks
// the creator to stop (OnCancel). The window frees itself on closing.
class TfrmFileDownLoad : public QDialog {
  Q_OBJECT

public:
  explicit TfrmFileDownLoad(QWidget* Owner);

  QProgressBar* pgBar;
  QLabel* cxLabel1;
  QPushButton* btnClose;

  // Called when the user closes the window before the work is done.
  std::function<void()> OnCancel;

  // Bytes received so far; a total the server announces replaces the
  // creator's expected size as the end of the bar.
  void URL_OnDownloadProgress(qint64 Progress, qint64 ProgressMax);
  void btnCloseClick();

private:
  // Byte counts past the range of the bar are shown in KiB.
  int BarUnits(qint64 Bytes) const;

  qint64 FBytesPerUnit = 1;
  qint64 FTotalBytes = 0;
};

// Downloads Url into FileName while a download window owned by Owner shows
// the bytes received; closing the window cancels the download, which then
// fails as cancelled and leaves FileName as it was.
THttpResult DownloadWithProgress(QWidget* Owner, const QUrl& Url, const QString& FileName, qint64 ExpectedBytes);
