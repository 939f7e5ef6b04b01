/*
 * Draws lines, arrows, boxes, ellipses, arcs and polygons on a QPainter at a given resolution. A
 * Draw method sets the pen, and the brush where the shape is filled, turns the stored coordinates
 * into pixels with DevicePoint and hands them to the painter. Pen and brush are not put back
 * afterwards, and the arrow builds on that: its heads use the pen its line has set.
 */
#include "printengine/KXPShapeObjects.h"

#include "platform/Rounding.h"

#include <QPainter>

#include <cmath>
#include <numbers>

void TKXPLineObject::DrawLine(QPainter& ACanvas, double Ppi, QPoint Offset) const
{
  ApplyPenWidthRule(ACanvas, Pen, Ppi, PenWidth);
  ACanvas.setBrush(Qt::NoBrush);
  ACanvas.drawLine(DevicePoint(FX, FY, Ppi, Offset), DevicePoint(X2, Y2, Ppi, Offset));
}

void TKXPLineObject::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  DrawLine(ACanvas, Ppi, Offset);
}

std::array<QPoint, 3> TKXPArrowObject::HeadPoints(QPoint Start, QPoint End, int Size, bool StartHead)
{
  // The head is 2 * Size long and Size wide, so a barb is the hypotenuse of Size / 2 and 2 * Size,
  // and leaves the line at atan(1/4). For Size 8 at the end of a line from (0, 0) to (100, 0),
  // theta is pi and the barbs end at (84, -4) and (84, 4).
  const long double side = std::sqrt(Size * Size / 4.0L + (2.0L * Size) * (2.0L * Size));
  const long double halfAngle = std::atan(0.25L);
  const QPoint tip = StartHead ? Start : End;
  const QPoint other = StartHead ? End : Start;
  // The angle of the line seen from the tip; a line of no length opens to the left.
  const long double theta = tip == other ? std::numbers::pi_v<long double>
                                         : std::atan2(static_cast<long double>(other.y() - tip.y()),
                                                      static_cast<long double>(other.x() - tip.x()));
  const QPoint p1(tip.x() + static_cast<int>(Round(side * std::cos(theta + halfAngle))),
                  tip.y() + static_cast<int>(Round(side * std::sin(theta + halfAngle))));
  const QPoint p2(tip.x() + static_cast<int>(Round(side * std::cos(theta - halfAngle))),
                  tip.y() + static_cast<int>(Round(side * std::sin(theta - halfAngle))));
  return {tip, p1, p2};
}

void TKXPArrowObject::DrawHead(QPainter& ACanvas, QPoint Start, QPoint End, bool StartHead, TArrowStyle Style, int Size)
{
  const QPoint tip = StartHead ? Start : End;
  switch (Style) {
  case asArrow: {
    const auto points = HeadPoints(Start, End, Size, StartHead);
    // Barb, tip, barb: the tip must be in the middle, or a stroke would join the barbs.
    ACanvas.drawPolyline(QPolygon({points[1], points[0], points[2]}));
    break;
  }
  case asSolidArrow: {
    const auto points = HeadPoints(Start, End, Size, StartHead);
    ACanvas.drawPolygon(QPolygon({points[0], points[1], points[2]}));
    break;
  }
  case asEllipse: {
    // The ellipse is centred on the line's end, not set back from it like the arrows. The division
    // drops a half: Size 9 reaches 4 pixels to each side.
    const int half = Size / 2;
    ACanvas.drawEllipse(GdiRect(tip - QPoint(half, half), tip + QPoint(half, half)));
    break;
  }
  case asSolidArrow2:
  case asNone:
  case asDiamond:
    break;
  }
}

void TKXPArrowObject::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  DrawLine(ACanvas, Ppi, Offset);
  const QPoint start = DevicePoint(FX, FY, Ppi, Offset);
  const QPoint end = DevicePoint(X2, Y2, Ppi, Offset);
  // DrawLine left the painter without a brush, so the fill for solid heads and ellipses must be
  // set after it.
  ACanvas.setBrush(QBrush(ACanvas.pen().color(), Qt::SolidPattern));
  DrawHead(ACanvas, start, end, true, StartArrowStyle, static_cast<int>(Round(Ppi * StartArrowSize.AsInches())));
  DrawHead(ACanvas, start, end, false, EndArrowStyle, static_cast<int>(Round(Ppi * EndArrowSize.AsInches())));
}

QRect TKXPSimpleShape::PrepareBox(QPainter& ACanvas, double Ppi, QPoint Offset) const
{
  RecordToBrush(ACanvas, Brush);
  ApplyPenWidthRule(ACanvas, Pen, Ppi, PenWidth);
  return GdiRect(DevicePoint(FX, FY, Ppi, Offset), DevicePoint(X2, Y2, Ppi, Offset));
}

