#include "printengine/KXPObjects.h"

#include "printengine/KXPClipShape.h"

#include "platform/Units.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

long double UnitsToInches(long double Value)
{
  return HundredthsToInches(Value);
}

long double UnitsToMillimeters(long double Value)
{
  return HundredthsToMM(Value);
}

long double UnitsToCentimeters(long double Value)
{
  return Value / 100 / 10;
}

int UnitsToScreenPixels(long double Value)
{
  return HundredthsToPixels(Value, ScreenPixelsPerInch());
}

int MMToDevicePixels(double Ppi, long double Millimeters)
{
  return MMToPixels(Millimeters, Ppi);
}

int UnitsToDevice(int Units, double Ppi)
{
  return HundredthsToPixels(Units, Ppi);
}

QPoint DevicePoint(int X, int Y, double Ppi, QPoint Offset)
{
  return QPoint(UnitsToDevice(X, Ppi) - Offset.x(), UnitsToDevice(Y, Ppi) - Offset.y());
}

int MulDiv(int A, int B, int C)
{
  if (C == 0)
    return -1;
  const int64_t product = static_cast<int64_t>(A) * B;
  const int64_t half = (C < 0 ? -C : C) / 2;
  const bool negative = (product < 0) != (C < 0);
  const int64_t magnitude = ((product < 0 ? -product : product) + half) / (C < 0 ? -C : C);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

Qt::BrushStyle ToQtBrushStyle(TBrushStyle Style)
{
  // A forward diagonal falls from left to right, as Qt's FDiagPattern does.
  static constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                              Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                              Qt::CrossPattern, Qt::DiagCrossPattern};
  return styles[std::min<int>(Style, bsDiagCross)];
}

Qt::PenStyle ToQtPenStyle(TPenStyle Style)
{
  static constexpr Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                            Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                            Qt::SolidLine,   Qt::SolidLine,      Qt::DotLine};
  return styles[std::min<int>(Style, psAlternate)];
}

void RecordToBrush(QPainter& Canvas, const TKXPBrush& Brush)
{
  Canvas.setBrush(QBrush(TColorToQColor(Brush.Color), ToQtBrushStyle(Brush.Style)));
}

