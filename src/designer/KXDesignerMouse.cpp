/*
 * Receives the Qt mouse and key events of the design surface and carries out the gestures they
 * make up. The event methods convert the position and pass it to the KXMouse methods, which
 * select, move, draw a band or make an object; the Grab methods resize by a handle. The press sets
 * the anchor, FButtonState and FTempList, the moves read them, and the release or CancelGesture
 * resets them. Figures drawn while dragging are toggled, so each has to be drawn again with the
 * same corners to disappear.
 */
#include "designer/KXDesigner.h"

#include "designer/KXDGrabHandles.h"
#include "designer/KXDPaintBox.h"
#include "document/KXDObjectFactory.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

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

} // namespace

// Searches the objects from the back of the list, so among overlapping ones the last in the list
// wins. Hidden objects are passed over. A point on no object yields the sheet, and one outside the
// sheet the designer itself.
TObjectType TKXDesigner::SourceAt(int X, int Y) const
{
  for (auto Object = FPage->ObjectList().rbegin(); Object != FPage->ObjectList().rend(); ++Object) {
    if ((*Object)->Visible() && (*Object)->BoundsRect().ToQRect().contains(X, Y))
      return (*Object)->ObjectType();
  }
  const TKXPaintBox& PaintBox = FSheet->PaintBox();
  if (PaintBox.Visible() && PaintBox.Bounds().ToQRect().contains(X, Y))
    return TObjectType::otSheet;
  return TObjectType::otDesigner;
}

void TKXDesigner::KXMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  // Noted before the early returns, so the key state is current even when the press itself is
  // ignored.
  FShiftState = Shift;
  if (isMouseDblClick) {
    isMouseDblClick = false;
    return;
  }
  // A copy run lets events through; a new data picture must wait for it.
  if (FDrawObjectType == TObjectType::otImageData && FImageCopyRun.IsImageDataEx)
    return;
  setFocus();
  // Collapses the figure to a point. KXMouseUp treats corners that are still equal as a click.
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
  if (FDrawObjectType != TObjectType::otNone)
    return;
  TKXGraphic* obj = nullptr;
  const bool Hit = PtInObject(obj, X, Y) || PtInSelectedArea(X, Y);
  if (!Hit) {
    // Ctrl keeps the present selection, so that a band begun on an empty spot can work on top of
    // it.
    if (!(Shift & Qt::ControlModifier))
      UnselectAll();
    return;
  }
  if (obj != nullptr) {
    if (Shift & Qt::ShiftModifier) {
      if (IsObjectSelected(obj))
        RemoveSelectedEntry(obj);
      else
        AddSelectedObject(obj);
    } else if (!IsObjectSelected(obj)) {
      // The entries and their grab handles are dropped together, as handles of objects no longer
      // selected would otherwise remain.
      fSelectedObjects.clear();
      fGrabHandles.clear();
      AddSelectedObject(obj);
    }
  }
  if ((Shift & Qt::ControlModifier) || fSelectedObjects.empty())
    return;
  FMoving = true;
  // The list is taken once at the press. Moving, Moved and CancelMoving all run over it, so they
  // reach the same objects that got StartMoving.
  FTempList = AllSelectedObjects();
  for (TKXGraphic* Moved : FTempList)
    Moved->StartMoving(X, Y);
}

void TKXDesigner::ShowPopupAt(int X, int Y)
{
  TKXGraphic* obj = nullptr;
  const bool OnObject = PtInObject(obj, X, Y);
  const bool InSelection = PtInSelectedArea(X, Y);
  const QPoint Screen = viewport()->mapToGlobal(QPoint(X, Y));
  if (OnObject || InSelection) {
    if (!InSelection) {
      fSelectedObjects.clear();
      fGrabHandles.clear();
      AddSelectedObject(obj);
    }
    // An object without an object menu opens nothing; the page menu is not used in its place.
    if (FPopupObject)
      FPopupObject->popup(Screen);
  } else if (FPopupDesigner) {
    FPopupDesigner->popup(Screen);
  }
}

