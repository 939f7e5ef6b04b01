#include "editors/UShapeInfo.h"

#include "common/KXLanguageResource.h"
#include "editors/DrawComboBox.h"
#include "editors/KXDialogControls.h"
#include "editors/KXShapePreview.h"
#include "platform/KXColorBox.h"
#include "platform/Units.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>

namespace {

// The heads the boxes offer; a line may hold others from older designs.
constexpr TArrowStyles OfferedArrowStyles{asNone, asArrow, asSolidArrow, asEllipse};

// Which pages suit the object: a line has arrow heads, a rectangle corners.
enum class TShapeKind { Rectangle, Ellipse, Line };

TShapeKind KindOf(const TKXShapeDialogFields& Fields)
{
  if (Fields.ArrowsEnabled)
    return TShapeKind::Line;
  return Fields.RoundEnabled ? TShapeKind::Rectangle : TShapeKind::Ellipse;
}

} // namespace

TfrmShapeInfo::TfrmShapeInfo(QWidget* Parent)
    : QDialog(Parent), Shape1(Named(new TKXShapePreview(this), "Shape1")),
      PageControl1(Named(new QTabWidget(this), "PageControl1")),
      TabSheetColor(Named(new QWidget(PageControl1), "TabSheetColor")),
      TabSheetRect(Named(new QWidget(PageControl1), "TabSheetRect")),
      TabSheetArrow(Named(new QWidget(PageControl1), "TabSheetArrow")),
      cbBrushColor(Named(new TKXColorBox(TabSheetColor), "cbBrushColor")),
      cbBrushStyle(Named(new TFillStyleComboBox(TabSheetColor), "cbBrushStyle")),
      cbBrushStyle2(Named(new QCheckBox(LanguageText(87), TabSheetColor), "cbBrushStyle2")),
      cbLineColor(Named(new TKXColorBox(TabSheetColor), "cbLineColor")),
      cbLineStyle(Named(new TLineStyleComboBox(TabSheetColor), "cbLineStyle")),
      cbLineWidth(Named(new TLineWidthComboBox(TabSheetColor), "cbLineWidth")),
      seLineWidth(Named(new QDoubleSpinBox(TabSheetColor), "seLineWidth")),
      cbMatchBrushColor(Named(new QCheckBox(LanguageText(127), TabSheetColor), "cbMatchBrushColor")),
      seRoundWidth(Named(new QSpinBox(TabSheetRect), "seRoundWidth")),
      seRoundHeight(Named(new QSpinBox(TabSheetRect), "seRoundHeight")),
      Shape2(Named(new TKXShapePreview(TabSheetRect), "Shape2")),
      cbStartArrowStyle(Named(new TArrowStyleComboBox(TabSheetArrow), "cbStartArrowStyle")),
      cbEndArrowStyle(Named(new TArrowStyleComboBox(TabSheetArrow), "cbEndArrowStyle")),
      seStartArrowSize(Named(new QSpinBox(TabSheetArrow), "seStartArrowSize")),
      seEndArrowSize(Named(new QSpinBox(TabSheetArrow), "seEndArrowSize")),
      btnOk(Named(new QPushButton(LanguageText(69), this), "btnOk")),
      btnCancel(Named(new QPushButton(LanguageText(70), this), "btnCancel"))
{
  setObjectName(QStringLiteral("frmShapeInfo"));
  BuildColorPage();
  BuildRectPage();
  BuildArrowPage();
  PageControl1->addTab(TabSheetColor, LanguageText(120));
  PageControl1->addTab(TabSheetRect, LanguageText(20));
  PageControl1->addTab(TabSheetArrow, LanguageText(131));

  auto* Grid = new QGridLayout(this);
  Grid->addWidget(PageControl1, 0, 0, 2, 1);
  Grid->addWidget(NewCaptionLabel("cxLabel15", 71, this), 0, 1, Qt::AlignBottom);
  Shape1->setFixedSize(96, 72);
  Grid->addWidget(Shape1, 1, 1, Qt::AlignTop);
  Grid->addWidget(NewOkCancelButtons(this, btnOk, btnCancel), 2, 0, 1, 2);
}