void TKXPRectangleShape::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  ACanvas.drawRect(PrepareBox(ACanvas, Ppi, Offset));
}

void TKXPEllipseShape::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  ACanvas.drawEllipse(PrepareBox(ACanvas, Ppi, Offset));
}

void TKXPRoundRectShape::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  const QRect box = PrepareBox(ACanvas, Ppi, Offset);
  const int cornerWidth = static_cast<int>(Round(Ppi * UnitsToInches(X3)));
  const int cornerHeight = static_cast<int>(Round(Ppi * UnitsToInches(Y3)));
  // X3 and Y3 measure the whole corner ellipse while Qt takes radii: a corner 60 pixels wide gets
  // a radius of 30.
  ACanvas.drawRoundedRect(box, cornerWidth / 2.0, cornerHeight / 2.0, Qt::AbsoluteSize);
}

void TKXPGradRectShape::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  const QRect box = PrepareBox(ACanvas, Ppi, Offset);
  // drawRect puts the right and bottom sides of the frame one pixel beyond the box's own width and
  // height, so the fill is widened to reach them.
  GradientFill(ACanvas, box.adjusted(0, 0, 1, 1), StartColor, Precision, Direction, EndColor);
  if (ShowFrame) {
    // PrepareBox set the shape's brush, which would paint over the gradient when the frame is
    // drawn.
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(box);
  }
}

namespace {

// The angle in sixteenths of a degree, counter-clockwise from three o'clock,
// of the ray from the box's centre through Point.
int RadialAngle(const QRect& Box, QPoint Point)
{
  // Taken in floating point, as QRect::center() rounds to whole pixels.
  const QPointF centre = QRectF(Box).center();
  // Dividing by width and height measures the angle as if the box were square, which is how Qt
  // counts angles on an ellipse; an empty side is left unscaled to avoid dividing by zero. In a
  // box 200 by 100, a point 100 right of and 50 above the centre gives 45 degrees, returned as
  // 720.
  const qreal scaleX = Box.width() > 0 ? 1.0 / Box.width() : 1.0;
  const qreal scaleY = Box.height() > 0 ? 1.0 / Box.height() : 1.0;
  const qreal degrees =
      std::atan2(-(Point.y() - centre.y()) * scaleY, (Point.x() - centre.x()) * scaleX) * 180 / std::numbers::pi;
  return static_cast<int>(std::lround(degrees * 16));
}

} // namespace

void TKXPComplexShape::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  RecordToBrush(ACanvas, Brush);
  RecordToPen(ACanvas, Pen);
  const QRect box = GdiRect(DevicePoint(FX, FY, Ppi, Offset), DevicePoint(X2, Y2, Ppi, Offset));
  const int start = RadialAngle(box, DevicePoint(X3, Y3, Ppi, Offset));
  int span = RadialAngle(box, DevicePoint(X4, Y4, Ppi, Offset)) - start;
  // Qt draws a positive span counter-clockwise, so a full turn is added when the end angle is not
  // past the start. From 90 to 0 degrees: 0 - 1440 + 5760 = 4320, or 270 degrees. Equal angles
  // give the whole ellipse.
  if (span <= 0)
    span += 360 * 16;
  // An arc stays open, a chord is closed by a straight line and a pie through the centre.
  if (FShapeID == KXPShapeArc)
    ACanvas.drawArc(box, start, span);
  else if (FShapeID == KXPShapeChord)
    ACanvas.drawChord(box, start, span);
  else
    ACanvas.drawPie(box, start, span);
}

QVector<QPoint> TKXPPolyBaseObject::DevicePoints(double Ppi, QPoint Offset) const
{
  QVector<QPoint> points;
  points.reserve(Points.size());
  // The order is kept, since the edges join neighbouring points.
  for (const QPoint& point : Points)
    points.append(DevicePoint(point.x(), point.y(), Ppi, Offset));
  return points;
}

void TKXPPolygonObject::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  RecordToBrush(ACanvas, Brush);
  RecordToPen(ACanvas, Pen);
  // drawPolygon joins the last point to the first itself, so Points need not repeat it.
  ACanvas.drawPolygon(QPolygon(DevicePoints(Ppi, Offset)));
}

void TKXPPolyLineObject::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  // A polyline is neither closed nor filled, so Brush has no effect here.
  RecordToPen(ACanvas, Pen);
  ACanvas.drawPolyline(QPolygon(DevicePoints(Ppi, Offset)));
}
