#pragma once

#include "document/KXDShapeDialogs.h"
#include "editors/KXShownNumber.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TKXColorBox;

// Colours, direction, precision and frame of a gradient rectangle.
class TfrmGradRectInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmGradRectInfo(QWidget* Parent = nullptr);

  void Load(const TKXGradRectDialogFields& Fields);
  void Save(TKXGradRectDialogFields& Fields) const;

  TKXColorBox* cmbStartColor;
  TKXColorBox* cmbEndColor;
  QComboBox* cbDirection;
  QSpinBox* sePrecision;
  QCheckBox* cbShowFrame;
  TKXColorBox* cmbFrameColor;
  QDoubleSpinBox* seFrameWidth;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  // The frame's colour and width can be set only while the frame is shown.
  void ShowFrameControls();

  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label8;
  TKXShownNumber FFrameWidth;
};