void TfrmShapeInfo::BuildColorPage()
{
  auto* Grid = new QGridLayout(TabSheetColor);
  Label1 = NewCaptionLabel("Label1", 121, TabSheetColor);
  Label3 = NewCaptionLabel("Label3", 61, TabSheetColor);
  cxLabel1 = NewCaptionLabel("cxLabel1", 123, TabSheetColor);
  Grid->addWidget(Label1, 0, 0, 1, 4);
  Grid->addWidget(Label3, 1, 0);
  Grid->addWidget(cbBrushColor, 1, 1, 1, 3);
  Grid->addWidget(cxLabel1, 2, 0);
  Grid->addWidget(cbBrushStyle, 2, 1, 1, 3);
  Grid->addWidget(cbBrushStyle2, 3, 0, 1, 4);
  Grid->addWidget(NewCaptionLabel("cxLabel2", 124, TabSheetColor), 4, 0, 1, 4);
  Grid->addWidget(NewCaptionLabel("cxLabel3", 61, TabSheetColor), 5, 0);
  Grid->addWidget(cbLineColor, 5, 1, 1, 3);
  Grid->addWidget(NewCaptionLabel("cxLabel4", 125, TabSheetColor), 6, 0);
  Grid->addWidget(cbLineStyle, 6, 1, 1, 3);
  Grid->addWidget(NewCaptionLabel("cxLabel5", 126, TabSheetColor), 7, 0);
  Grid->addWidget(cbLineWidth, 7, 1);
  Grid->addWidget(seLineWidth, 7, 2);
  Grid->addWidget(NewCaptionLabel("cxLabel6", 110, TabSheetColor), 7, 3);
  Grid->addWidget(cbMatchBrushColor, 8, 0, 1, 4);
  seLineWidth->setRange(0, 10);
  seLineWidth->setDecimals(2);
  seLineWidth->setSingleStep(0.1);

  connect(cbBrushColor, &TKXColorBox::ColorChosen, this, [this] { BrushColorChanged(); });
  connect(cbBrushStyle, &TKXSampleComboBox::Change, this, [this] { BrushStyleChanged(); });
  connect(cbBrushStyle2, &QCheckBox::toggled, this, &TfrmShapeInfo::TransparencyChanged);
  connect(cbLineColor, &TKXColorBox::ColorChosen, this, &TfrmShapeInfo::LineColorChanged);
  connect(cbLineStyle, &TKXSampleComboBox::Change, this, [this] {
    TPen Pen = Shape1->Pen();
    Pen.Style = cbLineStyle->LineStyle();
    Shape1->SetPen(Pen);
  });
  connect(cbLineWidth, &TKXSampleComboBox::Change, this, [this] { LineWidthBoxChanged(); });
  connect(seLineWidth, &QDoubleSpinBox::valueChanged, this, &TfrmShapeInfo::LineWidthSpinChanged);
  connect(cbMatchBrushColor, &QCheckBox::toggled, this, &TfrmShapeInfo::MatchBrushColorChanged);
}

void TfrmShapeInfo::BuildRectPage()
{
  auto* Grid = new QGridLayout(TabSheetRect);
  Grid->addWidget(NewCaptionLabel("cxLabel7", 128, TabSheetRect), 0, 0, 1, 2);
  Grid->addWidget(NewCaptionLabel("cxLabel8", 130, TabSheetRect), 1, 0);
  Grid->addWidget(seRoundWidth, 1, 1);
  Grid->addWidget(NewCaptionLabel("cxLabel9", 129, TabSheetRect), 2, 0);
  Grid->addWidget(seRoundHeight, 2, 1);
  Grid->addWidget(Shape2, 0, 2, 3, 1);
  Grid->setRowStretch(3, 1);
  Shape2->SetShape(TShapeType::stRoundRect);
  for (QSpinBox* Radius : {seRoundWidth, seRoundHeight}) {
    Radius->setRange(0, 999);
    Radius->setEnabled(false);
    connect(Radius, &QSpinBox::valueChanged, this, [this] { ApplyCornerRule(); });
  }
}

void TfrmShapeInfo::BuildArrowPage()
{
  auto* Grid = new QGridLayout(TabSheetArrow);
  Grid->addWidget(NewCaptionLabel("cxLabel10", 131, TabSheetArrow), 0, 0, 1, 2);
  Grid->addWidget(NewCaptionLabel("cxLabel11", 132, TabSheetArrow), 1, 0);
  Grid->addWidget(cbStartArrowStyle, 1, 1);
  Grid->addWidget(NewCaptionLabel("cxLabel12", 134, TabSheetArrow), 2, 0);
  Grid->addWidget(seStartArrowSize, 2, 1);
  Grid->addWidget(NewCaptionLabel("cxLabel13", 133, TabSheetArrow), 3, 0);
  Grid->addWidget(cbEndArrowStyle, 3, 1);
  Grid->addWidget(NewCaptionLabel("cxLabel14", 135, TabSheetArrow), 4, 0);
  Grid->addWidget(seEndArrowSize, 4, 1);
  Grid->setRowStretch(5, 1);
  cbStartArrowStyle->SetArrowPosition(apStart);
  cbEndArrowStyle->SetArrowPosition(apEnd);
  for (TArrowStyleComboBox* Head : {cbStartArrowStyle, cbEndArrowStyle}) {
    Head->SetArrowStyles(OfferedArrowStyles);
    Head->setEnabled(false);
  }
  for (QSpinBox* Size : {seStartArrowSize, seEndArrowSize}) {
    Size->setRange(0, 999);
    Size->setEnabled(false);
  }
}

