#include "printengine/KXPClipShape.h"

#include "platform/Units.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Shapes come from stock records and design files: a length no device can
// show is held to a range a pixel count can take.
int ShapePixels(long double MM, double Ppi)
{
  constexpr long double LimitPx = 1 << 24;
  const long double LimitMM = PixelsToMM(LimitPx, Ppi);
  return MMToPixels(std::isnan(MM) ? 0 : std::clamp(MM, -LimitMM, LimitMM), Ppi);
}

} // namespace

QRect ClipShapeBox(const TKXPClipInfo& Shape, double Ppi, QPoint Offset)
{
  const QPoint TopLeft(ShapePixels(Shape.X1, Ppi), ShapePixels(Shape.Y1, Ppi));
  const QPoint BottomRight(ShapePixels(Shape.X2, Ppi), ShapePixels(Shape.Y2, Ppi));
  return QRect(TopLeft - Offset, BottomRight - Offset - QPoint(1, 1));
}

QPainterPath ClipShapePath(const TKXPClipInfo& Shape, double Ppi, QPoint Offset)
{
  QPainterPath Path;
  const QRectF Box = ClipShapeBox(Shape, Ppi, Offset);
  switch (Shape.ClipType) {
  case ctEllipse:
    Path.addEllipse(Box);
    break;
  case ctRectangle: {
    // The stock gives corner radii; the corner ellipse is twice as large, rounded to whole pixels.
    const int CornerWidth = ShapePixels(2 * Shape.X3, Ppi);
    const int CornerHeight = ShapePixels(2 * Shape.Y3, Ppi);
    if (CornerWidth <= 0 || CornerHeight <= 0)
      Path.addRect(Box);
    else
      Path.addRoundedRect(Box, CornerWidth / 2.0, CornerHeight / 2.0);
    break;
  }
  case ctNone:
    break;
  }
  return Path;
}

QPainterPath LabelAreaPath(const TKXPClipInfo& Outline, const TKXPClipInfo& Hole, double Ppi, QPoint Offset)
{
  const QPainterPath Area = ClipShapePath(Outline, Ppi, Offset);
  if (Hole.ClipType == ctNone || Area.isEmpty())
    return Area;
  return Area.subtracted(ClipShapePath(Hole, Ppi, Offset));
}

void DrawClipShape(QPainter& Canvas, const TKXPClipInfo& Shape, double Ppi, QPoint Offset)
{
  Canvas.drawPath(ClipShapePath(Shape, Ppi, Offset));
}
