/*
 * Surrounds the selected object or group with eight small child windows of the designer's viewport
 * and passes their presses and drags to the designer's gestures. The set hands its object, show
 * mode and visibility on to the squares, and each square works out its own place from the object's
 * handle rectangle and its position number. A square needs its object before it accepts a show
 * mode or a place.
 */
#include "designer/view/KXDGrabHandles.h"

#include "designer/view/KXDesigner.h"
#include "designer/view/KXDesignerGestures.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int HandleSize = 7;

} // namespace

// The far points are left plus width and top plus height, one beyond QRect's right() and bottom().
// For a rectangle at (10, 20), 40 wide and 30 high, handle 2 is at (30, 20) and handle 8 at (50,
// 50).
QPoint HandlePoint(const QRect& R, THandlePosition Position)
{
  const int L = R.x();
  const int T = R.y();
  const int W = R.width();
  const int H = R.height();
  switch (Position) {
  case 1:
    return {L, T};
  case 2:
    return {L + W / 2, T};
  case 3:
    return {L + W, T};
  case 4:
    return {L, T + H / 2};
  case 5:
    return {L + W, T + H / 2};
  case 6:
    return {L, T + H};
  case 7:
    return {L + W / 2, T + H};
  case 8:
    return {L + W, T + H};
  default:
    return {L, T};
  }
}

Qt::CursorShape HandleCursor(THandlePosition Position)
{
  switch (Position) {
  case 1:
  case 8:
    return Qt::SizeFDiagCursor;
  case 2:
  case 7:
    return Qt::SizeVerCursor;
  case 3:
  case 6:
    return Qt::SizeBDiagCursor;
  case 4:
  case 5:
    return Qt::SizeHorCursor;
  default:
    return Qt::ArrowCursor;
  }
}

TGrabHandle::TGrabHandle(TKXDesigner& ADesigner) : QWidget(ADesigner.viewport()), FDesigner(&ADesigner)
{
  setGeometry(0, 0, 1, 1);
  hide();
}

void TGrabHandle::SetPosition(THandlePosition Value)
{
  FPosition = Value;
  UpdateCursor();
}

void TGrabHandle::SetShowMode(TCHShowMode Value)
{
  if (IsNoEntry(FControlObject) || FShowMode == Value)
    return;
  FShowMode = Value;
  // Inactive and invisible squares ignore presses and show the plain arrow; grayed ones can still
  // be dragged.
  FCanBeSized = Value == TCHShowMode::smActive || Value == TCHShowMode::smGrayed;
  UpdateCursor();
  update();
}

void TGrabHandle::UpdateCursor()
{
  setCursor(FCanBeSized ? HandleCursor(FPosition) : Qt::ArrowCursor);
}

void TGrabHandle::SetControlObject(const TObjectOrGroup& Value)
{
  if (Value == FControlObject)
    return;
  FControlObject = Value;
  if (!IsNoEntry(Value))
    Place();
}

void TGrabHandle::Place()
{
  if (IsNoEntry(FControlObject))
    return;
  FGrabHandlesRect = GrabHandlesRectOf(FControlObject);
  const QPoint Centre = HandlePoint(FGrabHandlesRect, FPosition);
  // Three is half the side of 7 rounded down, so the middle pixel lies on the point: a centre at
  // 50 covers pixels 47 to 53.
  setGeometry(Centre.x() - 3, Centre.y() - 3, HandleSize, HandleSize);
  show();
}

void TGrabHandle::paintEvent(QPaintEvent*)
{
  QPainter Painter(this);
  const QRect Square(0, 0, HandleSize, HandleSize);
  switch (FShowMode) {
  case TCHShowMode::smActive:
    Painter.fillRect(Square, Qt::white);
    Painter.setPen(QPen(Qt::black, 0));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so it is shrunk to stay inside the window.
    Painter.drawRect(Square.adjusted(0, 0, -1, -1));
    break;
  case TCHShowMode::smInActive:
    Painter.fillRect(Square, Qt::gray);
    Painter.setPen(QPen(Qt::black, 0));
    Painter.drawRect(Square.adjusted(0, 0, -1, -1));
    break;
  case TCHShowMode::smGrayed:
    Painter.fillRect(Square, Qt::gray);
    break;
  case TCHShowMode::smInvisible:
    break;
  }
}

// Events arrive in the square's own coordinates; adding its position in the parent gives viewport
// coordinates, which stay right when the square moves during a drag.
QPoint TGrabHandle::ToSurface(const QPointF& Local) const
{
  return Local.toPoint() + pos();
}

void TGrabHandle::mousePressEvent(QMouseEvent* Event)
{
  if (!FCanBeSized || (Event->button() != Qt::LeftButton && Event->button() != Qt::RightButton))
    return;
  const QPoint P = ToSurface(Event->position());
  FDesigner->Gestures().GrabMouseDown(this, Event->modifiers(), P.x(), P.y());
  FSizing = true;
}

void TGrabHandle::mouseMoveEvent(QMouseEvent* Event)
{
  const QPoint P = ToSurface(Event->position());
  FDesigner->SetMousePosition(P.x(), P.y());
  if (FSizing)
    FDesigner->Gestures().GrabMouseMove(Event->modifiers(), P.x(), P.y());
}

void TGrabHandle::mouseReleaseEvent(QMouseEvent* Event)
{
  if (!FSizing)
    return;
  // Cleared first, so a move delivered while GrabMouseUp runs is not passed on as part of the
  // drag.
  FSizing = false;
  const QPoint P = ToSurface(Event->position());
  FDesigner->Gestures().GrabMouseUp(Event->modifiers(), P.x(), P.y());
}

TGrabHandles::TGrabHandles(TKXDesigner& ADesigner) : FDesigner(&ADesigner)
{
  // Index 0 holds position 1; Handle() relies on this offset.
  for (int i = 0; i < 8; ++i) {
    FCHandles[i] = std::make_unique<TGrabHandle>(ADesigner);
    FCHandles[i]->SetPosition(i + 1);
  }
}

void TGrabHandles::SetControlObject(const TObjectOrGroup& Value)
{
  if (Value == FControlObject)
    return;
  FControlObject = Value;
  for (auto& Handle : FCHandles) {
    // The object goes first, because a square without one ignores SetShowMode.
    Handle->SetControlObject(Value);
    Handle->SetShowMode(TCHShowMode::smActive);
  }
}

void TGrabHandles::SetShowMode(TCHShowMode Value)
{
  FShowMode = Value;
  for (auto& Handle : FCHandles)
    Handle->SetShowMode(Value);
  UpdatePlaces();
}

void TGrabHandles::SetVisible(bool Value)
{
  if (Value == FVisible)
    return;
  FVisible = Value;
  if (IsNoEntry(FControlObject))
    return;
  for (auto& Handle : FCHandles)
    Handle->setVisible(Value);
  // Places are worked out again on showing, as the object may have moved while the squares were
  // hidden.
  if (Value)
    UpdatePosition();
}

void TGrabHandles::UpdatePosition()
{
  if (IsNoEntry(FControlObject))
    return;
  UpdatePlaces();
}

void TGrabHandles::UpdatePlaces()
{
  for (auto& Handle : FCHandles)
    Handle->Place();
}

void TGrabHandles::Show()
{
  for (auto& Handle : FCHandles)
    Handle->show();
}
