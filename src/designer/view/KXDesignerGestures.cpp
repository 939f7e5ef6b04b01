/*
 * Turns mouse input and step commands into selecting, moving, drawing and resizing objects. A
 * press records the start point and picks the gesture, moves redraw a temporary outline, and the
 * release removes it and hands the result to the page's edits or to object creation. Grab handles
 * run their own press, move and release sequence. Outlines are toggled: drawing the same figure a
 * second time takes it off, so the last drawn position must be kept until then. The object lists
 * hold plain pointers, which Forget and ForgetAll drop.
 */
#include "designer/view/KXDesignerGestures.h"

#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDObjectFactory.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cstdlib>

namespace {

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

// Handles count row by row: 1 to 3 along the top, 4 left and 5 right, 6 to 8 along the bottom.
bool IsCornerHandle(int Handle)
{
  return Handle == 1 || Handle == 3 || Handle == 6 || Handle == 8;
}

// The share of a grouped object's edge that follows the group's moving edge;
// a group with no extent on that axis moves the object's edge as if it were
// alone.
long double GroupShare(int Distance, int Extent, long double Alone)
{
  return Extent == 0 ? Alone : static_cast<long double>(Distance) / Extent;
}

// Shift on a corner: the mouse taken to the diagonal through Start on the
// side of its shorter travel.
QPoint DiagonalPoint(QPoint Start, QPoint P)
{
  // From (0, 0), a mouse at (30, 10) becomes (10, 10) and one at (-10, 30) becomes (-10, 10).
  const int dx = std::abs(P.x() - Start.x());
  const int dy = std::abs(P.y() - Start.y());
  if (dy > dx)
    return {P.x(), P.y() < Start.y() ? Start.y() - dx : Start.y() + dx};
  return {P.x() < Start.x() ? Start.x() - dy : Start.x() + dy, P.y()};
}

} // namespace

TKXDesignerGestures::TKXDesignerGestures(TKXDesigner& Designer) : FDesigner(Designer) {}

void TKXDesignerGestures::KXMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  FShiftState = Shift;
  // Set by KXDblClick, whether or not it hit an object, and used up here, so the next press starts
  // no gesture.
  if (isMouseDblClick) {
    isMouseDblClick = false;
    return;
  }
  // A copy run lets events through; a new data picture must wait for it.
  if (FDesigner.DrawObjectType() == TObjectType::otImageData && FDesigner.ImageCopyRun().IsImageDataEx)
    return;
  FDesigner.setFocus();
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
  // obj may still be null after a hit, when the press falls inside the selected area but on no
  // object; the selection is then dragged as it is.
  const bool Hit = FDesigner.PtInObject(obj, X, Y) || FDesigner.PtInSelectedArea(X, Y);
  if (!Hit) {
    if (!(Shift & Qt::ControlModifier))
      FDesigner.UnselectAll();
    return;
  }
  if (obj != nullptr) {
    if (Shift & Qt::ShiftModifier) {
      if (FDesigner.IsObjectSelected(obj))
        FDesigner.RemoveSelectedEntry(obj);
      else
        FDesigner.AddSelectedObject(obj);
    } else if (!FDesigner.IsObjectSelected(obj)) {
      FDesigner.SelectOnly(obj);
    }
  }
  // With Control held no move starts, so a drag that begins on an object draws a selection band
  // instead. Shift may also have just removed the last selected object, which leaves nothing to
  // move.
  if ((Shift & Qt::ControlModifier) || FDesigner.SelectedObjects().empty())
    return;
  StartMove(X, Y);
}

// The moved objects are a snapshot taken at the press, so later selection changes do not alter the
// gesture.
void TKXDesignerGestures::StartMove(int X, int Y)
{
  FMoving = true;
  FMovedObjects = FDesigner.AllSelectedObjects();
  FMoveStart = FMoveLast = QPoint(X, Y);
  FMoveShown = false;
}

// Outlines appear from the second move on. After a press at (10, 10), a move to (12, 10) draws
// nothing, the next to (15, 10) draws at offset 5, and the one after that removes this outline by
// way of FMoveLast. FMoveLast must therefore be updated last.
void TKXDesignerGestures::MoveTo(int X, int Y)
{
  if (FMoveLast != FMoveStart || FMoveShown) {
    HideMoveOutlines();
    FMoveShown = true;
    ToggleMoveOutlines(QPoint(X, Y) - FMoveStart);
  }
  FMoveLast = QPoint(X, Y);
}

