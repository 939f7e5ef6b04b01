#pragma once

#include "document/KXDShapeDialogs.h"
#include "editors/KXShownNumber.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TArrowStyleComboBox;
class TFillStyleComboBox;
class TKXColorBox;
class TKXShapePreview;
class TLineStyleComboBox;
class TLineWidthComboBox;

// Fill and line of a rectangle, ellipse or line, with the corner radii of a
// rectangle and the arrow heads of a line. Shape1 holds the brush and pen
// being edited and shows them.
class TfrmShapeInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmShapeInfo(QWidget* Parent = nullptr);

  void SetBrushAndPen(const TBrush& Brush, const TPen& Pen);
  void GetBrushAndPen(TBrush& Brush, TPen& Pen) const;

  void Load(const TKXShapeDialogFields& Fields);
  void Save(TKXShapeDialogFields& Fields) const;

  TKXShapePreview* Shape1;
  QTabWidget* PageControl1;
  QWidget* TabSheetColor;
  QWidget* TabSheetRect;
  QWidget* TabSheetArrow;
  TKXColorBox* cbBrushColor;
  TFillStyleComboBox* cbBrushStyle;
  QCheckBox* cbBrushStyle2;
  TKXColorBox* cbLineColor;
  TLineStyleComboBox* cbLineStyle;
  TLineWidthComboBox* cbLineWidth;
  QDoubleSpinBox* seLineWidth;
  QCheckBox* cbMatchBrushColor;
  QSpinBox* seRoundWidth;
  QSpinBox* seRoundHeight;
  TKXShapePreview* Shape2;
  TArrowStyleComboBox* cbStartArrowStyle;
  TArrowStyleComboBox* cbEndArrowStyle;
  QSpinBox* seStartArrowSize;
  QSpinBox* seEndArrowSize;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  long double PenWidth = 0; // mm
  bool isActivating = false;

private:
  void BuildColorPage();
  void BuildRectPage();
  void BuildArrowPage();
  // Shows only the pages and controls that suit the kind of shape.
  void ShowPagesFor(const TKXShapeDialogFields& Fields);
  void LoadControlsFromShape();

  void BrushColorChanged();
  void BrushStyleChanged();
  void TransparencyChanged(bool Checked);
  void LineColorChanged(TColor Color);
  void LineWidthBoxChanged();
  void LineWidthSpinChanged(double WidthMM);
  // A pen of two pixels or more can only be drawn solid.
  void ApplyWidthRule();
  void MatchBrushColorChanged(bool Checked);
  void ApplyCornerRule();

  int PixelsPerInch() const;

  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* cxLabel1 = nullptr;
  TKXShownNumber FRoundWidth;
  TKXShownNumber FRoundHeight;
  TKXShownNumber FStartArrowSize;
  TKXShownNumber FEndArrowSize;
};