void RecordToPen(QPainter& Canvas, const TKXPPen& Pen)
{
  QPen pen(TColorToQColor(Pen.Color));
  pen.setStyle(ToQtPenStyle(Pen.Style));
  pen.setWidth(Pen.Width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  Canvas.setPen(pen);
}

void ApplyPenWidthRule(QPainter& Canvas, const TKXPPen& Pen, double Ppi, long double PenWidthMM)
{
  RecordToPen(Canvas, Pen);
  QPen pen = Canvas.pen();
  if (Pen.Style != psSolid)
    pen.setWidth(1);
  else
    pen.setWidth(std::max(1, MMToPixels(PenWidthMM, Ppi)));
  Canvas.setPen(pen);
}

QRect GdiRect(QPoint TopLeft, QPoint BottomRight)
{
  return QRect(TopLeft.x(), TopLeft.y(), BottomRight.x() - TopLeft.x() - 1, BottomRight.y() - TopLeft.y() - 1);
}

namespace {

struct TRgb {
  int Red, Green, Blue;
};

TRgb SplitRgb(TColor Color)
{
  const TColor rgb = ColorToRGB(Color);
  return TRgb{rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
}

TColor JoinRgb(int Red, int Green, int Blue)
{
  return static_cast<TColor>((Red & 0xFF) | ((Green & 0xFF) << 8) | ((Blue & 0xFF) << 16));
}

} // namespace

TColor BlendColor(TColor Color1, TColor Color2, int Denominator, int Number)
{
  if (Denominator <= 1 || Number <= 1)
    return Color1;
  if (Number >= Denominator)
    return Color2;
  const TRgb c1 = SplitRgb(Color1);
  const TRgb c2 = SplitRgb(Color2);
  return JoinRgb(c1.Red + MulDiv(Number, c2.Red - c1.Red, Denominator),
                 c1.Green + MulDiv(Number, c2.Green - c1.Green, Denominator),
                 c1.Blue + MulDiv(Number, c2.Blue - c1.Blue, Denominator));
}

void GradientFill(QPainter& Canvas, const QRect& Rect, TColor StartColor, int Bands, TGradDirection Direction,
                  TColor EndColor)
{
  const int width = Rect.width();
  const int height = Rect.height();
  if (width <= 0 || height <= 0)
    return;
  if (Bands <= 1) {
    Canvas.fillRect(Rect, TColorToQColor(StartColor));
    return;
  }
  const bool reversed = Direction == gdRightToLeft || Direction == gdBottomToTop;
  const TRgb base = SplitRgb(reversed ? EndColor : StartColor);
  const TRgb target = SplitRgb(reversed ? StartColor : EndColor);
  const bool across = Direction == gdLeftToRight || Direction == gdRightToLeft;
  const int extent = across ? width : height;
  Bands = std::min(Bands, extent);
  if (Bands <= 1)
    Bands = 2;
  for (int i = 0; i < Bands; ++i) {
    const int from = static_cast<int>(static_cast<int64_t>(extent) * i / Bands);
    const int to = static_cast<int>(static_cast<int64_t>(extent) * (i + 1) / Bands);
    const QColor color(base.Red + MulDiv(i, target.Red - base.Red, Bands - 1),
                       base.Green + MulDiv(i, target.Green - base.Green, Bands - 1),
                       base.Blue + MulDiv(i, target.Blue - base.Blue, Bands - 1));
    const QRect band = across ? QRect(Rect.left() + from, Rect.top(), to - from, height)
                              : QRect(Rect.left(), Rect.top() + from, width, to - from);
    Canvas.fillRect(band, color);
  }
}

namespace {

bool PageCoversDevice(const QPainter& Canvas, const QRect& PageRect)
{
  const QPaintDevice* device = Canvas.device();
  return device != nullptr && Canvas.combinedTransform().isIdentity() &&
         PageRect.contains(QRect(0, 0, device->width(), device->height()));
}

} // namespace

void ApplyClipRegion(QPainter& Canvas, double Ppi, const TKXPBaseObject& Object, bool UseOuter, bool UseInner,
                     QPoint Offset, const QRect& PageRect)
{
  if (Object.OuterClip.ClipType == ctNone) {
    Canvas.setClipping(false);
    return;
  }
  const bool cutsInside = UseInner && Object.InnerClip.ClipType != ctNone;
  if (!UseOuter && !cutsInside && PageCoversDevice(Canvas, PageRect)) {
    // The page's edges are the device's: the clip would cut nothing, and
    // leaving it off keeps paper's drawing commands from repeating it.
    Canvas.setClipping(false);
    return;
  }
  QPainterPath region;
  if (UseOuter)
    region = ClipShapePath(Object.OuterClip, Ppi, Offset);
  else
    region.addRect(PageRect);
  if (cutsInside)
    region = region.subtracted(ClipShapePath(Object.InnerClip, Ppi, Offset));
  Canvas.setClipPath(region);
}

void ClipToItsLabel(QPainter& Canvas, double Ppi, const TKXPBaseObject& Object, const TKXPClipping& Clipping,
                    QPoint Offset, const QRect& PageRect)
{
  const TKXPLabelKeeping Keeping = Object.LabelKeeping();
  const bool Outer = (Clipping.Enabled && Clipping.Outer) || Keeping != TKXPLabelKeeping::Free;
  const bool Inner = (Clipping.Enabled && Clipping.Inner) || Keeping == TKXPLabelKeeping::OutlineAndHole;
  if (Clipping.Enabled || Outer || Inner)
    ApplyClipRegion(Canvas, Ppi, Object, Outer, Inner, Offset, PageRect);
  else
    Canvas.setClipping(false);
}
