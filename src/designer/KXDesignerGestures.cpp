/*
 * Turns presses, moves and releases on the design surface into selecting, moving, sizing, rubber
 * bands and newly drawn objects. KXMouseDown sets the anchor _X1, _Y1 and picks the gesture,
 * KXMouseMove refreshes its feedback, and KXMouseUp applies the change and resets the state; the
 * Grab methods follow the same course for handles. FTempList holds the objects of a move or resize
 * from press to release. Feedback figures are toggled, so one is taken away by a second call with
 * equal values.
 */
#include "designer/KXDesignerGestures.h"

#include "designer/KXDGrabHandles.h"
#include "designer/KXDObjectCreation.h"
#include "designer/KXDesigner.h"
#include "document/KXDObjectFactory.h"

#include <algorithm>

namespace {

// Shift constrains the end point for these tools only; other tools ignore it while dragging.
bool IsLineTool(TObjectType ot)
{
  return ot == TObjectType::otLine || ot == TObjectType::otArrow;
}

// The text kinds whose text is typed on the page rather than in a dialog.
bool EditsTextInPlace(TObjectType ot)
{
  return ot == TObjectType::otLabel || ot == TObjectType::otAutoCD || ot == TObjectType::otDF ||
         ot == TObjectType::otVLabel;
}

} // namespace

TKXDesignerGestures::TKXDesignerGestures(TKXDesigner& Designer) : FDesigner(Designer) {}

void TKXDesignerGestures::KXMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  FShiftState = Shift;
  // The flag is used up by one press, so the press after the swallowed one works normally.
  if (isMouseDblClick) {
    isMouseDblClick = false;
    return;
  }
  // A copy run lets events through; a new data picture must wait for it.
  if (FDesigner.DrawObjectType() == TObjectType::otImageData && FDesigner.ImageCopyRun().IsImageDataEx)
    return;
  FDesigner.setFocus();
  // Both corners start at the press point. Equal corners mean that no figure has been put on
  // screen yet, which KXMouseMove, KXMouseUp and CancelGesture rely on.
  _X1 = _X2 = X;
  _Y1 = _Y2 = Y;
  if (Button == Qt::RightButton) {
    FButtonState = TButtonState::bsRight;
    ShowPopupAt(X, Y);
    return;
  }
  if (Button != Qt::LeftButton) {
    FButtonState = TButtonState::bsNone;
    return;
  }
  FButtonState = TButtonState::bsLeft;
  // A drawing tool draws its shape while dragging and makes it on release.
  if (FDesigner.DrawObjectType() != TObjectType::otNone)
    return;
  TKXGraphic* obj = nullptr;
  // A hit through the selected area alone leaves obj null. The selection then stays as it is and
  // is moved as a whole.
  const bool Hit = FDesigner.PtInObject(obj, X, Y) || FDesigner.PtInSelectedArea(X, Y);
  if (!Hit) {
    if (!(Shift & Qt::ControlModifier))
      FDesigner.UnselectAll();
    return;
  }
  if (obj != nullptr) {
    // Shift toggles the object in the selection. Taking out the last entry leaves the selection
    // empty, and the check further down then starts no move.
    if (Shift & Qt::ShiftModifier) {
      if (FDesigner.IsObjectSelected(obj))
        FDesigner.RemoveSelectedEntry(obj);
      else
        FDesigner.AddSelectedObject(obj);
    } else if (!FDesigner.IsObjectSelected(obj)) {
      FDesigner.SelectOnly(obj);
    }
  }
  // With Ctrl the press starts no move even on an object. FMoving stays false, so the drag that
  // follows draws a rubber band, which can therefore begin on top of an object.
  if ((Shift & Qt::ControlModifier) || FDesigner.SelectedObjects().empty())
    return;
  FMoving = true;
  FTempList = FDesigner.AllSelectedObjects();
  for (TKXGraphic* Moved : FTempList)
    Moved->StartMoving(X, Y);
}

