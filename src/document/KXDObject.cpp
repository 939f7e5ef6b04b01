#include "document/KXDObject.h"

#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "platform/Rounding.h"
#include "printengine/KXPPreview.h"

#include <QPainter>
#include <QPainterPath>

#include <cstdlib>

namespace {

constexpr long double MMPerInch = 25.4L;

// The hit margin around an object, in pixels, so thin objects can be caught.
constexpr int HitMargin = 4;

// The share of a grouped object's edge that follows the group's moving edge;
// a group with no extent on that axis moves the object's edge as if it were alone.
long double GroupFactor(int Distance, int Extent, long double Alone)
{
  return Extent == 0 ? Alone : static_cast<long double>(Distance) / Extent;
}

} // namespace

TKXGraphic::TKXGraphic(TKXDesignSurface& AOwner)
    : FDesigner(&AOwner), FRulerUnit(AOwner.RulerUnit()), FLayer(AOwner.CurrentLayer()), FFont(LanguageText(1), 10)
{
}

void TKXGraphic::SetFont(const QFont& Value)
{
  FFont = Value;
  Invalidate();
}

long double TKXGraphic::FromUnit(long double Value) const
{
  return FRulerUnit == TRulerUnit::ruInch ? Value * MMPerInch : Value;
}

long double TKXGraphic::ToUnit(long double Value) const
{
  return FRulerUnit == TRulerUnit::ruInch ? Value / MMPerInch : Value;
}

long double TKXGraphic::ObjectLeft() const
{
  return ToUnit(FObjectLeft);
}

long double TKXGraphic::ObjectTop() const
{
  return ToUnit(FObjectTop);
}

long double TKXGraphic::ObjectWidth() const
{
  return ToUnit(FObjectWidth);
}

long double TKXGraphic::ObjectHeight() const
{
  return ToUnit(FObjectHeight);
}

long double TKXGraphic::PenWidth() const
{
  return ToUnit(FPenWidth);
}

void TKXGraphic::SetObjectLeft(long double Value)
{
  FObjectLeft = FromUnit(Value);
  SetBounds(MM2Pixel(FObjectLeft) - Designer().HorzScrollPosition(), Top(), Width(), Height());
}

void TKXGraphic::SetObjectTop(long double Value)
{
  FObjectTop = FromUnit(Value);
  SetBounds(Left(), MM2Pixel(FObjectTop) - Designer().VertScrollPosition(), Width(), Height());
}

void TKXGraphic::SetObjectWidth(long double Value)
{
  FObjectWidth = FromUnit(Value);
  SetBounds(Left(), Top(), MM2Pixel(FObjectWidth), Height());
}

void TKXGraphic::SetObjectHeight(long double Value)
{
  FObjectHeight = FromUnit(Value);
  SetBounds(Left(), Top(), Width(), MM2Pixel(FObjectHeight));
}

void TKXGraphic::SetPenWidth(long double Value)
{
  FPenWidth = FromUnit(Value);
  FPen.Width = MM2Pixel(FPenWidth);
  Invalidate();
}

void TKXGraphic::SetZoom(int Value)
{
  FZoom = Value;
  SetObjectBoundsToBounds();
}

void TKXGraphic::SetRulerUnit(TRulerUnit Value)
{
  if (FRulerUnit == Value)
    return;
  FRulerUnit = Value;
  Invalidate();
}

void TKXGraphic::SetBrush(const TBrush& Value)
{
  FBrush = Value;
  StyleChanged();
}

void TKXGraphic::SetPen(const TPen& Value)
{
  FPen = Value;
  StyleChanged();
}

void TKXGraphic::StyleChanged()
{
  Invalidate();
}

void TKXGraphic::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  const TRect NewBounds{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
  if (NewBounds == FBounds)
    return;
  Invalidate();
  FBounds = NewBounds;
  Invalidate();
}

void TKXGraphic::SetVisible(bool Value)
{
  if (FVisible == Value)
    return;
  FVisible = Value;
  Designer().InvalidateRect(FBounds);
}

void TKXGraphic::ScrollBy(int DeltaX, int DeltaY)
{
  FBounds = {FBounds.Left + DeltaX, FBounds.Top + DeltaY, FBounds.Right + DeltaX, FBounds.Bottom + DeltaY};
}

void TKXGraphic::Invalidate()
{
  if (FVisible)
    Designer().InvalidateRect(FBounds);
}

long double TKXGraphic::PixelsPerMM() const
{
  return Designer().PixelsPerInch() / MMPerInch * FZoom / 100;
}

int TKXGraphic::MM2Pixel(long double Value) const
{
  return static_cast<int>(Round(Value * PixelsPerMM()));
}

long double TKXGraphic::Pixel2MM(int Value) const
{
  return Value / PixelsPerMM();
}

