/*
 * Turns Qt's mouse and key events on the design surface into calls on FGestures and commands on
 * the selection, clipboard and undo. Each mouse event goes on with its position in whole pixels
 * and the kind of thing SourceAt finds there. A key press first records its modifiers, then either
 * runs a command and returns or sets a Delta that moves or sizes the selection.
 */
#include "designer/view/KXDesigner.h"

#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDesignerGestures.h"

#include <QKeyEvent>
#include <QMouseEvent>

TObjectType TKXDesigner::SourceAt(int X, int Y) const
{
  // Walks the list from its end, so that where objects overlap the one latest in the list wins.
  // The test is on the bounding box, not the drawn figure.
  for (auto Object = FPage->Objects().rbegin(); Object != FPage->Objects().rend(); ++Object) {
    if ((*Object)->Visible() && (*Object)->BoundsRect().ToQRect().contains(X, Y))
      return (*Object)->ObjectType();
  }
  const TKXPaintBox& PaintBox = FSheet->PaintBox();
  if (PaintBox.Visible() && PaintBox.Bounds().ToQRect().contains(X, Y))
    return TObjectType::otSheet;
  return TObjectType::otDesigner;
}

void TKXDesigner::SelectOnly(TKXGraphic* obj)
{
  // Both lists are emptied directly rather than through UnselectAll, so listeners hear of one
  // change, from AddSelectedObject, and not of an empty selection first.
  fSelectedObjects.clear();
  fGrabHandles.clear();
  AddSelectedObject(obj);
}

void TKXDesigner::SetDrawObjectType(TObjectType Value)
{
  if (Value == FDrawObjectType)
    return;
  // Stored before the event, so that a handler reading the type back gets the new one.
  FDrawObjectType = Value;
  DoDrawObjectTypeChange();
}

void TKXDesigner::DoDrawObjectTypeChange()
{
  if (FEvents.AfterDrawObjectTypeChange)
    FEvents.AfterDrawObjectTypeChange(this, FDrawObjectType);
}

void TKXDesigner::mousePressEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  FGestures->KXMouseDown(Event->button(), Event->modifiers(), P.x(), P.y(), SourceAt(P.x(), P.y()));
}

void TKXDesigner::mouseMoveEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  FGestures->KXMouseMove(Event->modifiers(), P.x(), P.y(), SourceAt(P.x(), P.y()));
}

void TKXDesigner::mouseDoubleClickEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  // Found once, before KXDblClick runs, so the press passed on below names the same target even if
  // the double click changes the page.
  const TObjectType Source = SourceAt(P.x(), P.y());
  FGestures->KXDblClick(P.x(), P.y(), Source);
  // The press that comes with the double click is the one that is swallowed.
  FGestures->KXMouseDown(Event->button(), Event->modifiers(), P.x(), P.y(), Source);
}

void TKXDesigner::mouseReleaseEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  FGestures->KXMouseUp(Event->button(), Event->modifiers(), P.x(), P.y(), SourceAt(P.x(), P.y()));
}

void TKXDesigner::keyPressEvent(QKeyEvent* Event)
{
  FGestures->SetShiftState(Event->modifiers());
  const bool Ctrl = Event->modifiers() & Qt::ControlModifier;
  const bool Shift = Event->modifiers() & Qt::ShiftModifier;
  const int Step = Ctrl ? 5 : 1;
  QPoint Delta;
  switch (Event->key()) {
  case Qt::Key_Escape:
    FGestures->CancelGesture();
    return;
  case Qt::Key_Delete:
    if (!FPropertyEditing)
      RemoveSelectedObject();
    return;
  case Qt::Key_A:
    if (Ctrl)
      SelectAll();
    // Without Ctrl the letter is still used up here and does not reach the base class.
    return;
  case Qt::Key_Z:
    // Ctrl+Shift+Z is redo elsewhere; with no redo here it does nothing rather than undo.
    if (Ctrl && !Shift && !FPropertyEditing)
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
  // Shift turns the same Delta from a move into a sizing: Ctrl+Left moves by -5, 0 and
  // Ctrl+Shift+Left sizes by -5, 0.
  if (Shift)
    FGestures->SizeSelectionBy(Delta.x(), Delta.y(), Event->isAutoRepeat());
  else
    FGestures->MoveSelectionBy(Delta.x(), Delta.y(), Event->isAutoRepeat());
}
