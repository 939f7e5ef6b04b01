#pragma once

#include "editors/KXImageOptionPanel.h"

#include <QDialog>

class QPushButton;

// The picture dialog of one picture object: its alignment, its JPEG
// settings and the choice of another file, with a preview.
class TfrmImageInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmImageInfo(QWidget* Owner);

  int mnStateZoom = 100;
  long double meLabelWidth = 0;
  // Where "Change image file..." starts.
  QString InitialFolder;

  TImageOptionPanel* pnImageOpt;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  // Shows Value with its alignment; a JPEG with its own settings.
  void SetPicture(const TPicture& Value, int ImageAlign);
  // The picture as chosen: a JPEG decoded with the settings shown.
  TPicture Picture() const;
  int ImageAlign() const { return pnImageOpt->Option().FImageAlign; }
  // The file chosen with "Change image file...", empty when none.
  const QString& FileName() const { return FFileName; }
  // Takes FileName as the dialog's picture; false, after telling the user
  // why, when it cannot be read.
  bool ChangeImageFile(const QString& FileName);

private:
  TPicture FPicture;
  QString FFileName;
};
