#pragma once

#include "editors/KXImageOptionPanel.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTabBar;
class TKXImage;

// The dialog shown after several pictures were inserted at once: a tab per
// picture, each with its own alignment and JPEG settings on the shared panel.
class TfrmNewImageInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmNewImageInfo(QWidget* Owner);

  // The new pictures, set before the dialog is shown; the option list is
  // built when it is shown, one entry per picture in the same order.
  std::vector<TKXImage*> ImageList;
  std::vector<TJpegOption> ImageOptionList;
  int mnStateZoom = 100;
  long double meLabelWidth = 0;

  QTabBar* pgcImageInfo;
  TImageOptionPanel* pnImageOpt;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  // Builds the option list and a tab per picture, and shows the first.
  void FormShow();
  void pgcImageInfoChange(int Index);
  // Replaces the current tab's picture with a file the user chooses.
  void btnChangeImageClick();
  // Writes the chosen alignment and, to JPEG pictures, the JPEG settings.
  void ApplyToImages() const;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  bool FShown = false;
};
