#pragma once

#include "platform/Picture.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The resize dialog: a new size in pixels or in percent of the original, the
// aspect ratio always kept, with the size of the resampled picture's file.
class TfrmResize : public QDialog {
  Q_OBJECT

public:
  explicit TfrmResize(QWidget* Owner);

  int mnOriWidth = 0;
  int mnOriHeight = 0;
  bool IsWidthChange = false;
  bool IsHeightChange = false;

  // The picture to resample and the kind its preview file is written in.
  void SetSource(const QImage& Image, TPictureFormat Format);
  // Turns the dialog into a display of a picture's size in pixels, with only
  // the original group and a Close button; nothing is resampled.
  void ShapeAsSizeDisplay(int WidthPx, int HeightPx);
  // The whole numbers of the size boxes, 0 for a box that holds none.
  int NewWidth() const;
  int NewHeight() const;

  QLabel* txtOriWidth;
  QLabel* txtOriHeight;
  QLabel* txtOriSize;
  QLineEdit* txtWidth;
  QLineEdit* txtHeight;
  QSpinBox* txtPerWidth;
  QSpinBox* txtPerHeight;
  QLabel* lbSize;
  QCheckBox* cbRate;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void FormActivate();
  void txtWidthChange();
  void txtHeightChange();
  void txtPerWidthChange();
  void cbRateClick();
  void RenderPreview(int Width, int Height);

  QImage viResize;
  // A size display fills its labels once and keeps them when shown.
  bool FActivates = true;
  TPictureFormat FFormat = TPictureFormat::pfPNG;
};