void TKXDesignerGestures::ShowPopupAt(int X, int Y)
{
  TKXGraphic* obj = nullptr;
  const bool OnObject = FDesigner.PtInObject(obj, X, Y);
  const bool InSelection = FDesigner.PtInSelectedArea(X, Y);
  const QPoint Screen = FDesigner.viewport()->mapToGlobal(QPoint(X, Y));
  if (OnObject || InSelection) {
    // Outside the selection this branch is reached only through OnObject, so obj is set here.
    // Inside it the selection is kept, and the menu applies to everything selected.
    if (!InSelection)
      FDesigner.SelectOnly(obj);
    if (QMenu* Menu = FDesigner.PopupObject())
      Menu->popup(Screen);
  } else if (QMenu* Menu = FDesigner.PopupDesigner()) {
    Menu->popup(Screen);
  }
}

void TKXDesignerGestures::KXMouseMove(Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  FShiftState = Shift;
  FDesigner.SetMousePosition(X, Y);
  SetDesignerCursor(Shift, X, Y);
  if (FButtonState != TButtonState::bsLeft)
    return;
  // Tells whether an earlier move has put up a figure that must go first. Right after a press it
  // is false; toggling then would add a figure instead of removing one.
  const bool Spanned = _X2 != _X1 || _Y2 != _Y1;
  const TObjectType Tool = FDesigner.DrawObjectType();
  if (Tool == TObjectType::otNone) {
    if (FMoving) {
      for (TKXGraphic* Moved : FTempList)
        Moved->Moving(X, Y);
      return;
    }
    // With an anchor of (10, 10), a move to (30, 20) shows the band 10, 10, 30, 20. The next move
    // to (40, 25) toggles that same band off and then shows 10, 10, 40, 25.
    if (Spanned)
      DrawSel({_X1, _Y1, _X2, _Y2});
    DrawSel({_X1, _Y1, X, Y});
    _X2 = X;
    _Y2 = Y;
    return;
  }
  QPoint End(X, Y);
  if ((Shift & Qt::ShiftModifier) && IsLineTool(Tool))
    End = ConstrainedLineEnd(X, Y);
  if (Spanned)
    DrawObject({_X1, _Y1, _X2, _Y2}, Tool);
  DrawObject({_X1, _Y1, End.x(), End.y()}, Tool);
  // The constrained end is stored, not the mouse position, because the next call must pass the
  // very same corners to take the figure away.
  _X2 = End.x();
  _Y2 = End.y();
}

void TKXDesignerGestures::KXMouseUp(Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  if (FDesigner.DrawObjectType() == TObjectType::otImageData && FDesigner.ImageCopyRun().IsImageDataEx)
    return;
  FShiftState = Shift;
  // Moving objects does not update _X2 and _Y2, so this is true after a move as well. It has a
  // meaning only for a tool or a rubber band.
  const bool Click = _X2 == _X1 && _Y2 == _Y1;
  if (FButtonState == TButtonState::bsLeft && FDesigner.DrawObjectType() != TObjectType::otNone) {
    CreateDrawnObject(Shift, X, Y, Click);
  } else if (FButtonState == TButtonState::bsLeft && FMoving) {
    // Taken before the objects move, so that it keeps where they were.
    std::unique_ptr<TUndoList> Before = FDesigner.Page().Undo().PositionStep(&FTempList);
    for (TKXGraphic* Moved : FTempList)
      Moved->Moved(X, Y);
    FinishGeometryChange(std::move(Before));
  } else if (FButtonState == TButtonState::bsLeft && !Click) {
    DrawSel({_X1, _Y1, _X2, _Y2});
    FDesigner.ObjectSelection({_X1, _Y1, _X2, _Y2}, Shift & Qt::ControlModifier);
  }
  FButtonState = TButtonState::bsNone;
  FMoving = false;
  FSizing = false;
  FTempList.clear();
  _X2 = _X1;
  _Y2 = _Y1;
  // Single draw mode gives up the tool after one release, whether or not an object was made.
  if (FDesigner.SingleDrawMode() && FDesigner.DrawObjectType() != TObjectType::otNone)
    FDesigner.SetDrawObjectType(TObjectType::otNone);
  SetDesignerCursor(Shift, X, Y);
  if (!FDesigner.PropertyEditing())
    FDesigner.setFocus();
}