void TKXDesignerGestures::ToggleMoveOutlines(QPoint Offset)
{
  for (TKXGraphic* Moved : FMovedObjects) {
    if (Moved->Lock())
      continue;
    const TRect B = Moved->BoundsRect();
    Moved->DrawObject({B.Left + Offset.x(), B.Top + Offset.y(), B.Right + Offset.x(), B.Bottom + Offset.y()});
  }
}

void TKXDesignerGestures::HideMoveOutlines()
{
  if (FMoveShown)
    ToggleMoveOutlines(FMoveLast - FMoveStart);
  FMoveShown = false;
}

void TKXDesignerGestures::FinishMove(int X, int Y)
{
  HideMoveOutlines();
  // The mouse moved whole pixels of the view, and the objects land on them;
  // a click that moved nothing leaves them where they are, off the grid too.
  const TKXPixelGrid Grid = FDesigner.Page().PixelGrid();
  const QPoint Offset = QPoint(X, Y) - FMoveStart;
  const bool Moved = !Offset.isNull() && FDesigner.Page().Edits().MoveObjects(FMovedObjects, Grid.LengthMM(Offset.x()),
                                                                              Grid.LengthMM(Offset.y()), &Grid);
  FDesigner.UpdateAllGrabHandles();
  if (Moved)
    FDesigner.UpdateScrollRange();
}