int TKXGraphic::Unit2Pixel(long double Value) const
{
  if (Value <= 0)
    return 0;
  if (FRulerUnit == TRulerUnit::ruInch)
    return static_cast<int>(Round(Value * Designer().PixelsPerInch() * FZoom / 100));
  return MM2Pixel(Value);
}

long double TKXGraphic::Pixel2Unit(int Value) const
{
  if (Value <= 0)
    return 0;
  if (FRulerUnit == TRulerUnit::ruInch)
    return Value / (static_cast<long double>(Designer().PixelsPerInch()) * FZoom / 100);
  return Pixel2MM(Value);
}

bool TKXGraphic::CheckOnMouse(int X, int Y) const
{
  return Left() - HitMargin <= X && X <= Left() + Width() + HitMargin && Top() - HitMargin <= Y &&
         Y <= Top() + Height() + HitMargin;
}

void TKXGraphic::SetObjectBoundsToBounds()
{
  FPen.Width = MM2Pixel(FPenWidth);
  // Each edge is rounded by itself, so the right edge is round(left) + round(width).
  SetBounds(MM2Pixel(FObjectLeft) - Designer().HorzScrollPosition(),
            MM2Pixel(FObjectTop) - Designer().VertScrollPosition(), MM2Pixel(FObjectWidth), MM2Pixel(FObjectHeight));
}

void TKXGraphic::SetObjectBounds(const TRect& ARect)
{
  const TRect R = NormalizeRect(ARect);
  FObjectLeft = Pixel2MM(Designer().HorzScrollPosition() + R.Left);
  FObjectTop = Pixel2MM(Designer().VertScrollPosition() + R.Top);
  FObjectWidth = Pixel2MM(R.Width());
  FObjectHeight = Pixel2MM(R.Height());
  SetObjectBoundsToBounds();
}

void TKXGraphic::SetObjectBounds2(const TRect& ARect)
{
  SetObjectBounds(ARect);
}

void TKXGraphic::SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight)
{
  FObjectLeft = ALeft;
  FObjectTop = ATop;
  FObjectWidth = AWidth;
  FObjectHeight = AHeight;
  SetObjectBoundsToBounds();
}

bool TKXGraphic::ShowPropertyEditor(int)
{
  return true;
}

bool TKXGraphic::ShowPropertyEditor2(TRect&, const QString&)
{
  return true;
}

bool TKXGraphic::ShowPropertyEditor4(const QString&)
{
  return true;
}

bool TKXGraphic::ShowPropertyEditor3()
{
  return true;
}

bool TKXGraphic::SetProperty(const TKXGraphic* obj, int cmd)
{
  if (obj == nullptr)
    return true;
  TBrush NewBrush = FBrush;
  TPen NewPen = FPen;
  if (cmd & 0x01)
    NewBrush.Color = obj->Brush().Color;
  if (cmd & 0x02)
    NewBrush.Style = obj->Brush().Style;
  if (cmd & 0x04)
    NewPen.Color = obj->Pen().Color;
  if (cmd & 0x08)
    NewPen.Mode = obj->Pen().Mode;
  if (cmd & 0x10)
    NewPen.Style = obj->Pen().Style;
  if (cmd & 0x20)
    NewPen.Width = obj->Pen().Width;
  SetBrush(NewBrush);
  SetPen(NewPen);
  return true;
}

TRect TKXGraphic::DrawRect(long double Factor) const
{
  long double OriginLeft = 0;
  long double OriginTop = 0;
  const TDesignType Type = Designer().DesignType();
  if (Type == TDesignType::dtKVO || Type == TDesignType::dtKVF) {
    const TKXLabelBox Sheet = Designer().SheetBox();
    OriginLeft = Sheet.Left;
    OriginTop = Sheet.Top;
  }
  const long double L = FObjectLeft - OriginLeft;
  const long double T = FObjectTop - OriginTop;
  return {static_cast<int>(Round(Factor * L)), static_cast<int>(Round(Factor * T)),
          static_cast<int>(Round(Factor * (L + FObjectWidth))), static_cast<int>(Round(Factor * (T + FObjectHeight)))};
}

