/*
 * Reads point lists, polygons and region rectangles out of metafile records, and adds arcs,
 * Béziers and mixed figures to a painter path. The record readers check that a list fits before
 * reserving memory for it, and give an empty result rather than a partial one. The path functions
 * append to what the path already holds, so its current point matters to some of them.
 */
#include "platform/metafile/EmfOutlines.h"

#include <cmath>
#include <numbers>

namespace {

// The bounds follow the record's 8 bytes of type and size, so the fields after them start at byte
// 24.
constexpr qint64 BoundsBytes = 16;
constexpr qint64 RegionHeaderBytes = 32;
constexpr quint8 CloseFigure = 0x01;
constexpr quint8 LineTo = 0x02;
constexpr quint8 BezierTo = 0x04;
constexpr quint8 MoveTo = 0x06;

QPointF PointAt(const TEmfRecord& Record, qint64 Offset, bool Short)
{
  if (Short)
    return QPointF(Record.Int16(Offset), Record.Int16(Offset + 2));
  return Record.Point(Offset);
}

QPolygonF PointsAt(const TEmfRecord& Record, qint64 Offset, qint64 Count, bool Short)
{
  const qint64 PointBytes = Short ? 4 : 8;
  if (Count <= 0 || !Record.Has(Offset, Count * PointBytes))
    return {};
  QPolygonF Points;
  Points.reserve(Count);
  for (qint64 i = 0; i < Count; ++i)
    Points << PointAt(Record, Offset + i * PointBytes, Short);
  return Points;
}

// The angle of Point on the ellipse in Box, counter-clockwise from three
// o'clock with y growing down, in degrees.
double AngleOn(const QRectF& Box, QPointF Point)
{
  const QPointF Centre = Box.center();
  const double rx = Box.width() / 2;
  const double ry = Box.height() / 2;
  if (rx <= 0 || ry <= 0)
    return 0;
  // Dividing by the radii gives the ellipse's own angle, which Qt's arcs expect, and the minus
  // sign turns y upwards. In a box 200 by 100, the top right corner gives 1 and 1, so 45 degrees,
  // though the line to it is flatter.
  return std::atan2(-(Point.y() - Centre.y()) / ry, (Point.x() - Centre.x()) / rx) * 180 / std::numbers::pi;
}

} // namespace

QPolygonF EmfPointsOf(const TEmfRecord& Record, qint64 CountOffset, bool Short)
{
  return PointsAt(Record, CountOffset + 4, Record.UInt32(CountOffset), Short);
}

QList<QPolygonF> EmfPolygonsOf(const TEmfRecord& Record, bool Short)
{
  const qint64 Polygons = Record.UInt32(8 + BoundsBytes);
  const qint64 Total = Record.UInt32(8 + BoundsBytes + 4);
  const qint64 CountsOffset = 8 + BoundsBytes + 8;
  if (!Record.Has(CountsOffset, 4 * Polygons))
    return {};
  // The counts start at byte 32. With two polygons of 3 and 4 short points, the points start at 40
  // and the second polygon's at 52.
  qint64 Next = CountsOffset + 4 * Polygons;
  qint64 Used = 0;
  QList<QPolygonF> Result;
  for (qint64 p = 0; p < Polygons; ++p) {
    const qint64 Count = Record.UInt32(CountsOffset + 4 * p);
    Used += Count;
    if (Used > Total)
      return {};
    QPolygonF Points = PointsAt(Record, Next, Count, Short);
    // A polygon with a count of 0 is kept as an empty one; only points that do not fit reject the
    // record.
    if (Points.isEmpty() && Count > 0)
      return {};
    Next += Count * (Short ? 4 : 8);
    Result << Points;
  }
  return Result;
}

QList<QRectF> EmfRegionRectsOf(const TEmfRecord& Record, qint64 Offset, qint64 Size)
{
  const qint64 HeaderBytes = Record.UInt32(Offset);
  const qint64 Count = Record.UInt32(Offset + 8);
  // A size of 80 with a header of 32 leaves room for 3 rectangles, so a count of 4 is refused
  // before anything is reserved.
  if (Size < RegionHeaderBytes || HeaderBytes < RegionHeaderBytes || !Record.Has(Offset, Size) ||
      Count > (Size - HeaderBytes) / 16)
    return {};
  QList<QRectF> Rects;
  Rects.reserve(Count);
  for (qint64 i = 0; i < Count; ++i)
    Rects << Record.Rect(Offset + HeaderBytes + 16 * i);
  return Rects;
}

void AddArc(QPainterPath& Path, TArcKind Kind, const QRectF& Box, QPointF Start, QPointF End, bool Clockwise)
{
  const double From = AngleOn(Box, Start);
  double Sweep = AngleOn(Box, End) - From;
  // Qt sweeps counter-clockwise for positive angles. From 90 to 0 degrees the sweep is -90
  // clockwise and 270 the other way; equal angles give the whole ellipse.
  if (Clockwise) {
    if (Sweep >= 0)
      Sweep -= 360;
  } else if (Sweep <= 0) {
    Sweep += 360;
  }
  if (Kind == TArcKind::akPie) {
    Path.moveTo(Box.center());
  } else {
    // A scratch path finds the arc's start, because arcMoveTo on Path itself would begin a new
    // figure where ArcTo needs a line.
    QPainterPath Begin;
    Begin.arcMoveTo(Box, From);
    if (Kind == TArcKind::akArcTo && Path.elementCount() > 0)
      Path.lineTo(Begin.currentPosition());
    else
      Path.moveTo(Begin.currentPosition());
  }
  Path.arcTo(Box, From, Sweep);
  if (Kind == TArcKind::akPie || Kind == TArcKind::akChord)
    Path.closeSubpath();
}

// Curves take points from First on, so 7 points from 1 give two curves. One or two left over are
// ignored.
void AddBeziers(QPainterPath& Path, const QPolygonF& Points, qsizetype First)
{
  for (qsizetype i = First; i + 2 < Points.size(); i += 3)
    Path.cubicTo(Points[i], Points[i + 1], Points[i + 2]);
}

void AddEmfPolyDraw(QPainterPath& Path, const TEmfRecord& Record, bool Short)
{
  const QPolygonF Points = EmfPointsOf(Record, 8 + BoundsBytes, Short);
  const qint64 TypesOffset = 8 + BoundsBytes + 4 + Points.size() * (Short ? 4 : 8);
  if (Points.isEmpty() || !Record.Has(TypesOffset, Points.size()))
    return;
  for (qsizetype i = 0; i < Points.size(); ++i) {
    quint8 Type = quint8(Record.Bytes[TypesOffset + i]);
    switch (Type & ~CloseFigure) {
    case MoveTo:
      Path.moveTo(Points[i]);
      break;
    case LineTo:
      Path.lineTo(Points[i]);
      break;
    // A curve uses three points at once, and the closing flag is then taken from the last one's
    // type. With fewer than three left, no curve is added.
    case BezierTo:
      if (i + 2 < Points.size()) {
        Path.cubicTo(Points[i], Points[i + 1], Points[i + 2]);
        i += 2;
        Type = quint8(Record.Bytes[TypesOffset + i]);
      }
      break;
    default:
      break;
    }
    if ((Type & CloseFigure) != 0 && (Type & ~CloseFigure) != MoveTo)
      Path.closeSubpath();
  }
}
