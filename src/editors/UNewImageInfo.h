#pragma once

#include <QDialog>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;
class TKXImage;

// The settings chosen for one new picture: its alignment and, for a JPEG,
// how it is decoded.
struct TJpegOption {
  int FPixelFormat = 0;
  int FScale = 0;
  int FGrayscale = 0;
  int FPerformance = 0;
  bool FProgressiveDisplay = false;
  bool FProgressiveEncoding = false;
  int FImageAlign = 0;
};

// The dialog shown after several pictures were inserted at once: a tab per
// picture with its preview, alignment and JPEG settings.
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
  int mnPixelsPerInch = 96;

  QTabBar* pgcImageInfo;
  QButtonGroup* rgAlign;
  QLabel* imgPreview;
  QLabel* pnImgSizeInfo;
  QComboBox* cbScale;
  QComboBox* cbPixelFormat;
  QComboBox* cbColorSpace;
  QComboBox* cbPerformance;
  QCheckBox* cbProgressive;
  QPushButton* btnChangeImage;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // Builds the option list and a tab per picture, and shows the first.
  void FormShow();
  void pgcImageInfoChange(int Index);
  void rgAlignClick(int Item);
  // Replaces the current tab's picture with a file the user chooses.
  void btnChangeImageClick();
  // Writes the chosen alignment and, to JPEG pictures, the JPEG settings.
  void ApplyToImages() const;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  TKXImage* CurrentImage() const;
  TJpegOption* CurrentOption();
  void JpegControlChanged(int Tag, int Item);
  void ShowPreview();
  QWidget* FPreviewPanel;
  bool FShown = false;
};
