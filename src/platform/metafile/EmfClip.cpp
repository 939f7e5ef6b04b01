#include "platform/metafile/EmfClip.h"

#include "platform/metafile/VisibleArea.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <vector>

namespace {

// The target's longer side spans this many steps of the grid: a step is far
// below what smoothing can show, and the target grown by its own size on
// every side stays within int.
constexpr double GridSteps = double(1 << 27);
// A clip of more rectangles than this is taken as its bounding box, so that
// combining hostile regions stays cheap.
constexpr int MaxClipRects = 4096;
// A clip worked out on scanlines holds a few rectangles for each row it
// spans; past this many it is taken as its bounding box.
constexpr int MaxScanlineRects = 1 << 16;
// A region holds about a rectangle for every few rows an outline's edges
// cross.
constexpr double MaxScanlineEdgeRows = 16.0 * MaxScanlineRects;
// Combining two outlines costs Qt about the square of their pieces, more
// where they overlap themselves: past this many together, they are
// intersected by the painter or combined on scanlines.
constexpr int MaxCombinedElements = 256;
// The painter intersects at most this many large outlines as it draws;
// past them the clip is worked out on scanlines.
constexpr qsizetype MaxIntersected = 8;
// Scanlines are about a device pixel apart, and at least this many
// and at most that many cross the target's longer side.
constexpr double ScanlinesPerDevicePixel = 1;
constexpr int MinScanlines = 256;
constexpr int MaxScanlines = 4096;
// The scanline rasteriser's work for each row an edge crosses, against a
// pixel filled.
constexpr double WorkPerEdgeRow = 4;

// The upright rectangle Area is, if it is one: a closed figure of four
// edges, along the axes in turn and none empty.
std::optional<QRectF> RectangleOf(const QPainterPath& Area)
{
  if (Area.elementCount() != 5 || !Area.elementAt(0).isMoveTo())
    return std::nullopt;
  double Left = Area.elementAt(0).x;
  double Right = Left;
  double Top = Area.elementAt(0).y;
  double Bottom = Top;
  bool FirstAcross = false;
  for (int i = 1; i < 5; ++i) {
    const QPainterPath::Element& From = Area.elementAt(i - 1);
    const QPainterPath::Element& To = Area.elementAt(i);
    const bool Across = From.y == To.y && From.x != To.x;
    const bool Down = From.x == To.x && From.y != To.y;
    if (i == 1)
      FirstAcross = Across;
    const bool AcrossHere = FirstAcross == (i % 2 == 1);
    if (!To.isLineTo() || !(AcrossHere ? Across : Down))
      return std::nullopt;
    Left = qMin(Left, To.x);
    Right = qMax(Right, To.x);
    Top = qMin(Top, To.y);
    Bottom = qMax(Bottom, To.y);
  }
  const QPainterPath::Element& First = Area.elementAt(0);
  const QPainterPath::Element& Last = Area.elementAt(4);
  if (First.x != Last.x || First.y != Last.y)
    return std::nullopt;
  return QRectF(QPointF(Left, Top), QPointF(Right, Bottom));
}

// The part of a closed polygon inside Window, one side at a time: the parts
// outside give way to the side's edge, which winds no point inside, so that
// the polygon fills alike everywhere within the window.
QPolygonF CutToWindow(QPolygonF Polygon, const QRectF& Window)
{
  const auto Inside = [&](QPointF p, int Side) {
    switch (Side) {
    case 0:
      return p.x() >= Window.left();
    case 1:
      return p.x() <= Window.right();
    case 2:
      return p.y() >= Window.top();
    default:
      return p.y() <= Window.bottom();
    }
  };
  const auto Crossing = [&](QPointF a, QPointF b, int Side) {
    const double Edge = Side == 0   ? Window.left()
                        : Side == 1 ? Window.right()
                        : Side == 2 ? Window.top()
                                    : Window.bottom();
    const double t = Side < 2 ? (Edge - a.x()) / (b.x() - a.x()) : (Edge - a.y()) / (b.y() - a.y());
    return a + (b - a) * t;
  };
  for (int Side = 0; Side < 4 && !Polygon.isEmpty(); ++Side) {
    QPolygonF Kept;
    Kept.reserve(Polygon.size() + 4);
    for (qsizetype i = 0; i < Polygon.size(); ++i) {
      const QPointF From = Polygon[(i + Polygon.size() - 1) % Polygon.size()];
      const QPointF To = Polygon[i];
      if (Inside(From, Side) != Inside(To, Side))
        Kept << Crossing(From, To, Side);
      if (Inside(To, Side))
        Kept << To;
    }
    Polygon = Kept;
  }
  return Polygon;
}

QRegion Scaled(const QRegion& Region, int By)
{
  std::vector<QRect> Rects;
  Rects.reserve(std::size_t(Region.rectCount()));
  for (const QRect& Rect : Region)
    Rects.emplace_back(Rect.x() * By, Rect.y() * By, Rect.width() * By, Rect.height() * By);
  QRegion Result;
  Result.setRects(Rects.data(), int(Rects.size()));
  return Result;
}

} // namespace

