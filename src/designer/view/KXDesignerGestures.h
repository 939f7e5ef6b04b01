#pragma once

#include "document/KXDObject.h"
#include "document/KXDSurface.h"

#include <QPoint>

#include <cstdint>
#include <optional>
#include <vector>

class TGrabHandle;
class TKXDesigner;

enum class TButtonState : uint8_t { bsLeft, bsRight, bsNone };

// The mouse and keyboard gestures of a design surface: a move, a resize by a
// grab handle, a rubber band, a drawing tool's figure and the right-click
// menus. It holds the gesture's state and its on-screen feedback figures, and
// asks the surface's page to change when a gesture ends.
class TKXDesignerGestures {
public:
  explicit TKXDesignerGestures(TKXDesigner& Designer);

  // The keys held at the last mouse or key event.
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

  // A move in progress follows the mouse at X, Y: the objects' outlines show
  // where they would land, from the second mouse move on.
  void MoveTo(int X, int Y);
  bool Moving() const { return FMoving; }
  bool Sizing() const { return FSizing; }
  // The page's feedback figures at the surface's pixels now.
  std::vector<TKXTrackingShape> TrackingShapes() const;
  // Shows a figure that is not on screen, takes away one that is.
  void ToggleTrackingShape(const TKXTrackingShape& Shape);
  // An object leaving the page leaves the gesture too.
  void Forget(const TKXGraphic* Object);
  void ForgetAll();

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
  void StartMove(int X, int Y);
  // The outlines of the moved objects shifted by Offset, shown or taken away.
  void ToggleMoveOutlines(QPoint Offset);
  void HideMoveOutlines();
  // Moves the objects to where the mouse let go, as the page's step.
  void FinishMove(int X, int Y);
  // One object being sized by a handle: its boxes in client pixels at the
  // start, the share of the mouse's travel each edge takes (a grouped
  // object's edges follow its group's in proportion), and the outline now
  // on screen.
  struct TSizingTrack {
    TKXGraphic* Object = nullptr;
    TKXSizingRule Rule = TKXSizingRule::Free;
    TRect Bounds;
    TRect Handles;
    long double ShareLeft = 1;
    long double ShareTop = 1;
    long double ShareRight = 0;
    long double ShareBottom = 0;
    std::optional<TRect> Shown;
  };
  std::optional<TSizingTrack> SizingTrackOf(TKXGraphic* Object, int Handle) const;
  // The mouse at P as the object's rule and the keys held take it.
  QPoint RuledPoint(const TSizingTrack& Track, QPoint P) const;
  // How far each edge of the track's boxes goes for the mouse at P.
  TRect SizingOffsets(const TSizingTrack& Track, QPoint P) const;
  void ShowSizingOutlines(QPoint P);
  void HideSizingOutlines();
  // Sizes the objects to where the mouse let go, as the page's step.
  void FinishSizing(int X, int Y);

  TKXDesigner& FDesigner;
  // The selection's objects while a move runs.
  std::vector<TKXGraphic*> FMovedObjects;
  TButtonState FButtonState = TButtonState::bsNone;
  bool FMoving = false;
  bool FSizing = false;
  bool isMouseDblClick = false;
  // Where a move began and where the mouse was last; whether its outlines show.
  QPoint FMoveStart;
  QPoint FMoveLast;
  bool FMoveShown = false;
  // The handle being dragged, where its drag began and where the mouse was
  // last.
  int FHandle = 0;
  QPoint FSizeStart;
  QPoint FSizeLast;
  std::vector<TSizingTrack> FSizingTracks;
  int _X1 = 0;
  int _Y1 = 0;
  int _X2 = -999;
  int _Y2 = -999;
  Qt::KeyboardModifiers FShiftState;
};