void TKXDesignerGestures::CreateDrawnObject(Qt::KeyboardModifiers Shift, int X, int Y, bool Click)
{
  const TObjectType Tool = FDesigner.DrawObjectType();
  TRect Rect;
  // A click without a drag makes an object of the tool's default size with its upper left corner
  // at the press. If the size converts to 40 by 20 pixels, a click at (100, 50) gives 100, 50,
  // 140, 70.
  if (Click) {
    const TObjectSize Size = DefaultObjectSize[static_cast<size_t>(Tool)];
    Rect = {_X1, _Y1, _X1 + FDesigner.Unit2Pixel(Size.Width), _Y1 + FDesigner.Unit2Pixel(Size.Height)};
  } else {
    // Takes the tool's figure off the screen, so it must use the corners and the tool of the last
    // drawing call.
    DrawObject({_X1, _Y1, _X2, _Y2}, Tool);
    QPoint End(_X2, _Y2);
    if ((Shift & Qt::ShiftModifier) && IsLineTool(Tool))
      End = ConstrainedLineEnd(X, Y);
    Rect = {_X1, _Y1, End.x(), End.y()};
  }
  TKXGraphic* Made = FDesigner.Creation().AddObject(Tool, Rect);
  if (Made != nullptr && EditsTextInPlace(Tool))
    Made->ShowPropertyEditor(3);
  // A track list whose folder reading was cancelled leaves the selection tool.
  if (Made == nullptr && Tool == TObjectType::otAutoCD)
    FDesigner.SetDrawObjectType(TObjectType::otNone);
}

// Takes ownership of the step that was built before the change. When AddPositionStepIfMoved
// returns false, as the page has no new step, the scroll range and the modified mark are left
// alone.
void TKXDesignerGestures::FinishGeometryChange(std::unique_ptr<TUndoList> Before)
{
  FDesigner.UpdateAllGrabHandles();
  if (FDesigner.Page().Undo().AddPositionStepIfMoved(std::move(Before))) {
    FDesigner.UpdateScrollRange();
    FDesigner.SetModified(true);
  }
}

void TKXDesignerGestures::KXDblClick(int X, int Y, TObjectType)
{
  // Set before the hit test, because the press that follows has to be swallowed on an empty spot
  // too.
  isMouseDblClick = true;
  TKXGraphic* obj = nullptr;
  if (!FDesigner.PtInObject(obj, X, Y))
    return;
  if (EditsTextInPlace(obj->ObjectType()))
    obj->ShowPropertyEditor(3);
  else if (obj->ObjectType() != TObjectType::otNone)
    obj->ShowPropertyEditor(2);
}

void TKXDesignerGestures::SetDesignerCursor(Qt::KeyboardModifiers Shift, int X, int Y)
{
  Qt::CursorShape Shape = Qt::ArrowCursor;
  const TObjectType Tool = FDesigner.DrawObjectType();
  if (Tool == TObjectType::otNone) {
    const auto ByLock = [](const TKXGraphic* Object) {
      return Object->Lock() ? Qt::ForbiddenCursor : Qt::SizeAllCursor;
    };
    const std::vector<TObjectOrGroup>& Selected = FDesigner.SelectedObjects();
    TKXGraphic* obj = nullptr;
    // Matches KXMouseDown, where Ctrl prevents a move: the arrow is shown even over an object.
    if (Shift & Qt::ControlModifier)
      Shape = Qt::ArrowCursor;
    else if (FDesigner.PtInObject(obj, X, Y))
      Shape = ByLock(obj);
    else if (FDesigner.PtInSelectedArea(X, Y) && Selected.size() == 1 && AsObject(Selected.front()) != nullptr)
      Shape = ByLock(AsObject(Selected.front()));
  } else if (Tool != TObjectType::otImageData) {
    Shape = Qt::CrossCursor;
  }
  FDesigner.viewport()->setCursor(Shape);
}