TEmfClip::TEmfClip(const QRectF& Target, double DevicePerUnit)
    : FTarget(Target), FGridPerUnit(GridSteps / qMax(1e-9, qMax(Target.width(), Target.height())))
{
  const double Side = qMax(Target.width(), Target.height());
  const double Wanted = std::isfinite(Side * DevicePerUnit) ? Side * DevicePerUnit * ScanlinesPerDevicePixel : 0;
  int Scanlines = MinScanlines;
  while (Scanlines < MaxScanlines && Scanlines < Wanted)
    Scanlines *= 2;
  FGridPerScan = int(GridSteps) / Scanlines;
  FRects = QRegion(OnGrid(Target));
  FOutline = QPainterPath();
  FOutline->addRect(Target);
}

// Coordinates far outside the target are held at its size past each side:
// the clip is always narrowed to the target, and a translation further
// than that is not kept.
QRectF TEmfClip::Reach() const
{
  return FTarget.adjusted(-FTarget.width(), -FTarget.height(), FTarget.width(), FTarget.height());
}

QRect TEmfClip::OnGrid(const QRectF& Rect) const
{
  const QRectF Held = Rect.normalized().intersected(Reach());
  if (Held.isEmpty())
    return {};
  const auto Step = [&](double Value, double Origin) { return int(std::llround((Value - Origin) * FGridPerUnit)); };
  return QRect(QPoint(Step(Held.left(), FTarget.left()), Step(Held.top(), FTarget.top())),
               QPoint(Step(Held.right(), FTarget.left()) - 1, Step(Held.bottom(), FTarget.top()) - 1));
}

QTransform TEmfClip::GridToTarget() const
{
  return QTransform(1 / FGridPerUnit, 0, 0, 1 / FGridPerUnit, FTarget.left(), FTarget.top());
}

QPainterPath TEmfClip::Base() const
{
  if (FOutline)
    return *FOutline;
  QPainterPath Rects;
  Rects.addRegion(*FRects);
  return GridToTarget().map(Rects);
}

bool TEmfClip::Combine(const QPainterPath& Area, quint32 Mode, TVisibleArea& Visible)
{
  if (Mode < RgnAnd || Mode > RgnCopy)
    return false;
  const std::optional<QRectF> Rect = RectangleOf(Area);
  if (Mode == RgnCopy) {
    // The painter makes a clip of it as it makes any other: it is charged
    // when it is made there.
    Visible.Charge(Area.elementCount(), QRectF());
    FIntersected.clear();
    FRects.reset();
    if (Rect)
      FRects = QRegion(OnGrid(*Rect));
    FOutline = Area;
    return true;
  }
  // An intersection or a difference with the clip's base is one with the
  // clip: the outlines intersected with it stay as they are.
  const bool KeepsIntersected = Mode == RgnAnd || Mode == RgnDiff;
  if (FRects && Rect && (KeepsIntersected || FIntersected.isEmpty())) {
    CombineRects(*Rect, Mode, Visible);
    // Small outlines are combined as they always were; past that the
    // rectangles are the clip.
    if (FOutline && FOutline->elementCount() + Area.elementCount() <= MaxCombinedElements)
      FOutline = CombinedOutlines(*FOutline, Area, Mode, Visible);
    else
      FOutline.reset();
    return true;
  }
  const QPainterPath Current = Base();
  if ((KeepsIntersected || FIntersected.isEmpty()) &&
      Current.elementCount() + Area.elementCount() <= MaxCombinedElements) {
    FRects.reset();
    FOutline = CombinedOutlines(Current, Area, Mode, Visible);
    return true;
  }
  if (Mode == RgnAnd && FIntersected.size() < MaxIntersected) {
    Visible.Charge(Area.elementCount(), QRectF());
    FIntersected.append(Area);
    return true;
  }
  CombineOnScanlines(Area, Mode, Visible);
  return true;
}

void TEmfClip::CombineRects(const QRectF& Rect, quint32 Mode, TVisibleArea& Visible)
{
  const QRegion Given(OnGrid(Rect));
  Visible.Charge(FRects->rectCount() + 1, QRectF());
  switch (Mode) {
  case RgnAnd:
    FRects = FRects->intersected(Given);
    break;
  case RgnOr:
    FRects = FRects->united(Given);
    break;
  case RgnXor:
    FRects = FRects->xored(Given);
    break;
  case RgnDiff:
    FRects = FRects->subtracted(Given);
    break;
  default:
    FRects = Given;
    break;
  }
  if (FRects->rectCount() > MaxClipRects)
    FRects = QRegion(FRects->boundingRect());
}

