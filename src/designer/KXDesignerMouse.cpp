#include "designer/KXDesigner.h"

#include "designer/KXDGrabHandles.h"
#include "designer/KXDPaintBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

void TKXDesigner::DoSelectedChange()
{
  if (AfterSelectedChange)
    AfterSelectedChange(this, fSelectedObjects, static_cast<int>(fSelectedObjects.size()));
}

void TKXDesigner::AddSelectedObject(TKXGraphic* obj)
{
  if (obj == nullptr || IsObjectSelected(obj))
    return;
  fSelectedObjects.push_back(obj);
  auto Handles = std::make_unique<TGrabHandles>(*this);
  Handles->SetControlObject(obj);
  fGrabHandles.push_back(std::move(Handles));
  DoSelectedChange();
}

void TKXDesigner::UnselectAll()
{
  fSelectedObjects.clear();
  fGrabHandles.clear();
  DoSelectedChange();
}

bool TKXDesigner::IsObjectSelected(const TKXGraphic* obj) const
{
  return std::find(fSelectedObjects.begin(), fSelectedObjects.end(), obj) != fSelectedObjects.end();
}

TGrabHandles* TKXDesigner::GrabHandlesOf(const TKXGraphic* obj) const
{
  const auto Found = std::find(fSelectedObjects.begin(), fSelectedObjects.end(), obj);
  if (Found == fSelectedObjects.end())
    return nullptr;
  return fGrabHandles[Found - fSelectedObjects.begin()].get();
}

void TKXDesigner::UpdateSelectedObject(TKXGraphic* obj)
{
  if (TGrabHandles* Handles = GrabHandlesOf(obj))
    Handles->UpdatePosition();
}

void TKXDesigner::UpdateAllGrabHandles()
{
  for (auto& Handles : fGrabHandles)
    Handles->UpdatePosition();
}

bool TKXDesigner::PtInObject(TKXGraphic*& obj, int X, int Y) const
{
  for (auto Object = FObjects.rbegin(); Object != FObjects.rend(); ++Object) {
    if ((*Object)->CheckOnMouse(X, Y)) {
      obj = Object->get();
      return true;
    }
  }
  obj = nullptr;
  return false;
}

bool TKXDesigner::PtInSelectedArea(int X, int Y) const
{
  return std::any_of(fSelectedObjects.begin(), fSelectedObjects.end(), [X, Y](const TKXGraphic* Selected) {
    const QRect R = Selected->GetGrabHandlesRect();
    return R.x() <= X && X < R.x() + R.width() && R.y() <= Y && Y < R.y() + R.height();
  });
}

TObjectType TKXDesigner::SourceAt(int X, int Y) const
{
  for (auto Object = FObjects.rbegin(); Object != FObjects.rend(); ++Object) {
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
  FShiftState = Shift;
  setFocus();
  _X1 = _X2 = X;
  _Y1 = _Y2 = Y;
  if (Button != Qt::LeftButton) {
    FButtonState = Button == Qt::RightButton ? TButtonState::bsRight : TButtonState::bsNone;
    return;
  }
  FButtonState = TButtonState::bsLeft;
  TKXGraphic* obj = nullptr;
  const bool Hit = PtInObject(obj, X, Y) || PtInSelectedArea(X, Y);
  if (!Hit) {
    if (!(Shift & Qt::ControlModifier))
      UnselectAll();
    return;
  }
  if (obj != nullptr && !IsObjectSelected(obj)) {
    if (!(Shift & Qt::ShiftModifier)) {
      fSelectedObjects.clear();
      fGrabHandles.clear();
    }
    AddSelectedObject(obj);
  }
  if ((Shift & Qt::ControlModifier) || fSelectedObjects.empty())
    return;
  FMoving = true;
  FTempList = fSelectedObjects;
  for (TKXGraphic* Moved : FTempList)
    Moved->StartMoving(X, Y);
}

void TKXDesigner::KXMouseMove(Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  FShiftState = Shift;
  SetMousePosition(X, Y);
  if (FButtonState != TButtonState::bsLeft || !FMoving)
    return;
  for (TKXGraphic* Moved : FTempList)
    Moved->Moving(X, Y);
}

void TKXDesigner::KXMouseUp(Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  FShiftState = Shift;
  if (FButtonState == TButtonState::bsLeft && FMoving) {
    for (TKXGraphic* Moved : FTempList)
      Moved->Moved(X, Y);
    UpdateAllGrabHandles();
    UpdateScrollRange();
    SetModified(true);
  }
  FButtonState = TButtonState::bsNone;
  FMoving = false;
  FSizing = false;
  FTempList.clear();
}

void TKXDesigner::GrabMouseDown(TGrabHandle* Sender, Qt::KeyboardModifiers Shift, int X, int Y)
{
  FShiftState = Shift;
  FSizing = true;
  FTempList = fSelectedObjects;
  for (TKXGraphic* Sized : FTempList)
    Sized->StartSizing(X, Y, Sender->Position());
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
  for (TKXGraphic* Sized : FTempList)
    Sized->Sized(X, Y);
  FTempList.clear();
  UpdateAllGrabHandles();
  UpdateScrollRange();
  SetModified(true);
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

void TKXDesigner::mouseReleaseEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  KXMouseUp(Event->button(), Event->modifiers(), P.x(), P.y(), SourceAt(P.x(), P.y()));
}

void TKXDesigner::keyPressEvent(QKeyEvent* Event)
{
  FShiftState = Event->modifiers();
  if (Event->key() != Qt::Key_Escape) {
    QAbstractScrollArea::keyPressEvent(Event);
    return;
  }
  if (FMoving) {
    for (TKXGraphic* Moved : FTempList)
      Moved->CancelMoving();
    FMoving = false;
  } else if (FSizing) {
    for (TKXGraphic* Sized : FTempList)
      Sized->CancelSizing();
    FSizing = false;
  } else {
    UnselectAll();
  }
  FButtonState = TButtonState::bsNone;
  FTempList.clear();
}
