#pragma once

#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class TKXColorBox;
class TKXRadioGroup;
struct TKXWordArtDialogFields;

// Word art: its text, straight at an angle or around a circle, the font, and
// a drop shadow with an optional stepped 3D shade.
class TfrmWordArtInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmWordArtInfo(QWidget* Parent = nullptr);

  void Load(const TKXWordArtDialogFields& Fields);
  void Save(TKXWordArtDialogFields& Fields) const;

  // While false, moving a slider leaves its spin box alone.
  bool AssignValue = true;

  QLineEdit* edText;
  QComboBox* cbWordartType;
  QStackedWidget* PageControl1;
  QWidget* tsWordArtLine;
  QWidget* tsWordArtArc;
  QSpinBox* seAngle;
  QSlider* slider1;
  TKXRadioGroup* rgAlignment;
  QSpinBox* seRotateAngle;
  QSlider* slider2;
  QRadioButton* rbCW;
  QRadioButton* rbCCW;
  QCheckBox* cbGuide;
  QCheckBox* cbCenterPosition;
  QFontDialog* dlgFont;
  QPushButton* btnFont;
  QCheckBox* cbShowShadow;
  TKXColorBox* btnColor1;
  QDoubleSpinBox* seShadowAngle;
  QDoubleSpinBox* seShadowDistance;
  QCheckBox* cbShadow3D;
  TKXColorBox* btnColor2;
  QSpinBox* seTotal3DStep;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  void PairAngle(QSpinBox* Box, QSlider* Slider);
  // The shadow's settings follow its check box, the 3D shade's its own.
  void ShadowChanged();
  void Shadow3DChanged();

  QFont FFont;
  QLabel* cxLabel6;
  QLabel* cxLabel7;
  QLabel* cxLabel8;
  QLabel* cxLabel9;
  QLabel* cxLabel10;
};