// The clip and Area as regions on scanlines, combined there; the result is
// the clip's rectangles, on the grid.
void TEmfClip::CombineOnScanlines(const QPainterPath& Area, quint32 Mode, TVisibleArea& Visible)
{
  const bool KeepsIntersected = Mode == RgnDiff;
  QRegion Current = FRects ? *FRects : Scaled(ScanlinesOf(Base(), Visible), FGridPerScan);
  if (!KeepsIntersected) {
    for (const QPainterPath& Also : FIntersected)
      Current = Current.intersected(Scaled(ScanlinesOf(Also, Visible), FGridPerScan));
    FIntersected.clear();
  }
  const QRegion Given = Scaled(ScanlinesOf(Area, Visible), FGridPerScan);
  Visible.Charge(qint64(Current.rectCount()) + Given.rectCount(), QRectF());
  switch (Mode) {
  case RgnAnd:
    FRects = Current.intersected(Given);
    break;
  case RgnOr:
    FRects = Current.united(Given);
    break;
  case RgnXor:
    FRects = Current.xored(Given);
    break;
  default:
    FRects = Current.subtracted(Given);
    break;
  }
  FOutline.reset();
  if (FRects->rectCount() > MaxScanlineRects)
    FRects = QRegion(FRects->boundingRect());
}

// Outline filled on scanlines within the clip's reach, charged by the rows
// its edges cross there before it is.
QRegion TEmfClip::ScanlinesOf(const QPainterPath& Outline, TVisibleArea& Visible) const
{
  const double ScanPerUnit = FGridPerUnit / FGridPerScan;
  const QTransform ToScanlines =
      QTransform::fromTranslate(-FTarget.left(), -FTarget.top()) * QTransform::fromScale(ScanPerUnit, ScanPerUnit);
  const QRectF Window = ToScanlines.mapRect(Reach());
  const QPolygonF Polygon = CutToWindow(ToScanlines.map(Outline).toFillPolygon(), Window);
  double EdgeRows = 0;
  for (qsizetype i = 0; i < Polygon.size(); ++i)
    EdgeRows += std::abs(Polygon[i].y() - Polygon[(i + 1) % Polygon.size()].y()) + 1;
  // An outline whose edges cross the rows again and again would make a
  // region of as many rectangles: past what the budget or the region can
  // hold, it is taken as its box.
  if (EdgeRows > MaxScanlineEdgeRows ||
      !Visible.Pay(qint64(Outline.elementCount()) + qint64(EdgeRows * WorkPerEdgeRow), QRectF()))
    return QRegion(Polygon.boundingRect().toAlignedRect());
  return QRegion(Polygon.toPolygon(), Outline.fillRule());
}

QPainterPath TEmfClip::CombinedOutlines(const QPainterPath& Current, const QPainterPath& Area, quint32 Mode,
                                        TVisibleArea& Visible)
{
  Visible.Charge(qint64(Current.elementCount()) * Area.elementCount(), QRectF());
  switch (Mode) {
  case RgnAnd:
    return Current.intersected(Area);
  case RgnOr:
    return Current.united(Area);
  case RgnXor:
    return Current.united(Area).subtracted(Current.intersected(Area));
  case RgnDiff:
    return Current.subtracted(Area);
  default:
    return Area;
  }
}

void TEmfClip::Translate(QPointF By)
{
  if (FOutline)
    FOutline->translate(By);
  for (QPainterPath& Also : FIntersected)
    Also.translate(By);
  if (!FRects)
    return;
  const QPoint Steps(int(std::llround(qBound(-GridSteps, By.x() * FGridPerUnit, GridSteps))),
                     int(std::llround(qBound(-GridSteps, By.y() * FGridPerUnit, GridSteps))));
  // Held within the grid's reach of the target, as every rectangle is.
  FRects = FRects->translated(Steps).intersected(OnGrid(Reach()));
}

// A clip of rectangles is given to the painter as a region, which it maps
// rectangle by rectangle; made an outline, each rectangle would cost it a
// figure to fill on every row it spans.
void TEmfClip::Narrow(QPainter& Painter, TVisibleArea& Visible) const
{
  if (FOutline) {
    Visible.ChargeClip(QTransform(), *FOutline);
    Painter.setClipPath(*FOutline, Qt::IntersectClip);
  } else {
    Visible.ChargeClip(QTransform(), QPainterPath());
    Visible.Charge(FRects->rectCount(), QRectF());
    const QTransform Found = Painter.transform();
    Painter.setTransform(GridToTarget() * Found);
    Painter.setClipRegion(*FRects, Qt::IntersectClip);
    Painter.setTransform(Found);
  }
  for (const QPainterPath& Also : FIntersected) {
    Visible.ChargeClip(QTransform(), Also);
    Painter.setClipPath(Also, Qt::IntersectClip);
  }
}

bool TEmfClip::PaysSmoothing(TVisibleArea& Visible) const
{
  QList<QPainterPath> Outlines = FIntersected;
  if (FOutline)
    Outlines.append(*FOutline);
  return Visible.PayClipSmoothing(QTransform(), Outlines);
}
