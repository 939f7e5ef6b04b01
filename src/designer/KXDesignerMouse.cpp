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

} // namespace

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

void TKXDesigner::RemoveSelectedEntry(TKXGraphic* obj)
{
  const auto Found = std::find(fSelectedObjects.begin(), fSelectedObjects.end(), obj);
  if (Found == fSelectedObjects.end())
    return;
  fGrabHandles.erase(fGrabHandles.begin() + (Found - fSelectedObjects.begin()));
  fSelectedObjects.erase(Found);
  DoSelectedChange();
}

void TKXDesigner::SelectAll()
{
  fSelectedObjects.clear();
  fGrabHandles.clear();
  for (const auto& Object : FObjects) {
    fSelectedObjects.push_back(Object.get());
    auto Handles = std::make_unique<TGrabHandles>(*this);
    Handles->SetControlObject(Object.get());
    fGrabHandles.push_back(std::move(Handles));
  }
  DoSelectedChange();
}

void TKXDesigner::ObjectSelection(const TRect& R, bool CrossSelect)
{
  const TRect Band = NormalizeRect(R);
  for (const auto& Object : FObjects)
    if (Object->ObjectInRect(Band, CrossSelect))
      AddSelectedObject(Object.get());
}

void TKXDesigner::RemoveSelectedObject()
{
  const std::vector<TKXGraphic*> Removed = fSelectedObjects;
  UnselectAll();
  for (auto Object = Removed.rbegin(); Object != Removed.rend(); ++Object)
    DeleteObject(*Object);
  SetModified(true);
}

void TKXDesigner::MoveSelectionBy(int dx, int dy)
{
  if (fSelectedObjects.empty())
    return;
  for (TKXGraphic* Object : fSelectedObjects) {
    Object->SetObjectPosition(dx, dy);
    UpdateSelectedObject(Object);
  }
  SetModified(true);
}

void TKXDesigner::SizeSelectionBy(int dx, int dy)
{
  for (TKXGraphic* Object : fSelectedObjects) {
    if (Object->SetObjectSize(dx, dy)) {
      UpdateSelectedObject(Object);
      SetModified(true);
    }
  }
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
  // A drawing tool draws its shape while dragging and makes it on release.
  if (FDrawObjectType != TObjectType::otNone)
    return;
  TKXGraphic* obj = nullptr;
  const bool Hit = PtInObject(obj, X, Y) || PtInSelectedArea(X, Y);
  if (!Hit) {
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
      fSelectedObjects.clear();
      fGrabHandles.clear();
      AddSelectedObject(obj);
    }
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
  if (FButtonState != TButtonState::bsLeft)
    return;
  const bool Spanned = _X2 != _X1 || _Y2 != _Y1;
  if (FDrawObjectType == TObjectType::otNone) {
    if (FMoving) {
      for (TKXGraphic* Moved : FTempList)
        Moved->Moving(X, Y);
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
  if (Spanned)
    DrawObject({_X1, _Y1, _X2, _Y2}, FDrawObjectType);
  DrawObject({_X1, _Y1, End.x(), End.y()}, FDrawObjectType);
  _X2 = End.x();
  _Y2 = End.y();
}

void TKXDesigner::KXMouseUp(Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
  FShiftState = Shift;
  const bool Click = _X2 == _X1 && _Y2 == _Y1;
  const TObjectType Tool = FDrawObjectType;
  if (FButtonState == TButtonState::bsLeft && Tool != TObjectType::otNone) {
    TRect Rect;
    if (Click) {
      const TObjectSize Size = DefaultObjectSize[static_cast<size_t>(Tool)];
      Rect = {_X1, _Y1, _X1 + Unit2Pixel(Size.Width), _Y1 + Unit2Pixel(Size.Height)};
    } else {
      DrawObject({_X1, _Y1, _X2, _Y2}, Tool);
      QPoint End(_X2, _Y2);
      if ((Shift & Qt::ShiftModifier) && IsLineTool(Tool))
        End = ConstrainedLineEnd(X, Y);
      Rect = {_X1, _Y1, End.x(), End.y()};
    }
    AddObject(Tool, Rect);
  } else if (FButtonState == TButtonState::bsLeft && FMoving) {
    for (TKXGraphic* Moved : FTempList)
      Moved->Moved(X, Y);
    UpdateAllGrabHandles();
    UpdateScrollRange();
    SetModified(true);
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
  if (FSingleDrawMode && FDrawObjectType != TObjectType::otNone)
    SetDrawObjectType(TObjectType::otNone);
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
  const bool Ctrl = Event->modifiers() & Qt::ControlModifier;
  const bool Shift = Event->modifiers() & Qt::ShiftModifier;
  const int Step = Ctrl ? 5 : 1;
  QPoint Delta;
  switch (Event->key()) {
  case Qt::Key_Escape:
    CancelGesture();
    return;
  case Qt::Key_Delete:
    RemoveSelectedObject();
    return;
  case Qt::Key_A:
    if (Ctrl)
      SelectAll();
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
  if (Shift)
    SizeSelectionBy(Delta.x(), Delta.y());
  else
    MoveSelectionBy(Delta.x(), Delta.y());
}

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
    UnselectAll();
  }
  FButtonState = TButtonState::bsNone;
  FTempList.clear();
}
