#pragma once

#include "editors/KXImageOperations.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;
class TKXImageSpectrum;
class TKXImageView;

// The colour-tool dialog: one tool, chosen by the opener through mnObjTag,
// changes a copy of the picture; OK hands the result back.
class TfrmImageColor : public QDialog {
  Q_OBJECT

public:
  explicit TfrmImageColor(QWidget* Owner);
  ~TfrmImageColor() override;

  // The tool: 54 contrast and light, 55 hue, saturation, value and luminance,
  // 56 RGB, 57 equalisation, 58 spectrum band, 59 gamma, 60 sharpening.
  int mnObjTag = 0;
  int H = 0, S = 0, V = 0, L = 0, R = 0, G = 0, B = 0;
  int mnSharpX = 0;
  // The window size is never offered to the user; this is the one it starts at.
  int mnSharpY = 4;

  void SetBeforeImage(const QImage& Image);
  // The picture as the tool left it.
  QImage AfterImage() const;

  TKXImageView* imgBefore;
  TKXImageView* imgAfter;
  TKXImageView* imgFFT;
  QWidget* Histogram;
  std::array<QSlider*, 4> tb{};
  std::array<QLineEdit*, 4> txt{};
  std::array<QLabel*, 4> lb{};
  QPushButton* btnClear;
  QPushButton* btnReset;
  QWidget* pnEq;
  QCheckBox* cbRed;
  QCheckBox* cbGreen;
  QCheckBox* cbBlue;
  QCheckBox* cbGray;
  QCheckBox* cbEq;
  QLabel* lbEq;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void FormActivate();
  void SliderChange(int Tag);
  // The tool's result from the picture as handed in, with every value set.
  QImage Recomputed() const;
  void ShowAfter(const QImage& Image);
  void RedrawHistogram();
  void ClearSpectrumSelection();
  void ResetSpectrum();

  QImage FBefore;
  QImage FAfter;
  std::unique_ptr<TKXImageSpectrum> FSpectrum;
  bool dochange = false;
};
