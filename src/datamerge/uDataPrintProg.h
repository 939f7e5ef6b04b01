#pragma once

#include "datamerge/KXReportDrawing.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The small window a data-list report shows while it draws: the page and
// record it is on, and Stop. It refuses to be closed; its creator frees it
// when the drawing ends.
class TfrmDataPrintProg : public QDialog, public TKXReportProgress {
  Q_OBJECT
public:
  explicit TfrmDataPrintProg(QWidget* Owner);

  // Shows the counts and lets the window's own events run, so Stop stays usable.
  void SetProgress(int Pages, int RecNo, int TotalRecNo) override;
  bool isAborted() const override { return FAborted; }

  QLabel* lbProgress;
  QPushButton* btnAbort;

protected:
  void closeEvent(QCloseEvent* Event) override;
  void reject() override;

private:
  bool FAborted = false;
};
