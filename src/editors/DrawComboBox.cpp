#include "editors/DrawComboBox.h"

#include "document/KXDGraphicTools.h"
#include "platform/Units.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr int ItemHeightPx = 14;
constexpr int SampleWidthPx = 96;
constexpr int ControlHeightPx = 20;

// The grey frame every sample is drawn in.
void DrawFrame(QPainter& Canvas, const QRect& R, const QColor& Back, const QColor& Line)
{
  Canvas.fillRect(R, Back);
  Canvas.setPen(Line);
  Canvas.setBrush(Back);
  Canvas.drawRect(QRect(QPoint(R.left() + 2, R.top() + 1), QPoint(R.right() - 2, R.bottom() - 1)));
}

} // namespace

TKXSampleComboBox::TKXSampleComboBox(QWidget* Parent) : QComboBox(Parent)
{
  setFixedHeight(ControlHeightPx);
  setIconSize(QSize(SampleWidthPx, ItemHeightPx));
  connect(this, &QComboBox::activated, this, [this](int Index) {
    TakeChoice(ValueAt(Index));
    emit Change();
  });
}

void TKXSampleComboBox::SetDrawColor(TColor Value)
{
  if (Value == FDrawColor)
    return;
  FDrawColor = Value;
  RedrawSamples();
}

void TKXSampleComboBox::SetItems(const std::vector<int>& Values)
{
  clear();
  for (int Value : Values)
    addItem(QString(), Value);
  RedrawSamples();
  SelectValue(CurrentValue());
}

bool TKXSampleComboBox::SelectValue(int Value)
{
  const int Index = findData(Value);
  setCurrentIndex(Index);
  return Index >= 0;
}

int TKXSampleComboBox::ValueAt(int Index) const
{
  return itemData(Index).toInt();
}

void TKXSampleComboBox::RedrawSamples()
{
  for (int i = 0; i < count(); ++i) {
    QPixmap Sample(SampleWidthPx, ItemHeightPx);
    Sample.fill(palette().color(QPalette::Base));
    QPainter Canvas(&Sample);
    DrawSample(Canvas, Sample.rect(), ValueAt(i));
    Canvas.end();
    setItemIcon(i, Sample);
  }
}

TFillStyleComboBox::TFillStyleComboBox(QWidget* Parent) : TKXSampleComboBox(Parent)
{
  SetItems({bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross});
}

void TFillStyleComboBox::SetFillStyle(TBrushStyle Value)
{
  if (Value > FMaxFillStyle)
    return;
  FFillStyle = Value;
  SelectValue(Value);
}

void TFillStyleComboBox::SetMaxFillStyle(TBrushStyle Value)
{
  FMaxFillStyle = Value;
  SetItems({bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross});
}

void TFillStyleComboBox::DrawSample(QPainter& Canvas, const QRect& R, int Value) const
{
  const QColor Back = palette().color(QPalette::Base);
  const QColor Draw = TColorToQColor(DrawColor());
  DrawFrame(Canvas, R, Back, Draw);
  const QRect Inner(QPoint(R.left() + 2, R.top() + 1), QPoint(R.right() - 2, R.bottom() - 1));
  const int a = (R.height() - 2) / 3;
  const QRect Band(QPoint(R.left() + 2, R.top() + a + 1), QPoint(R.right() - 2, R.top() + 2 * a + 2));
  if (Value == bsHorizontal || Value == bsCross) {
    Canvas.setBrush(Draw);
    Canvas.drawRect(Band);
  }
  if (Value == bsHorizontal)
    return;
  const TBrushStyle Hatch = Value == bsCross ? bsVertical : static_cast<TBrushStyle>(Value);
  Canvas.setBrush(ToQBrush({QColorToTColor(Draw), Hatch}));
  Canvas.drawRect(Inner);
}

TLineStyleComboBox::TLineStyleComboBox(QWidget* Parent) : TKXSampleComboBox(Parent)
{
  SetMaxLineStyle(FMaxLineStyle);
}

void TLineStyleComboBox::SetLineStyle(TPenStyle Value)
{
  if (Value > FMaxLineStyle)
    return;
  FLineStyle = Value;
  SelectValue(Value);
}

void TLineStyleComboBox::SetMaxLineStyle(TPenStyle Value)
{
  FMaxLineStyle = Value;
  std::vector<int> Styles;
  for (int Style = psSolid; Style <= Value; ++Style)
    Styles.push_back(Style);
  SetItems(Styles);
}