void TfrmShapeInfo::SetBrushAndPen(const TBrush& Brush, const TPen& Pen)
{
  Shape1->SetBrush(Brush);
  Shape1->SetPen(Pen);
}

void TfrmShapeInfo::GetBrushAndPen(TBrush& Brush, TPen& Pen) const
{
  Brush = Shape1->Brush();
  Pen = Shape1->Pen();
}

void TfrmShapeInfo::Load(const TKXShapeDialogFields& Fields)
{
  isActivating = true;
  setWindowTitle(Fields.Caption);
  PenWidth = Fields.PenWidth;
  SetBrushAndPen(Fields.Brush, Fields.Pen);
  cbMatchBrushColor->setChecked(Fields.MatchBrushColor);
  if (Fields.RoundEnabled) {
    seRoundWidth->setEnabled(true);
    seRoundHeight->setEnabled(true);
    FRoundWidth = TKXShownNumber(seRoundWidth, Fields.RoundWidth);
    FRoundHeight = TKXShownNumber(seRoundHeight, Fields.RoundHeight);
  }
  if (Fields.ArrowsEnabled) {
    // A stored head the boxes do not offer stays shown and chosen.
    const std::pair<TArrowStyleComboBox*, TArrowStyle> Heads[] = {{cbStartArrowStyle, Fields.StartArrowStyle},
                                                                  {cbEndArrowStyle, Fields.EndArrowStyle}};
    for (const auto& [Box, Style] : Heads) {
      Box->setEnabled(true);
      if (Style <= asEllipse)
        Box->SetArrowStyles(OfferedArrowStyles.With(Style));
      Box->SetArrowStyle(Style);
    }
    seStartArrowSize->setEnabled(true);
    seEndArrowSize->setEnabled(true);
    FStartArrowSize = TKXShownNumber(seStartArrowSize, Fields.StartArrowSize);
    FEndArrowSize = TKXShownNumber(seEndArrowSize, Fields.EndArrowSize);
  }
  ShowPagesFor(Fields);
  LoadControlsFromShape();
  isActivating = false;
}

void TfrmShapeInfo::ShowPagesFor(const TKXShapeDialogFields& Fields)
{
  const TShapeKind Kind = KindOf(Fields);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetRect), Kind == TShapeKind::Rectangle);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetArrow), Kind == TShapeKind::Line);
  // A line has no fill.
  for (QWidget* Fill : std::initializer_list<QWidget*>{Label1, Label3, cxLabel1, cbBrushColor, cbBrushStyle,
                                                       cbBrushStyle2, cbMatchBrushColor})
    Fill->setEnabled(Kind != TShapeKind::Line);
  PageControl1->setCurrentWidget(TabSheetColor);
}

void TfrmShapeInfo::LoadControlsFromShape()
{
  const TBrush& Brush = Shape1->Brush();
  cbBrushColor->SetColorValue(Brush.Color);
  cbBrushStyle->SetFillStyle(Brush.Style);
  cbBrushStyle->SetDrawColor(Brush.Color);
  cbBrushStyle2->setChecked(Brush.Style != bsSolid);
  TPen Pen = Shape1->Pen();
  cbLineColor->SetColorValue(Pen.Color);
  cbLineStyle->SetLineStyle(Pen.Style);
  cbLineStyle->SetDrawColor(Pen.Color);
  cbLineWidth->SetDrawColor(Pen.Color);
  seLineWidth->setValue(static_cast<double>(PenWidth));
  const long double WidthPx = PixelsPerMM(PixelsPerInch()) * PenWidth;
  Pen.Width = std::isfinite(WidthPx) ? static_cast<int>(Round(std::clamp(WidthPx, 0.0L, 1000.0L))) : 1;
  Shape1->SetPen(Pen);
  cbLineWidth->SetLineWidth(Pen.Width);
  ApplyCornerRule();
}

