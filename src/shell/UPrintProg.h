#pragma once

#include "common/KXShellServices.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of a print: page and label counts, a bar, and Stop,
// which asks the work to end after the sheet it is on. Its creator owns it;
// only the work's end closes it.
class TfrmPrintProg : public QDialog, public TKXPrintProgress {
  Q_OBJECT
public:
  explicit TfrmPrintProg(QWidget* Owner);

  void Show() override;
  void SetProgress(int Pages, int Labels, int TotalLabels) override;
  void SetProgress(int Position, int Max) override;
  bool isAborted() const override { return FAborted; }
  // The work has ended: the window may close.
  void WorkDone();

protected:
  void closeEvent(QCloseEvent* Event) override;
  void reject() override;

private:
  void RepaintWhenDue();

  QLabel* lbProgress;
  QProgressBar* pbProgress;
  QPushButton* btAbort;
  bool FAborted = false;
  bool FDone = false;
  QElapsedTimer FLastRepaint;
};
