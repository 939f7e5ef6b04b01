#pragma once

#include "common/KXShellServices.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of the image-field pictures: a text, one bar and Stop,
// which asks the work to end and closes the window. Until then it cannot be
// closed while the bar has not reached its end.
class TfrmImageProg : public QDialog, public TKXImageProgress {
  Q_OBJECT
public:
  explicit TfrmImageProg(QWidget* Owner);

  void Show() override;
  void SetProgressMax(int Max) override;
  void SetProgress(int Position, bool AbProcessMessage) override;
  // The line above the bar says what is being done.
  void SetText(const QString& Text);
  bool isAborted() const override { return FAborted; }

protected:
  void closeEvent(QCloseEvent* Event) override;
  void reject() override;

private:
  QLabel* lbText;
  QProgressBar* pbProgress;
  QPushButton* btnAbort;
  bool FAborted = false;
};