void TKXGraphic::Draw(QPainter& Canvas, long double Factor) const
{
  const TRect R = DrawRect(Factor);
  // A rectangle in the Windows sense: the outline lies inside right and bottom.
  Canvas.drawRect(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
}

void TKXGraphic::Print(TKXPPreview& Preview, long double, long double, long double, long double)
{
  TKXPCanvas& Canvas = Preview.Canvas();
  Canvas.Brush() = TKXPBrush{FBrush.Color, FBrush.Style};
  Canvas.Pen() =
      TKXPPen{FPen.Color, FPen.Style, static_cast<int>(Round(Designer().PixelsPerInch() / MMPerInch * FPenWidth))};
  Canvas.PenWidth = FPenWidth;
}

TKXGraphic::TPrintPlace TKXGraphic::PrintPlace(long double OriginLeft, long double OriginTop, long double ClipAdjX,
                                               long double ClipAdjY) const
{
  const TKXLabelBox Sheet = Designer().SheetBox();
  TPrintPlace Place;
  Place.X = OriginLeft + FObjectLeft - Sheet.Left;
  Place.Y = OriginTop + FObjectTop - Sheet.Top;
  Place.X2 = Place.X + FObjectWidth;
  Place.Y2 = Place.Y + FObjectHeight;
  GetPrintClipInfo(Designer(), Place.OuterClip, Place.InnerClip, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  return Place;
}

QRect TKXGraphic::GetGrabHandlesRect() const
{
  return QRect(Left(), Top(), Width(), Height());
}

void TKXGraphic::DrawObject(const TRect& NewRect)
{
  Designer().ToggleTrackingShape({TKXTrackingKind::Rectangle, NewRect, true, 0});
}

TRect TKXGraphic::MovedOutline(int dx, int dy) const
{
  return {Left() + dx, Top() + dy, Left() + Width() + dx, Top() + Height() + dy};
}

void TKXGraphic::StartMoving(int x, int y)
{
  if (FLock)
    return;
  FIsFirst = true;
  _x1 = _x2 = x;
  _y1 = _y2 = y;
}

void TKXGraphic::Moving(int x, int y)
{
  if (FLock)
    return;
  if (_x2 != _x1 || _y2 != _y1 || !FIsFirst) {
    if (!FIsFirst)
      DrawObject(MovedOutline(_x2 - _x1, _y2 - _y1));
    FIsFirst = false;
    DrawObject(MovedOutline(x - _x1, y - _y1));
  }
  _x2 = x;
  _y2 = y;
}

void TKXGraphic::Moved(int x, int y)
{
  if (FLock)
    return;
  CancelMoving();
  SetObjectBounds(MovedOutline(x - _x1, y - _y1));
}

void TKXGraphic::CancelMoving()
{
  if (FLock)
    return;
  // Only an outline that was drawn is taken away; a click without a drag drew none.
  if (!FIsFirst)
    DrawObject(MovedOutline(_x2 - _x1, _y2 - _y1));
  FIsFirst = true;
}

void TKXGraphic::CheckShiftState(int& x, int& y)
{
  if (!(Designer().ShiftState() & Qt::ShiftModifier))
    return;
  const int dx = std::abs(x - _x1);
  const int dy = std::abs(y - _y1);
  if (dy > dx)
    y = y < _y1 ? _y1 - dx : _y1 + dx;
  else
    x = x < _x1 ? _x1 - dy : _x1 + dy;
}

void TKXGraphic::StartSizing(int x, int y, int HandlePosition)
{
  if (FLock)
    return;
  FIsFirst = true;
  FHandlePosition = HandlePosition;
  _x1 = _x2 = x;
  _y1 = _y2 = y;
  if (FGroupID == 0) {
    _Left = 1;
    _Top = 1;
    _Right = 0;
    _Bottom = 0;
  } else {
    const TRect& G = FTopMostGroupRect;
    _Left = GroupFactor(G.Right - Left(), G.Width(), 1);
    _Top = GroupFactor(G.Bottom - Top(), G.Height(), 1);
    _Right = GroupFactor(G.Right - (Left() + Width()), G.Width(), 0);
    _Bottom = GroupFactor(G.Bottom - (Top() + Height()), G.Height(), 0);
  }
  const bool FlipHorizontal = HandlePosition == 3 || HandlePosition == 5 || HandlePosition == 8;
  const bool FlipVertical = HandlePosition == 6 || HandlePosition == 7 || HandlePosition == 8;
  if (FlipHorizontal) {
    _Left = 1 - _Left;
    _Right = 1 - _Right;
  }
  if (FlipVertical) {
    _Top = 1 - _Top;
    _Bottom = 1 - _Bottom;
  }
}

TRect TKXGraphic::GetSizingOffsets(int dx, int dy) const
{
  return {static_cast<int>(Round(dx * _Left)), static_cast<int>(Round(dy * _Top)), static_cast<int>(Round(dx * _Right)),
          static_cast<int>(Round(dy * _Bottom))};
}

bool TKXGraphic::SizingOutline(int& x, int& y, bool AdjustForShift, TRect& Outline)
{
  int dx = 0;
  int dy = 0;
  switch (FHandlePosition) {
  case 2:
  case 7:
    dy = y - _y1;
    break;
  case 4:
  case 5:
    dx = x - _x1;
    break;
  case 1:
  case 3:
  case 6:
  case 8:
    if (AdjustForShift)
      CheckShiftState(x, y);
    dx = x - _x1;
    dy = y - _y1;
    break;
  default:
    return false;
  }
  const TRect o = GetSizingOffsets(dx, dy);
  Outline = {Left() + o.Left, Top() + o.Top, Left() + Width() + o.Right, Top() + Height() + o.Bottom};
  return true;
}

void TKXGraphic::Sizing(int x, int y)
{
  if (FLock)
    return;
  if (_x2 != _x1 || _y2 != _y1 || !FIsFirst) {
    TRect NewOutline;
    if (SizingOutline(x, y, IsCornerHandle(FHandlePosition), NewOutline)) {
      if (!FIsFirst)
        RemoveSizingRect();
      FIsFirst = false;
      DrawObject(NewOutline);
    }
  }
  _x2 = x;
  _y2 = y;
}

void TKXGraphic::RemoveSizingRect()
{
  int x = _x2;
  int y = _y2;
  TRect OldOutline;
  // The recorded point already carries the Shift adjustment.
  if (SizingOutline(x, y, false, OldOutline))
    DrawObject(OldOutline);
}

void TKXGraphic::Sized(int x, int y)
{
  if (FLock)
    return;
  if (!FIsFirst)
    RemoveSizingRect();
  TRect NewOutline;
  if (SizingOutline(x, y, IsCornerHandle(FHandlePosition), NewOutline))
    SetObjectBounds(NewOutline);
  FIsFirst = true;
}

void TKXGraphic::CancelSizing()
{
  if (FLock)
    return;
  if (!FIsFirst)
    RemoveSizingRect();
  FIsFirst = true;
}

bool TKXGraphic::ObjectInRect(const TRect& R, bool CrossSelect) const
{
  const TRect O{Left(), Top(), Left() + Width() + 1, Top() + Height() + 1};
  const TRect I = IntersectRect(R, O);
  if (I.IsEmpty())
    return false;
  return CrossSelect || I == O;
}

bool TKXGraphic::SetObjectSize(int X, int Y)
{
  if (FLock || (X == 0 && Y == 0) || Width() + X < 0 || Height() + Y < 0)
    return false;
  SetBounds(Left(), Top(), Width() + X, Height() + Y);
  FObjectWidth = Pixel2MM(Width());
  FObjectHeight = Pixel2MM(Height());
  return true;
}

void TKXGraphic::SetObjectPosition(int X, int Y)
{
  if (FLock || (X == 0 && Y == 0))
    return;
  FObjectLeft = Pixel2MM(Left() + X + Designer().HorzScrollPosition());
  FObjectTop = Pixel2MM(Top() + Y + Designer().VertScrollPosition());
  SetBounds(Left() + X, Top() + Y, Width(), Height());
}

void TKXGraphic::StartPrint() {}

void TKXGraphic::SetEqualToLabelSize()
{
  const TKXLabelBox Sheet = Designer().SheetBox();
  SetObjectBounds(Sheet.Left, Sheet.Top, Sheet.Width, Sheet.Height);
  Designer().UpdateSelectedObject(this);
}

void TKXGraphic::SetPositionToLabelCenter()
{
  const TKXLabelBox Sheet = Designer().SheetBox();
  SetObjectBounds(Sheet.Left + (Sheet.Width - FObjectWidth) / 2, Sheet.Top + (Sheet.Height - FObjectHeight) / 2,
                  FObjectWidth, FObjectHeight);
  Designer().UpdateSelectedObject(this);
}

void TKXGraphic::Paint(QPainter&) {}

bool TKXGraphic::IsCornerHandle(int Handle)
{
  return Handle == 1 || Handle == 3 || Handle == 6 || Handle == 8;
}

void TKXGraphic::PrepareCanvas(QPainter& Canvas) const
{
  Canvas.setPen(ToQPen(FPen));
  Canvas.setBrush(ToQBrush(FBrush));
  if (Designer().Clipping() && !Designer().ClipRgn().isEmpty())
    Canvas.setClipPath(Designer().ClipRgn().translated(-Left(), -Top()), Qt::IntersectClip);
}

void TKXGraphic::PrepareDrawCanvas(QPainter& Canvas, long double Factor) const
{
  TPen Scaled = FPen;
  Scaled.Width = static_cast<int>(Round(Factor * FPenWidth));
  Canvas.setPen(ToQPen(Scaled));
  Canvas.setBrush(ToQBrush(FBrush));
}

TRect TKXGraphic::PenInsetBox() const
{
  const int w = FPen.Width;
  if (w == 0)
    return {0, 0, Width(), Height()};
  return {w / 2, w / 2, Width() - w + w / 2 + 1, Height() - w + w / 2 + 1};
}