void TKXDesigner::KXMouseMove(Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  FShiftState = Shift;
  SetMousePosition(X, Y);
  SetDesignerCursor(Shift, X, Y);
  // The mouse position and cursor are updated for every move, but only a drag with the left button
  // goes further.
  if (FButtonState != TButtonState::bsLeft)
    return;
  const bool Spanned = _X2 != _X1 || _Y2 != _Y1;
  if (FDrawObjectType == TObjectType::otNone) {
    if (FMoving) {
      for (TKXGraphic* Moved : FTempList)
        Moved->Moving(X, Y);
      // Returns before _X2 and _Y2 are touched, so a move of objects leaves no band behind.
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
  if ((Shift & Qt::ShiftModifier) && IsLineTool(FDrawObjectType))
    End = ConstrainedLineEnd(X, Y);
  // The figure from the previous move is removed with its stored end. On the first move there is
  // none, and toggling would leave a stray one.
  if (Spanned)
    DrawObject({_X1, _Y1, _X2, _Y2}, FDrawObjectType);
  DrawObject({_X1, _Y1, End.x(), End.y()}, FDrawObjectType);
  _X2 = End.x();
  _Y2 = End.y();
}

void TKXDesigner::KXMouseUp(Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  if (FDrawObjectType == TObjectType::otImageData && FImageCopyRun.IsImageDataEx)
    return;
  FShiftState = Shift;
  const bool Click = _X2 == _X1 && _Y2 == _Y1;
  // Copied because SetDrawObjectType may change the member further down, while this branch still
  // needs the tool that was used for drawing.
  const TObjectType Tool = FDrawObjectType;
  if (FButtonState == TButtonState::bsLeft && Tool != TObjectType::otNone) {
    TRect Rect;
    if (Click) {
      const TObjectSize Size = DefaultObjectSize[static_cast<size_t>(Tool)];
      Rect = {_X1, _Y1, _X1 + Unit2Pixel(Size.Width), _Y1 + Unit2Pixel(Size.Height)};
    } else {
      DrawObject({_X1, _Y1, _X2, _Y2}, Tool);
      // Without Shift the end is the one last drawn. With Shift a line's end is worked out afresh
      // from the release point, so pressing Shift just before the release still straightens it.
      QPoint End(_X2, _Y2);
      if ((Shift & Qt::ShiftModifier) && IsLineTool(Tool))
        End = ConstrainedLineEnd(X, Y);
      Rect = {_X1, _Y1, End.x(), End.y()};
    }
    TKXGraphic* Made = AddObject(Tool, Rect);
    if (Made != nullptr && EditsTextInPlace(Tool))
      Made->ShowPropertyEditor(3);
    // A track list whose folder reading was cancelled leaves the selection tool.
    if (Made == nullptr && Tool == TObjectType::otAutoCD)
      SetDrawObjectType(TObjectType::otNone);
  } else if (FButtonState == TButtonState::bsLeft && FMoving) {
    // Taken before the objects move, so that it keeps where they were.
    std::unique_ptr<TUndoList> Before = FPage->Undo().PositionStep(&FTempList);
    for (TKXGraphic* Moved : FTempList)
      Moved->Moved(X, Y);
    UpdateAllGrabHandles();
    // A plain click on an object comes through here too, since the press has already set FMoving.
    // The result decides whether the page is marked as modified.
    if (FPage->Undo().AddPositionStepIfMoved(std::move(Before))) {
      UpdateScrollRange();
      SetModified(true);
    }
  } else if (FButtonState == TButtonState::bsLeft && !Click) {
    DrawSel({_X1, _Y1, _X2, _Y2});
    ObjectSelection({_X1, _Y1, _X2, _Y2}, Shift & Qt::ControlModifier);
  }
  FButtonState = TButtonState::bsNone;
  FMoving = false;
  FSizing = false;
  FTempList.clear();
  _X2 = _X1;
  _Y2 = _Y1;
  // Reads the member again, not Tool, so a tool already given up above is not reset a second time.
  if (FSingleDrawMode && FDrawObjectType != TObjectType::otNone)
    SetDrawObjectType(TObjectType::otNone);
  SetDesignerCursor(Shift, X, Y);
  // While a property is being edited the focus is left alone, so the release does not take the
  // keyboard from the editor.
  if (!FPropertyEditing)
    setFocus();
}

void TKXDesigner::KXDblClick(int X, int Y, TObjectType)
{
  isMouseDblClick = true;
  TKXGraphic* obj = nullptr;
  if (!PtInObject(obj, X, Y))
    return;
  if (EditsTextInPlace(obj->ObjectType()))
    obj->ShowPropertyEditor(3);
  else if (obj->ObjectType() != TObjectType::otNone)
    obj->ShowPropertyEditor(2);
}

void TKXDesigner::SetDesignerCursor(Qt::KeyboardModifiers Shift, int X, int Y)
{
  Qt::CursorShape Shape = Qt::ArrowCursor;
  if (FDrawObjectType == TObjectType::otNone) {
    const auto ByLock = [](const TKXGraphic* Object) {
      return Object->Lock() ? Qt::ForbiddenCursor : Qt::SizeAllCursor;
    };
    TKXGraphic* obj = nullptr;
    if (Shift & Qt::ControlModifier)
      Shape = Qt::ArrowCursor;
    else if (PtInObject(obj, X, Y))
      Shape = ByLock(obj);
    else if (PtInSelectedArea(X, Y) && fSelectedObjects.size() == 1 && AsObject(fSelectedObjects.front()) != nullptr)
      Shape = ByLock(AsObject(fSelectedObjects.front()));
  } else if (FDrawObjectType != TObjectType::otImageData) {
    Shape = Qt::CrossCursor;
  }
  viewport()->setCursor(Shape);
}

void TKXDesigner::GrabMouseDown(TGrabHandle* Sender, Qt::KeyboardModifiers Shift, int X, int Y)
{
  FShiftState = Shift;
  // The moves and the release of a handle do nothing unless this is set.
  FSizing = true;
  FTempList = AllSelectedObjects();
  // Grouped objects size in proportion to their outermost group.
  for (TKXGraphic* Sized : FTempList) {
    if (Sized->GroupID() != 0)
      if (const TGroupInfo* Group = FPage->Groups().GetTopMostGroup(Sized))
        Sized->SetTopMostGroupRect(Group->GetGroupRect());
    Sized->StartSizing(X, Y, Sender->Position());
  }
}

void TKXDesigner::GrabMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
  FShiftState = Shift;
  if (!FSizing)
    return;
  for (TKXGraphic* Sized : FTempList)
    Sized->Sizing(X, Y);
}

void TKXDesigner::GrabMouseUp(Qt::KeyboardModifiers Shift, int X, int Y)
{
  FShiftState = Shift;
  if (!FSizing)
    return;
  FSizing = false;
  // Built from the bounds before the resize; after the loop the old ones would be lost to the undo
  // step.
  std::unique_ptr<TUndoList> Before = FPage->Undo().PositionStep(&FTempList);
  for (TKXGraphic* Sized : FTempList)
    Sized->Sized(X, Y);
  FTempList.clear();
  UpdateAllGrabHandles();
  if (FPage->Undo().AddPositionStepIfMoved(std::move(Before))) {
    UpdateScrollRange();
    SetModified(true);
  }
}

void TKXDesigner::mousePressEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  KXMouseDown(Event->button(), Event->modifiers(), P.x(), P.y(), SourceAt(P.x(), P.y()));
}