void TLineStyleComboBox::DrawSample(QPainter& Canvas, const QRect& R, int Value) const
{
  DrawFrame(Canvas, R, palette().color(QPalette::Base), Qt::gray);
  TPen Pen;
  Pen.Color = DrawColor();
  Pen.Style = static_cast<TPenStyle>(Value);
  Canvas.setPen(ToQPen(Pen));
  const int y = R.top() + R.height() / 2;
  Canvas.drawLine(R.left() + 5, y, R.right() - 5, y);
}

TLineWidthComboBox::TLineWidthComboBox(QWidget* Parent) : TKXSampleComboBox(Parent)
{
  SetMaxLineWidth(FMaxLineWidth);
}

void TLineWidthComboBox::SetLineWidth(int Value)
{
  FLineWidth = Value;
  SelectValue(Value);
}

void TLineWidthComboBox::SetMaxLineWidth(int Value)
{
  FMaxLineWidth = Value;
  std::vector<int> Widths;
  for (int Width = 1; Width <= Value; ++Width)
    Widths.push_back(Width);
  SetItems(Widths);
}

long double TLineWidthComboBox::LineWidthMM(int PixelsPerInch) const
{
  return FLineWidth / PixelsPerMM(PixelsPerInch);
}

void TLineWidthComboBox::DrawSample(QPainter& Canvas, const QRect& R, int Value) const
{
  DrawFrame(Canvas, R, palette().color(QPalette::Base), Qt::gray);
  const int Middle = R.top() + R.height() / 2;
  Canvas.fillRect(QRect(R.left() + 4, Middle - Value / 2, R.width() - 8, Value), TColorToQColor(DrawColor()));
}

TArrowStyleComboBox::TArrowStyleComboBox(QWidget* Parent) : TKXSampleComboBox(Parent)
{
  RebuildItems();
}

void TArrowStyleComboBox::SetArrowStyle(TArrowStyle Value)
{
  if (!FArrowStyles.Contains(Value))
    return;
  FArrowStyle = Value;
  SelectValue(Value);
}

void TArrowStyleComboBox::SetArrowStyles(TArrowStyles Value)
{
  FArrowStyles = Value;
  RebuildItems();
}

void TArrowStyleComboBox::SetArrowPosition(TArrowPosition Value)
{
  FArrowPosition = Value;
  RebuildItems();
}

void TArrowStyleComboBox::RebuildItems()
{
  std::vector<int> Styles;
  for (int Style = asNone; Style <= asEllipse; ++Style) {
    if (FArrowStyles.Contains(static_cast<TArrowStyle>(Style)))
      Styles.push_back(Style);
  }
  // A style no longer offered gives way to the first one that is.
  if (!FArrowStyles.Contains(FArrowStyle) && !Styles.empty())
    FArrowStyle = static_cast<TArrowStyle>(Styles.front());
  SetItems(Styles);
}

void TArrowStyleComboBox::DrawSample(QPainter& Canvas, const QRect& R, int Value) const
{
  DrawFrame(Canvas, R, palette().color(QPalette::Base), Qt::gray);
  const QColor Draw = TColorToQColor(DrawColor());
  Canvas.setRenderHint(QPainter::Antialiasing);
  Canvas.setPen(Draw);
  Canvas.setBrush(Draw);
  const int y = R.top() + R.height() / 2;
  Canvas.drawLine(R.left() + 7, y, R.right() - 7, y);
  const int x = FArrowPosition == apEnd ? R.right() - 7 : R.left() + 7;
  const int d = FArrowPosition == apEnd ? -1 : 1;
  switch (static_cast<TArrowStyle>(Value)) {
  case asArrow:
    Canvas.drawPolyline(QPolygon({QPoint(x + 10 * d, y - 5), QPoint(x, y), QPoint(x + 10 * d, y + 5)}));
    break;
  case asSolidArrow:
    Canvas.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 10 * d, y + 5), QPoint(x + 10 * d, y - 5)}));
    break;
  case asSolidArrow2:
    Canvas.drawPolygon(
        QPolygon({QPoint(x, y), QPoint(x + 10 * d, y + 5), QPoint(x + 7 * d, y), QPoint(x + 10 * d, y - 5)}));
    break;
  case asDiamond:
    Canvas.drawPolygon(
        QPolygon({QPoint(x, y), QPoint(x + 5 * d, y + 5), QPoint(x + 10 * d, y), QPoint(x + 5 * d, y - 5)}));
    break;
  case asEllipse:
    Canvas.drawEllipse(QRect(QPoint(std::min(x, x + 10 * d), y - 5), QPoint(std::max(x, x + 10 * d), y + 5)));
    break;
  case asNone:
    break;
  }
}