// A right click inside the selection keeps it, so the menu can serve several objects; one on an
// object outside it first selects that object alone.
void TKXDesignerGestures::ShowPopupAt(int X, int Y)
{
  TKXGraphic* obj = nullptr;
  const bool OnObject = FDesigner.PtInObject(obj, X, Y);
  const bool InSelection = FDesigner.PtInSelectedArea(X, Y);
  const QPoint Screen = FDesigner.viewport()->mapToGlobal(QPoint(X, Y));
  if (OnObject || InSelection) {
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
  // Tells whether an earlier move left a figure on the screen that must be toggled off before the
  // new one is drawn; _X2 and _Y2 hold the end it was drawn to.
  const bool Spanned = _X2 != _X1 || _Y2 != _Y1;
  const TObjectType Tool = FDesigner.DrawObjectType();
  if (Tool == TObjectType::otNone) {
    if (FMoving) {
      MoveTo(X, Y);
      return;
    }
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
  // The constrained end is stored, not the mouse position, because the next move or the release
  // removes the line by drawing it again to exactly this point.
  _X2 = End.x();
  _Y2 = End.y();
}

void TKXDesignerGestures::KXMouseUp(Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  if (FDesigner.DrawObjectType() == TObjectType::otImageData && FDesigner.ImageCopyRun().IsImageDataEx)
    return;
  FShiftState = Shift;
  // A move of objects leaves _X2 and _Y2 at the press point, so Click is true even after a drag.
  // That is why FMoving is tested before Click below.
  const bool Click = _X2 == _X1 && _Y2 == _Y1;
  if (FButtonState == TButtonState::bsLeft && FDesigner.DrawObjectType() != TObjectType::otNone) {
    CreateDrawnObject(Shift, X, Y, Click);
  } else if (FButtonState == TButtonState::bsLeft && FMoving) {
    FinishMove(X, Y);
  } else if (FButtonState == TButtonState::bsLeft && !Click) {
    DrawSel({_X1, _Y1, _X2, _Y2});
    FDesigner.ObjectSelection({_X1, _Y1, _X2, _Y2}, Shift & Qt::ControlModifier);
  }
  FButtonState = TButtonState::bsNone;
  FMoving = false;
  FSizing = false;
  FMovedObjects.clear();
  _X2 = _X1;
  _Y2 = _Y1;
  if (FDesigner.SingleDrawMode() && FDesigner.DrawObjectType() != TObjectType::otNone)
    FDesigner.SetDrawObjectType(TObjectType::otNone);
  SetDesignerCursor(Shift, X, Y);
  // A new text object may have just opened its editor, and taking the focus would pull typing away
  // from it.
  if (!FDesigner.PropertyEditing())
    FDesigner.setFocus();
}

// A click makes an object of the tool's default size with its corner at the click; a drag uses the
// dragged figure after toggling it off. Rect is not normalized: a drag from (50, 50) to (10, 20)
// reaches AddObject with Right smaller than Left, which preserves a line's direction.
void TKXDesignerGestures::CreateDrawnObject(Qt::KeyboardModifiers Shift, int X, int Y, bool Click)
{
  const TObjectType Tool = FDesigner.DrawObjectType();
  TRect Rect;
  if (Click) {
    // The table is indexed by the enumerator's value, so its entries must keep the order of
    // TObjectType.
    const TObjectSize Size = DefaultObjectSize[static_cast<size_t>(Tool)];
    Rect = {_X1, _Y1, _X1 + FDesigner.Unit2Pixel(Size.Width), _Y1 + FDesigner.Unit2Pixel(Size.Height)};
  } else {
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

void TKXDesignerGestures::KXDblClick(int X, int Y, TObjectType)
{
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

// Tracks take the objects' boxes as they are at the press. Each move works out its offsets from
// these start boxes, so rounding does not build up. Objects for which SizingTrackOf gives nothing,
// such as locked ones, stay out while the rest are resized.
void TKXDesignerGestures::GrabMouseDown(TGrabHandle* Sender, Qt::KeyboardModifiers Shift, int X, int Y)
{
  FShiftState = Shift;
  FSizing = true;
  FHandle = Sender->Position();
  FSizeStart = FSizeLast = QPoint(X, Y);
  FSizingTracks.clear();
  for (TKXGraphic* Sized : FDesigner.AllSelectedObjects())
    if (std::optional<TSizingTrack> Track = SizingTrackOf(Sized, FHandle))
      FSizingTracks.push_back(*Track);
}

// Works out which part of the handle's travel each edge follows. Group shares are computed first
// as if a left or top handle were dragged. With a group from 0 to 200 and an object from 50 to
// 100, the left edge gets 150 / 200 = 0.75 and the right 100 / 200 = 0.5. For a right-hand handle
// these turn into 0.25 and 0.5, so dragging by 40 shifts the edges by 10 and 20.
std::optional<TKXDesignerGestures::TSizingTrack> TKXDesignerGestures::SizingTrackOf(TKXGraphic* Object,
                                                                                    int Handle) const
{
  TSizingTrack Track;
  Track.Object = Object;
  Track.Rule = Object->SizingRule();
  Track.Bounds = Object->BoundsRect();
  Track.Handles = TRect::FromQRect(Object->GetGrabHandlesRect());
  const bool KeepsShape = Track.Rule == TKXSizingRule::KeepsRatio || Track.Rule == TKXSizingRule::Square;
  // A ratio-keeping object of zero width is refused because RuledPoint divides by that width; a
  // square one is checked there instead. Both kinds respond to corner handles only.
  if (Object->Lock() || Track.Rule == TKXSizingRule::Fixed || (KeepsShape && !IsCornerHandle(Handle)) ||
      (Track.Rule == TKXSizingRule::KeepsRatio && Track.Bounds.Width() == 0))
    return std::nullopt;
  // Grouped objects size in proportion to their outermost group.
  const TGroupInfo* Group = Object->GroupID() != 0 ? FDesigner.Groups().GetTopMostGroup(Object) : nullptr;
  if (Group != nullptr) {
    const TRect G = Group->GetGroupRect();
    const TRect& H = Track.Handles;
    Track.ShareLeft = GroupShare(G.Right - H.Left, G.Width(), 1);
    Track.ShareTop = GroupShare(G.Bottom - H.Top, G.Height(), 1);
    Track.ShareRight = GroupShare(G.Right - H.Right, G.Width(), 0);
    Track.ShareBottom = GroupShare(G.Bottom - H.Bottom, G.Height(), 0);
  }
  // Right-hand handles leave the group's left edge still, so each horizontal share becomes its
  // complement.
  if (Handle == 3 || Handle == 5 || Handle == 8) {
    Track.ShareLeft = 1 - Track.ShareLeft;
    Track.ShareRight = 1 - Track.ShareRight;
  }
  if (Handle == 6 || Handle == 7 || Handle == 8) {
    Track.ShareTop = 1 - Track.ShareTop;
    Track.ShareBottom = 1 - Track.ShareBottom;
  }
  return Track;
}

QPoint TKXDesignerGestures::RuledPoint(const TSizingTrack& Track, QPoint P) const
{
  if (!IsCornerHandle(FHandle))
    return P;
  const QPoint S = FSizeStart;
  const bool Shift = FShiftState & Qt::ShiftModifier;
  const int Width = Track.Bounds.Width();
  const int Height = Track.Bounds.Height();
  // The top left and bottom right corners run along the box's diagonal, the
  // others across it.
  const int Along = FHandle == 1 || FHandle == 8 ? 1 : -1;
  switch (Track.Rule) {
  // The height follows the horizontal travel. For a 200 by 100 box, 50 pixels to the right is 0.25
  // of the width and gives 25 pixels of height: down at handle 8, up at handle 3.
  case TKXSizingRule::KeepsRatio: {
    const long double Travel = static_cast<long double>(P.x() - S.x()) / Width;
    P.setY(S.y() + Along * static_cast<int>(Trunc(Travel * Height)));
    return Shift ? DiagonalPoint(S, P) : P;
  }
  case TKXSizingRule::Square: {
    if (Width == 0)
      return P;
    const long double Travel = static_cast<long double>(P.x() - S.x()) / Width;
    return {S.x() + static_cast<int>(Trunc(Travel * Width)), S.y() + Along * static_cast<int>(Trunc(Travel * Height))};
  }
  // Shift keeps the longer travel, so (30, 10) from the start becomes (30, 0); equal travels keep
  // the horizontal one.
  case TKXSizingRule::AlongAxis:
    if (!Shift)
      return P;
    return std::abs(P.x() - S.x()) < std::abs(P.y() - S.y()) ? QPoint(S.x(), P.y()) : QPoint(P.x(), S.y());
  case TKXSizingRule::Free:
  case TKXSizingRule::Fixed:
    break;
  }
  return Shift ? DiagonalPoint(S, P) : P;
}

// Gives the change of each edge, not a box. Side handles move one axis: 2 and 7 vertical, 4 and 5
// horizontal.
TRect TKXDesignerGestures::SizingOffsets(const TSizingTrack& Track, QPoint P) const
{
  const QPoint Travel = RuledPoint(Track, P) - FSizeStart;
  const bool Horizontal = FHandle != 2 && FHandle != 7;
  const bool Vertical = FHandle != 4 && FHandle != 5;
  const int dx = Horizontal ? Travel.x() : 0;
  const int dy = Vertical ? Travel.y() : 0;
  const auto Share = [](int Distance, long double Part) { return static_cast<int>(Round(Distance * Part)); };
  return {Share(dx, Track.ShareLeft), Share(dy, Track.ShareTop), Share(dx, Track.ShareRight),
          Share(dy, Track.ShareBottom)};
}

void TKXDesignerGestures::ShowSizingOutlines(QPoint P)
{
  for (TSizingTrack& Track : FSizingTracks) {
    const TRect o = SizingOffsets(Track, P);
    const TRect& B = Track.Bounds;
    // Shown keeps the exact box drawn, because hiding must repeat it even if Shift or the mouse
    // has changed since.
    Track.Shown = TRect{B.Left + o.Left, B.Top + o.Top, B.Right + o.Right, B.Bottom + o.Bottom};
    Track.Object->DrawObject(*Track.Shown);
  }
}

void TKXDesignerGestures::HideSizingOutlines()
{
  for (TSizingTrack& Track : FSizingTracks) {
    if (Track.Shown)
      Track.Object->DrawObject(*Track.Shown);
    Track.Shown.reset();
  }
}

void TKXDesignerGestures::GrabMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
  // RuledPoint reads Shift from this field, so pressing or releasing the key during the drag
  // counts from the next event.
  FShiftState = Shift;
  if (!FSizing)
    return;
  // As for a move, the outlines show from the second mouse move on.
  const bool Shown = std::any_of(FSizingTracks.begin(), FSizingTracks.end(),
                                 [](const TSizingTrack& Track) { return Track.Shown.has_value(); });
  if (FSizeLast != FSizeStart || Shown) {
    HideSizingOutlines();
    ShowSizingOutlines(QPoint(X, Y));
  }
  FSizeLast = QPoint(X, Y);
}

void TKXDesignerGestures::GrabMouseUp(Qt::KeyboardModifiers Shift, int X, int Y)
{
  FShiftState = Shift;
  if (!FSizing)
    return;
  FSizing = false;
  FinishSizing(X, Y);
}

// The outlines use the object's bounds, while the final box is the handle rectangle moved by the
// same kind of offsets and converted to millimetres. The tracks may be cleared before the edit
// because Resizes holds its own copies of the values.
void TKXDesignerGestures::FinishSizing(int X, int Y)
{
  HideSizingOutlines();
  // A handle clicked without travelling leaves its objects as they are.
  if (QPoint(X, Y) == FSizeStart) {
    FSizingTracks.clear();
    FDesigner.UpdateAllGrabHandles();
    return;
  }
  // The handles travelled whole pixels of the view, and the boxes land on them.
  const TKXPixelGrid Grid = FDesigner.Page().PixelGrid();
  std::vector<TKXObjectResize> Resizes;
  for (const TSizingTrack& Track : FSizingTracks) {
    const TRect o = SizingOffsets(Track, QPoint(X, Y));
    const TRect& H = Track.Handles;
    Resizes.push_back({Track.Object,
                       {Grid.XMM(H.Left + o.Left), Grid.YMM(H.Top + o.Top), Grid.XMM(H.Right + o.Right),
                        Grid.YMM(H.Bottom + o.Bottom)}});
  }
  FSizingTracks.clear();
  const bool Sized = FDesigner.Page().Edits().ResizeObjects(Resizes, &Grid);
  FDesigner.UpdateAllGrabHandles();
  if (Sized)
    FDesigner.UpdateScrollRange();
}

// A cancelled move or resize keeps the selection; with neither under way the selection is cleared
// too. Resetting the button state keeps the moves and the release that still follow from changing
// objects.
void TKXDesignerGestures::CancelGesture()
{
  if (FMoving) {
    HideMoveOutlines();
    FMoving = false;
  } else if (FSizing) {
    HideSizingOutlines();
    FSizingTracks.clear();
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
  FButtonState = TButtonState::bsNone;
  FMovedObjects.clear();
  _X2 = _X1;
  _Y2 = _Y1;
}

void TKXDesignerGestures::MoveSelectionBy(int dx, int dy, bool Repeated)
{
  if (FDesigner.SelectedObjects().empty())
    return;
  const std::vector<TKXGraphic*> Nudged = FDesigner.AllSelectedObjects();
  const TKXPixelGrid Grid = FDesigner.Page().PixelGrid();
  FDesigner.Page().Edits().NudgeObjects(Nudged, Grid.LengthMM(dx), Grid.LengthMM(dy), Repeated, &Grid);
  for (TKXGraphic* Object : Nudged)
    FDesigner.UpdateSelectedObject(Object);
}

void TKXDesignerGestures::SizeSelectionBy(int dx, int dy, bool Repeated)
{
  const TKXPixelGrid Grid = FDesigner.Page().PixelGrid();
  // The objects that SizeObjectsBy returns are refreshed, whereas a nudge refreshes the whole
  // selection.
  for (TKXGraphic* Object : FDesigner.Page().Edits().SizeObjectsBy(FDesigner.AllSelectedObjects(), Grid.LengthMM(dx),
                                                                   Grid.LengthMM(dy), Repeated, &Grid))
    FDesigner.UpdateSelectedObject(Object);
}

// Snaps a line to horizontal, vertical or 45 degrees. Travel of (40, 10) is horizontal since 3 *
// 10 <= 40; (40, 20) fits neither test and ends at (20, 20), keeping the height and setting the
// width to it. At exactly (30, 10) the line goes flat, but (30, -10) becomes (10, -10).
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
  return {X > _X1 ? _X1 + dy : _X1 - dy, Y};
}

void TKXDesignerGestures::DrawObject(const TRect& NewRect, TObjectType ot)
{
  switch (ot) {
  case TObjectType::otLine:
  case TObjectType::otArrow:
    // Lines keep their start and end as dragged; the other shapes are normalized because a drag
    // may run up or to the left.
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

void TKXDesignerGestures::ToggleTrackingShape(const TKXTrackingShape& Shape)
{
  FDesigner.Page().ToggleTrackingShape(Shape);
}

std::vector<TKXTrackingShape> TKXDesignerGestures::TrackingShapes() const
{
  std::vector<TKXTrackingShape> Shapes;
  const TKXPixelGrid Grid = FDesigner.PixelGrid();
  for (const TKXTrackingOutline& Outline : FDesigner.Page().Tracking().Shown())
    Shapes.push_back(TrackingShapeOf(Outline, Grid));
  return Shapes;
}

// Has to run before an object is destroyed, or a later outline or release would use a dead
// pointer. It compares addresses only and leaves the gesture running for the other objects.
void TKXDesignerGestures::Forget(const TKXGraphic* Object)
{
  std::erase(FMovedObjects, Object);
  std::erase_if(FSizingTracks, [Object](const TSizingTrack& Track) { return Track.Object == Object; });
}

void TKXDesignerGestures::ForgetAll()
{
  FMovedObjects.clear();
  FSizingTracks.clear();
}
