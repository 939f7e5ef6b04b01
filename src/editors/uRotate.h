#pragma once

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class TKXImageView;

// The free-angle rotation dialog: an angle in whole degrees, counter-clockwise
// positive, with a preview of the picture turned by it.
class TfrmRotate : public QDialog {
  Q_OBJECT

public:
  explicit TfrmRotate(QWidget* Owner);

  // The picture to preview, resampled to the preview's width.
  void SetPreviewImage(const QImage& Image);
  // The angle box's whole number, 0 when it holds none.
  int Angle() const;

  TKXImageView* ievVect;
  QLineEdit* Edit1;
  QSlider* tbarSlider;
  QCheckBox* cbAnti;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  void Edit1Change();
  void tbarSliderChange(int Position);

  // The preview before any turn: each new angle starts again from it.
  QImage FPreviewSource;
};
