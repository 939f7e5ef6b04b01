/*
 * Creates objects and places them on the page, keeps the object type chosen for drawing, and shows
 * the tracking shape while the mouse is dragged. A new object passes through its property editor
 * and gets its bounds before the page adopts it, and it then becomes the sole selection.
 */
#include "designer/KXDesigner.h"

#include "document/KXDObjectFactory.h"

std::unique_ptr<TKXGraphic> TKXDesigner::CreateObject(TObjectType ot)
{
  auto Object = NewDesignObject(ot, *this);
  if (Object)
    Object->SetZoom(FZoom);
  return Object;
}

// Returns a pointer the page owns, or null when creation or the editor fails; in that case the
// selection and the modified flag stay as they were.
TKXGraphic* TKXDesigner::AddObject(TObjectType ot, const TRect& rect)
{
  auto Object = CreateObject(ot);
  // An object whose editor was cancelled is never placed.
  if (!Object || !Object->ShowPropertyEditor(1))
    return nullptr;
  Object->FIsSized = ot == TObjectType::otImageData;
  Object->SetObjectBounds(rect);
  TKXGraphic* Added = AdoptObject(std::move(Object));
  UnselectAll();
  AddSelectedObject(Added);
  SetModified(true);
  return Added;
}

// The handler is told only of a real change, and by then the new type is already stored.
void TKXDesigner::SetDrawObjectType(TObjectType Value)
{
  if (Value == FDrawObjectType)
    return;
  FDrawObjectType = Value;
  DoDrawObjectTypeChange();
}

void TKXDesigner::DoDrawObjectTypeChange()
{
  if (AfterDrawObjectTypeChange)
    AfterDrawObjectTypeChange(this, FDrawObjectType);
}

// Snaps a line to horizontal, vertical or 45 degrees. From (0, 0), (30, 5) gives (30, 0) and (20,
// 10) gives (10, 10), since the diagonal keeps Y and fits X to it. At the 3 : 1 limit (30, 10)
// becomes horizontal, but (30, -10) becomes the diagonal (10, -10).
QPoint TKXDesigner::ConstrainedLineEnd(int X, int Y) const
{
  const int dx = std::abs(X - _X1);
  const int dy = std::abs(Y - _Y1);
  // At exactly 3 : 1 the lower-right and upper-left quadrants lean the other way.
  const bool Leaning = (X - _X1) * (Y - _Y1) > 0;
  const bool Horizontal = Leaning ? 3 * dy <= dx : 3 * dy < dx;
  const bool Vertical = Leaning ? dy > 3 * dx : dy >= 3 * dx;
  if (Horizontal)
    return {X, _Y1};
  if (Vertical)
    return {_X1, Y};
  return {X > _X1 ? _X1 + dy : _X1 - dy, Y};
}

void TKXDesigner::DrawObject(const TRect& NewRect, TObjectType ot)
{
  switch (ot) {
  // A line keeps its rectangle as dragged, because normalizing it would lose which corners are the
  // start and the end.
  case TObjectType::otLine:
  case TObjectType::otArrow:
    ToggleTrackingShape({TKXTrackingKind::Line, NewRect, false, 0, 0});
    break;
  case TObjectType::otEllipse:
    ToggleTrackingShape({TKXTrackingKind::Ellipse, NormalizeRect(NewRect), false, 0, 0});
    break;
  case TObjectType::otRoundRect:
    ToggleTrackingShape({TKXTrackingKind::RoundRect, NormalizeRect(NewRect), false, Unit2Pixel(4), Unit2Pixel(4)});
    break;
  default:
    ToggleTrackingShape({TKXTrackingKind::Rectangle, NormalizeRect(NewRect), false, 0, 0});
    break;
  }
}

void TKXDesigner::DrawSel(const TRect& NewRect)
{
  ToggleTrackingShape({TKXTrackingKind::Rectangle, NormalizeRect(NewRect), true, 0, 0});
}