void TKXDesignerGestures::GrabMouseDown(TGrabHandle* Sender, Qt::KeyboardModifiers Shift, int X, int Y)
{
  FShiftState = Shift;
  FSizing = true;
  FTempList = FDesigner.AllSelectedObjects();
  // Grouped objects size in proportion to their outermost group.
  for (TKXGraphic* Sized : FTempList) {
    // The group's rectangle is handed over before StartSizing, so it is in place when the object's
    // resize begins. Objects with group number 0 have none.
    if (Sized->GroupID() != 0)
      if (const TGroupInfo* Group = FDesigner.Groups().GetTopMostGroup(Sized))
        Sized->SetTopMostGroupRect(Group->GetGroupRect());
    Sized->StartSizing(X, Y, Sender->Position());
  }
}

void TKXDesignerGestures::GrabMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
  FShiftState = Shift;
  if (!FSizing)
    return;
  for (TKXGraphic* Sized : FTempList)
    Sized->Sizing(X, Y);
}

void TKXDesignerGestures::GrabMouseUp(Qt::KeyboardModifiers Shift, int X, int Y)
{
  FShiftState = Shift;
  // After CancelGesture has cleared FSizing, the release of the handle ends here and changes
  // nothing.
  if (!FSizing)
    return;
  FSizing = false;
  // The step must be built while the objects still have their old bounds, hence before the loop
  // that calls Sized.
  std::unique_ptr<TUndoList> Before = FDesigner.Page().Undo().PositionStep(&FTempList);
  for (TKXGraphic* Sized : FTempList)
    Sized->Sized(X, Y);
  FTempList.clear();
  FinishGeometryChange(std::move(Before));
}

// Ends whatever is going on without changing the page's objects through Moved or Sized. A move is
// checked first, then a resize; only when neither runs is the selection emptied.
void TKXDesignerGestures::CancelGesture()
{
  if (FMoving) {
    for (TKXGraphic* Moved : FTempList)
      Moved->CancelMoving();
    FMoving = false;
  } else if (FSizing) {
    for (TKXGraphic* Sized : FTempList)
      Sized->CancelSizing();
    FSizing = false;
  } else {
    // A band or a tool's figure being dragged is taken off the screen with the gesture.
    if (FButtonState == TButtonState::bsLeft && (_X2 != _X1 || _Y2 != _Y1)) {
      if (FDesigner.DrawObjectType() == TObjectType::otNone)
        DrawSel({_X1, _Y1, _X2, _Y2});
      else
        DrawObject({_X1, _Y1, _X2, _Y2}, FDesigner.DrawObjectType());
    }
    FDesigner.UnselectAll();
  }
  // With no button noted, later mouse moves draw nothing and the release that is still to come
  // makes no object.
  FButtonState = TButtonState::bsNone;
  FTempList.clear();
  _X2 = _X1;
  _Y2 = _Y1;
}

void TKXDesignerGestures::MoveSelectionBy(int dx, int dy, bool Repeated)
{
  if (FDesigner.SelectedObjects().empty())
    return;
  const std::vector<TKXGraphic*> Nudged = FDesigner.AllSelectedObjects();
  // Recorded ahead of the loop, while the objects are still at their old positions.
  FDesigner.Page().Undo().AddUndoNudge(Nudged, Repeated);
  for (TKXGraphic* Object : Nudged) {
    Object->SetObjectPosition(dx, dy);
    FDesigner.UpdateSelectedObject(Object);
  }
  FDesigner.SetModified(true);
}

