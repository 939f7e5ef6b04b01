#pragma once

#include "document/KXDObject.h"
#include "document/KXDSurface.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <vector>

class TGrabHandle;
class TKXDesigner;
struct TUndoList;

enum class TButtonState : uint8_t { bsLeft, bsRight, bsNone };

// The mouse and keyboard gestures of a design surface: a move, a resize by a
// grab handle, a rubber band, a drawing tool's figure and the right-click
// menus. It holds the gesture's state and its on-screen feedback figures, and
// asks the surface's page to change when a gesture ends.
class TKXDesignerGestures {
public:
  explicit TKXDesignerGestures(TKXDesigner& Designer);

  // The keys held at the last mouse or key event.
  Qt::KeyboardModifiers ShiftState() const { return FShiftState; }
  void SetShiftState(Qt::KeyboardModifiers Value) { FShiftState = Value; }

  void KXMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType ObjectType);
  void KXMouseMove(Qt::KeyboardModifiers Shift, int X, int Y, TObjectType ObjectType);
  void KXMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType ObjectType);
  // Opens the editor of the object under the mouse; the press that follows is swallowed.
  void KXDblClick(int X, int Y, TObjectType ObjectType);
  void GrabMouseDown(TGrabHandle* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
  void GrabMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void GrabMouseUp(Qt::KeyboardModifiers Shift, int X, int Y);
  void SetDesignerCursor(Qt::KeyboardModifiers Shift, int X, int Y);
  // Esc: abandons a move or resize in progress, else empties the selection.
  void CancelGesture();
  // Keyboard nudging and sizing of the selection, in pixels; the repeats of
  // a held key add to the step of its first press.
  void MoveSelectionBy(int dx, int dy, bool Repeated = false);
  void SizeSelectionBy(int dx, int dy, bool Repeated = false);

  bool Moving() const { return FMoving; }
  bool Sizing() const { return FSizing; }
  // The feedback figures now on screen.
  const std::vector<TKXTrackingShape>& TrackingShapes() const { return FTrackingShapes; }
  // Shows a figure that is not on screen, takes away one that is.
  void ToggleTrackingShape(const TKXTrackingShape& Shape);
  // The figures follow the page's pixels when it scrolls.
  void ScrollBy(int dx, int dy);
  // An object leaving the page leaves the gesture too.
  void Forget(const TKXGraphic* Object);
  void ForgetAll() { FTempList.clear(); }

private:
  // A right press: the object menu on a hit (selecting the object first
  // when the press lies outside the selection), else the page menu.
  void ShowPopupAt(int X, int Y);
  // The end of a line being drawn with Shift: horizontal, vertical or at 45 degrees.
  QPoint ConstrainedLineEnd(int X, int Y) const;
  // The feedback figure of a drawing tool, solid, from the first corner to the second.
  void DrawObject(const TRect& NewRect, TObjectType ot);
  void DrawSel(const TRect& NewRect);
  // Makes the drawing tool's object where the figure was drawn.
  void CreateDrawnObject(Qt::KeyboardModifiers Shift, int X, int Y, bool Click);
  // Records the moved or sized objects' step and shows their new place.
  void FinishGeometryChange(std::unique_ptr<TUndoList> Before);

  TKXDesigner& FDesigner;
  std::vector<TKXGraphic*> FTempList;
  std::vector<TKXTrackingShape> FTrackingShapes;
  TButtonState FButtonState = TButtonState::bsNone;
  bool FMoving = false;
  bool FSizing = false;
  bool isMouseDblClick = false;
  int _X1 = 0;
  int _Y1 = 0;
  int _X2 = -999;
  int _Y2 = -999;
  Qt::KeyboardModifiers FShiftState;
};
