#include "platform/metafile/EmfClip.h"

#include "platform/metafile/VisibleArea.h"

#include <QTransform>

#include <cmath>

namespace {

// The target's longer side spans this many steps of the grid: a step is far
// below what smoothing can show, and the target grown by its own size on
// every side stays within int.
constexpr double GridSteps = double(1 << 27);
// A clip of more rectangles than this is taken as its bounding box, so that
// combining hostile regions stays cheap.
constexpr int MaxClipRects = 4096;
// A clip outline of more pieces than this is taken as its bounding box.
constexpr int MaxClipElements = 4096;
// Combining two outlines costs Qt about the square of their pieces, more
// where they overlap themselves: past this many together, the larger is
// taken as its bounding box before they are combined.
constexpr int MaxCombinedElements = 256;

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

QPainterPath BoxOf(const QPainterPath& Outline)
{
  QPainterPath Box;
  Box.addRect(Outline.boundingRect());
  return Box;
}

} // namespace

TEmfClip::TEmfClip(const QRectF& Target)
    : FTarget(Target), FGridPerUnit(GridSteps / qMax(1e-9, qMax(Target.width(), Target.height())))
{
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

bool TEmfClip::Combine(const QPainterPath& Area, quint32 Mode, TVisibleArea& Visible)
{
  if (Mode < RgnAnd || Mode > RgnCopy)
    return false;
  const std::optional<QRectF> Rect = RectangleOf(Area);
  if (FRects && Rect) {
    CombineRects(*Rect, Mode, Visible);
    // Small outlines are combined as they always were; past that the
    // rectangles are the clip.
    if (FOutline && FOutline->elementCount() + Area.elementCount() <= MaxCombinedElements)
      FOutline = CombinedOutlines(*FOutline, Area, Mode, Visible);
    else
      FOutline.reset();
    return true;
  }
  const QPainterPath Current = Outline();
  FRects.reset();
  FOutline = CombinedOutlines(Current, Area, Mode, Visible);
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

QPainterPath TEmfClip::CombinedOutlines(QPainterPath Current, QPainterPath Area, quint32 Mode, TVisibleArea& Visible)
{
  while (Current.elementCount() + Area.elementCount() > MaxCombinedElements) {
    QPainterPath& Larger = Current.elementCount() > Area.elementCount() ? Current : Area;
    Larger = BoxOf(Larger);
  }
  Visible.Charge(qint64(Current.elementCount()) * Area.elementCount(), QRectF());
  QPainterPath Result;
  switch (Mode) {
  case RgnAnd:
    Result = Current.intersected(Area);
    break;
  case RgnOr:
    Result = Current.united(Area);
    break;
  case RgnXor:
    Result = Current.united(Area).subtracted(Current.intersected(Area));
    break;
  case RgnDiff:
    Result = Current.subtracted(Area);
    break;
  default:
    Result = Area;
    break;
  }
  return Result.elementCount() > MaxClipElements ? BoxOf(Result) : Result;
}

void TEmfClip::Translate(QPointF By)
{
  if (FOutline)
    FOutline->translate(By);
  if (!FRects)
    return;
  const QPoint Steps(int(std::llround(qBound(-GridSteps, By.x() * FGridPerUnit, GridSteps))),
                     int(std::llround(qBound(-GridSteps, By.y() * FGridPerUnit, GridSteps))));
  // Held within the grid's reach of the target, as every rectangle is.
  FRects = FRects->translated(Steps).intersected(OnGrid(Reach()));
}

QPainterPath TEmfClip::Outline() const
{
  if (FOutline)
    return *FOutline;
  QPainterPath Rects;
  Rects.addRegion(*FRects);
  return QTransform(1 / FGridPerUnit, 0, 0, 1 / FGridPerUnit, FTarget.left(), FTarget.top()).map(Rects);
}
