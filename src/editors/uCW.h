#pragma once

#include <QDialog>
#include <QFont>

#include <array>

class QCheckBox;
class QFontDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct TKXCustomWordDialogFields;

// The text on a circle: its text, straight at a right angle or around a
// circle, the direction and the font, with a live sample.
class TfrmCW : public QDialog {
  Q_OBJECT

public:
  explicit TfrmCW(QWidget* Parent = nullptr);

  void Load(const TKXCustomWordDialogFields& Fields);
  void Save(TKXCustomWordDialogFields& Fields) const;

  // Whole degrees of the straight text and of the text on the circle.
  int mnStrAngle = 0;
  int mnArcAngle = 0;

  QLineEdit* edText;
  QRadioButton* radLine;
  QRadioButton* radCD;
  // "0°", "90°", "180°", "270°", tags 1 to 4.
  std::array<QRadioButton*, 4> radDg;
  QFrame* Panel2;
  QRadioButton* radCW;
  QRadioButton* radCCW;
  QCheckBox* cbGuide;
  QLabel* imgPr;
  QFontDialog* dlgFont;
  QPushButton* btnFont;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  // The settings of the chosen kind, its angle button and the sample.
  void KindChanged();
  void AngleChosen(int Degrees);
  void PaintSample();

  QFont FFont;
};