void TKXDesigner::mouseMoveEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  KXMouseMove(Event->modifiers(), P.x(), P.y(), SourceAt(P.x(), P.y()));
}

// Qt reports a double click in place of the second press, so the press is passed on by hand.
// KXDblClick must come first: it sets the flag that KXMouseDown uses up here. Without this call
// the flag would swallow the next real press. The release that follows finds no button noted and
// starts nothing.
void TKXDesigner::mouseDoubleClickEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  const TObjectType Source = SourceAt(P.x(), P.y());
  KXDblClick(P.x(), P.y(), Source);
  // The press that comes with the double click is the one that is swallowed.
  KXMouseDown(Event->button(), Event->modifiers(), P.x(), P.y(), Source);
}

void TKXDesigner::mouseReleaseEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  KXMouseUp(Event->button(), Event->modifiers(), P.x(), P.y(), SourceAt(P.x(), P.y()));
}

// Arrow keys move the selection, and with Shift they size it. The step is 1 pixel, or 5 with Ctrl:
// Ctrl+Left moves by (-5, 0), and Ctrl+Shift+Down sizes by (0, 5). The other keys are handled
// inside the switch and return from there.
void TKXDesigner::keyPressEvent(QKeyEvent* Event)
{
  FShiftState = Event->modifiers();
  const bool Ctrl = Event->modifiers() & Qt::ControlModifier;
  const bool Shift = Event->modifiers() & Qt::ShiftModifier;
  const int Step = Ctrl ? 5 : 1;
  QPoint Delta;
  switch (Event->key()) {
  case Qt::Key_Escape:
    CancelGesture();
    return;
  case Qt::Key_Delete:
    // While a property is being edited, Delete must not remove the object that is being edited.
    if (!FPropertyEditing)
      RemoveSelectedObject();
    return;
  case Qt::Key_A:
    if (Ctrl)
      SelectAll();
    // The letter keys end here even without Ctrl, so they do not reach the base class.
    return;
  case Qt::Key_Z:
    if (Ctrl && !FPropertyEditing)
      FPage->Undo().Undo();
    return;
  case Qt::Key_C:
    if (Ctrl)
      FClipboard->CopyToClipboard();
    return;
  case Qt::Key_X:
    if (Ctrl)
      FClipboard->CutToClipboard();
    return;
  case Qt::Key_V:
    if (Ctrl && !FPropertyEditing) {
      FClipboard->PasteFromClipboard(true);
      viewport()->update();
    }
    return;
  case Qt::Key_Left:
    Delta = {-Step, 0};
    break;
  case Qt::Key_Right:
    Delta = {Step, 0};
    break;
  case Qt::Key_Up:
    Delta = {0, -Step};
    break;
  case Qt::Key_Down:
    Delta = {0, Step};
    break;
  default:
    QAbstractScrollArea::keyPressEvent(Event);
    return;
  }
  // Auto-repeat is passed on so that holding a key down adds to one undo step instead of making
  // one for each repeat.
  if (Shift)
    SizeSelectionBy(Delta.x(), Delta.y(), Event->isAutoRepeat());
  else
    MoveSelectionBy(Delta.x(), Delta.y(), Event->isAutoRepeat());
}

// A running move or resize is undone by the objects themselves and the selection stays. Otherwise
// an unfinished figure is toggled off and the selection is emptied.
void TKXDesigner::CancelGesture()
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
      if (FDrawObjectType == TObjectType::otNone)
        DrawSel({_X1, _Y1, _X2, _Y2});
      else
        DrawObject({_X1, _Y1, _X2, _Y2}, FDrawObjectType);
    }
    UnselectAll();
  }
  FButtonState = TButtonState::bsNone;
  FTempList.clear();
  _X2 = _X1;
  _Y2 = _Y1;
}