void TfrmShapeInfo::Save(TKXShapeDialogFields& Fields) const
{
  TBrush Brush;
  TPen Pen;
  GetBrushAndPen(Brush, Pen);
  Fields.Brush = Brush;
  // The preview's width is in screen pixels; the width travels in millimetres.
  Pen.Width = Fields.Pen.Width;
  Fields.Pen = Pen;
  Fields.PenWidth = PenWidth;
  Fields.MatchBrushColor = cbMatchBrushColor->isChecked();
  if (Fields.RoundEnabled) {
    Fields.RoundWidth = FRoundWidth.Value(seRoundWidth->value());
    Fields.RoundHeight = FRoundHeight.Value(seRoundHeight->value());
  }
  if (Fields.ArrowsEnabled) {
    Fields.StartArrowStyle = cbStartArrowStyle->ArrowStyle();
    Fields.EndArrowStyle = cbEndArrowStyle->ArrowStyle();
    Fields.StartArrowSize = FStartArrowSize.Value(seStartArrowSize->value());
    Fields.EndArrowSize = FEndArrowSize.Value(seEndArrowSize->value());
  }
}

void TfrmShapeInfo::BrushColorChanged()
{
  if (isActivating)
    return;
  if (cbBrushStyle->FillStyle() == bsClear) {
    cbBrushStyle->SetFillStyle(bsSolid);
    Shape1->SetBrush({Shape1->Brush().Color, bsSolid});
    cbBrushStyle2->setChecked(false);
  }
  const TColor Color = cbBrushColor->ColorValue();
  Shape1->SetBrush({Color, Shape1->Brush().Style});
  cbBrushStyle->SetDrawColor(Color);
  MatchBrushColorChanged(cbMatchBrushColor->isChecked());
}

void TfrmShapeInfo::BrushStyleChanged()
{
  if (isActivating)
    return;
  const TBrushStyle Style = cbBrushStyle->FillStyle();
  Shape1->SetBrush({cbBrushColor->ColorValue(), Style});
  cbBrushStyle2->setChecked(Style != bsSolid);
}

void TfrmShapeInfo::TransparencyChanged(bool Checked)
{
  if (isActivating)
    return;
  const TColor Color = cbBrushColor->ColorValue();
  if (!Checked) {
    cbBrushStyle->SetFillStyle(bsSolid);
    Shape1->SetBrush({Color, bsSolid});
  } else if (cbBrushStyle->FillStyle() == bsSolid || cbBrushStyle->FillStyle() == bsClear) {
    // A hatch stays: its gaps are transparent already.
    cbBrushStyle->SetFillStyle(bsClear);
    Shape1->SetBrush({Color, bsClear});
  }
}

void TfrmShapeInfo::LineColorChanged(TColor Color)
{
  if (isActivating)
    return;
  TPen Pen = Shape1->Pen();
  Pen.Color = Color;
  Shape1->SetPen(Pen);
  cbLineStyle->SetDrawColor(Color);
  cbLineWidth->SetDrawColor(Color);
}

void TfrmShapeInfo::LineWidthBoxChanged()
{
  if (isActivating)
    return;
  const int WidthPx = cbLineWidth->LineWidth();
  {
    const QSignalBlocker Quiet(seLineWidth);
    // Tenths of a millimetre, cut, as the width box measures on this screen.
    seLineWidth->setValue(static_cast<double>(Trunc(WidthPx * (10 * MMPerInch) / PixelsPerInch())) / 10);
  }
  TPen Pen = Shape1->Pen();
  Pen.Width = WidthPx;
  Shape1->SetPen(Pen);
  PenWidth = seLineWidth->value();
  ApplyWidthRule();
}

void TfrmShapeInfo::LineWidthSpinChanged(double WidthMM)
{
  if (isActivating)
    return;
  TPen Pen = Shape1->Pen();
  Pen.Width = static_cast<int>(Round(PixelsPerMM(PixelsPerInch()) * WidthMM));
  Shape1->SetPen(Pen);
  PenWidth = WidthMM;
  ApplyWidthRule();
}

void TfrmShapeInfo::ApplyWidthRule()
{
  const bool Thin = Shape1->Pen().Width < 2;
  if (!Thin) {
    TPen Pen = Shape1->Pen();
    Pen.Style = psSolid;
    Shape1->SetPen(Pen);
    cbLineStyle->SetLineStyle(psSolid);
  }
  cbLineStyle->setEnabled(Thin);
}

void TfrmShapeInfo::MatchBrushColorChanged(bool Checked)
{
  if (isActivating || !Checked)
    return;
  const TColor Color = cbBrushColor->ColorValue();
  cbLineColor->SetColorValue(Color);
  LineColorChanged(Color);
}

void TfrmShapeInfo::ApplyCornerRule()
{
  const bool Rounded = seRoundWidth->value() > 0 && seRoundHeight->value() > 0;
  Shape1->SetShape(Rounded ? TShapeType::stRoundRect : TShapeType::stRectangle);
}

int TfrmShapeInfo::PixelsPerInch() const
{
  return logicalDpiY();
}
