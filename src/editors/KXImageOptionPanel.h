#pragma once

#include "platform/Picture.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QButtonGroup;
class QDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The settings chosen for one picture: its alignment and, for a JPEG, how it
// is decoded.
struct TJpegOption {
  int FPixelFormat = 0;
  int FScale = 0;
  int FGrayscale = 0;
  int FPerformance = 0;
  bool FProgressiveDisplay = false;
  bool FProgressiveEncoding = false;
  int FImageAlign = 0;
};

// The JPEG decoding an option entry asks for.
TJPEGOptions JpegOptionsOf(const TJpegOption& Option);
// The entry for a picture: its JPEG settings when it is a JPEG, else zeros.
TJpegOption JpegOptionOf(const TPicture& Picture);

// The panel the picture dialogs share: the alignment choice, the JPEG
// settings, the "Change image file..." button and the preview with its size
// note. It shows one picture with one option entry at a time.
class TImageOptionPanel : public QWidget {
public:
  explicit TImageOptionPanel(QWidget* Parent);

  int mnStateZoom = 100;
  long double meLabelWidth = 0;
  int mnPixelsPerInch = 96;

  QButtonGroup* rgAlign;
  QLabel* imgPreview;
  QLabel* pnImgSizeInfo;
  QComboBox* cbScale;
  QComboBox* cbPixelFormat;
  QComboBox* cbColorSpace;
  QComboBox* cbPerformance;
  QCheckBox* cbProgressive;
  QPushButton* btnChangeImage;

  // Called with the entry as the user changes it.
  std::function<void(const TJpegOption&)> OnOptionChange;
  std::function<void()> OnChangeImage;

  void ShowPicture(const TPicture& Picture, const TJpegOption& Option);
  const TJpegOption& Option() const { return FOption; }
  // Lays the preview out for an alignment item and refreshes the size note.
  void rgAlignClick(int Item);

private:
  void JpegControlChanged(int Tag, int Item);
  void Changed();

  QWidget* FPreviewPanel;
  TPicture FPicture;
  TJpegOption FOption;
};

// The dialogs' row of "Confirm" and "Cancel", named btnOk and btnCancel and
// closing Dialog with OK or Cancel.
QBoxLayout* NewConfirmRow(QDialog& Dialog, QPushButton*& Ok, QPushButton*& Cancel);