void TKXDesignerGestures::SizeSelectionBy(int dx, int dy, bool Repeated)
{
  const std::vector<TKXGraphic*> Sized = FDesigner.AllSelectedObjects();
  FDesigner.Page().Undo().AddUndoNudge(Sized, Repeated);
  for (TKXGraphic* Object : Sized) {
    // The page counts as modified only if at least one object reports that its size changed.
    if (Object->SetObjectSize(dx, dy)) {
      FDesigner.UpdateSelectedObject(Object);
      FDesigner.SetModified(true);
    }
  }
}

// Compares the distances from the anchor: below about a third the line snaps to an axis, otherwise
// to the diagonal. From (0, 0), the point (100, 20) gives (100, 0) and (50, 40) gives (40, 40). At
// the limit, (30, 10) becomes horizontal, while (30, -10) becomes the diagonal (10, -10).
QPoint TKXDesignerGestures::ConstrainedLineEnd(int X, int Y) const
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
  // The diagonal takes its length from the vertical distance, so the end keeps the mouse's Y and
  // only X is adjusted.
  return {X > _X1 ? _X1 + dy : _X1 - dy, Y};
}

void TKXDesignerGestures::DrawObject(const TRect& NewRect, TObjectType ot)
{
  // Lines keep their corners in drawing order, since sorting them would lose the direction. The
  // other figures are normalized, so dragging up or left gives the same rectangle as dragging down
  // or right.
  switch (ot) {
  case TObjectType::otLine:
  case TObjectType::otArrow:
    ToggleTrackingShape({TKXTrackingKind::Line, NewRect, false, 0, 0});
    break;
  case TObjectType::otEllipse:
    ToggleTrackingShape({TKXTrackingKind::Ellipse, NormalizeRect(NewRect), false, 0, 0});
    break;
  case TObjectType::otRoundRect:
    ToggleTrackingShape(
        {TKXTrackingKind::RoundRect, NormalizeRect(NewRect), false, FDesigner.Unit2Pixel(4), FDesigner.Unit2Pixel(4)});
    break;
  default:
    ToggleTrackingShape({TKXTrackingKind::Rectangle, NormalizeRect(NewRect), false, 0, 0});
    break;
  }
}

void TKXDesignerGestures::DrawSel(const TRect& NewRect)
{
  ToggleTrackingShape({TKXTrackingKind::Rectangle, NormalizeRect(NewRect), true, 0, 0});
}

// The list is searched by equality over the whole figure. Kind, bounds and the other values must
// match for a figure to be removed; a slightly different one is added beside it.
void TKXDesignerGestures::ToggleTrackingShape(const TKXTrackingShape& Shape)
{
  const auto Found = std::find(FTrackingShapes.begin(), FTrackingShapes.end(), Shape);
  if (Found != FTrackingShapes.end())
    FTrackingShapes.erase(Found);
  else
    FTrackingShapes.push_back(Shape);
  const TRect B = NormalizeRect(Shape.Bounds);
  // The repainted area is wider than the figure to cover its outline: bounds 10, 10, 20, 20
  // invalidate 9, 9, 22, 22. Normalizing matters for lines, whose corners may be in reverse order.
  FDesigner.InvalidateRect({B.Left - 1, B.Top - 1, B.Right + 2, B.Bottom + 2});
}

void TKXDesignerGestures::ScrollBy(int dx, int dy)
{
  for (TKXTrackingShape& Shape : FTrackingShapes)
    Shape.Bounds = {Shape.Bounds.Left + dx, Shape.Bounds.Top + dy, Shape.Bounds.Right + dx, Shape.Bounds.Bottom + dy};
}

void TKXDesignerGestures::Forget(const TKXGraphic* Object)
{
  // Without this the running move or resize would go on calling an object that has left the page.
  std::erase(FTempList, Object);
}
