#pragma once

#include <QObject>
#include <QPageLayout>

class QDialog;
class QWidget;

// The system's page set-up (in a QPageSetupDialog, or in the properties
// dialog a QPrintDialog opens) starts on the default paper of the printer's
// queue, whatever paper the printer it was handed holds, and accepting it
// puts that paper on the printer. While this lives, each such set-up of
// Dialog shows Paper instead as it opens; Fixed, its paper and orientation
// cannot be changed there, as what prints decides them.
class TKXPSetupPaper : public QObject {
public:
  TKXPSetupPaper(QDialog& Dialog, const QPageLayout& Paper, bool Fixed);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ShowPaper(QWidget& SetUp) const;

  QPageLayout FPaper;
  bool FFixed;
};
