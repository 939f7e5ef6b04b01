#pragma once

#include "common/KXShellServices.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of the image-field copies: one bar and a Stop button.
class TfrmImageProg : public QDialog, public TKXImageProgress {
  Q_OBJECT
public:
  explicit TfrmImageProg(QWidget* Owner);

  void Show() override;
  void SetProgressMax(int Max) override;
  void SetProgress(int Position, bool AbProcessMessage) override;

  // Set by Stop.
  bool isAborted = false;

private:
  QProgressBar* FBar;
};
