#include "document/KXDObject.h"

#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "document/KXDHitTest.h"
#include "document/KXDInk.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"

#include <QPainter>
#include <QPainterPath>

#include <cstdlib>

namespace {

// The share of a grouped object's edge that follows the group's moving edge;
// a group with no extent on that axis moves the object's edge as if it were alone.
long double GroupFactor(int Distance, int Extent, long double Alone)
{
  return Extent == 0 ? Alone : static_cast<long double>(Distance) / Extent;
}

} // namespace

TKXGraphic::TKXGraphic(TKXDesignSurface& AOwner)
    : FDesigner(&AOwner), FLayer(AOwner.CurrentLayer()), FFont(LanguageText(1), 10)
{
}

void TKXGraphic::SetFont(const QFont& Value)
{
  FFont = Value;
  Invalidate();
}

TKXGraphic::~TKXGraphic() = default;

long double TKXGraphic::ObjectLeft() const
{
  return MMToRulerUnit(FObjectLeft, RulerUnit());
}

long double TKXGraphic::ObjectTop() const
{
  return MMToRulerUnit(FObjectTop, RulerUnit());
}

long double TKXGraphic::ObjectWidth() const
{
  return MMToRulerUnit(FObjectWidth, RulerUnit());
}

long double TKXGraphic::ObjectHeight() const
{
  return MMToRulerUnit(FObjectHeight, RulerUnit());
}

long double TKXGraphic::PenWidth() const
{
  return MMToRulerUnit(FPenWidth, RulerUnit());
}

void TKXGraphic::SetObjectLeft(long double Value)
{
  SetObjectGeometry(RulerUnitToMM(Value, RulerUnit()), FObjectTop, FObjectWidth, FObjectHeight);
}

void TKXGraphic::SetObjectTop(long double Value)
{
  SetObjectGeometry(FObjectLeft, RulerUnitToMM(Value, RulerUnit()), FObjectWidth, FObjectHeight);
}

void TKXGraphic::SetObjectWidth(long double Value)
{
  SetObjectGeometry(FObjectLeft, FObjectTop, RulerUnitToMM(Value, RulerUnit()), FObjectHeight);
}

void TKXGraphic::SetObjectHeight(long double Value)
{
  SetObjectGeometry(FObjectLeft, FObjectTop, FObjectWidth, RulerUnitToMM(Value, RulerUnit()));
}

void TKXGraphic::SetPenWidth(long double Value)
{
  SetPenWidthMM(RulerUnitToMM(Value, RulerUnit()));
}

void TKXGraphic::SetPenWidthMM(long double Value)
{
  const TRect Old = InkBounds();
  FPenWidth = Value;
  FPen.Width = MMToPixels(FPenWidth, Designer().PixelsPerInch());
  GeometryChanged(Old);
}

void TKXGraphic::SetBrush(const TBrush& Value)
{
  FBrush = Value;
  StyleChanged();
}

void TKXGraphic::SetPen(const TPen& Value)
{
  FPen = Value;
  FPen.Width = MMToPixels(FPenWidth, Designer().PixelsPerInch());
  StyleChanged();
}

void TKXGraphic::StyleChanged()
{
  Invalidate();
}

void TKXGraphic::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  SetObjectGeometry(Pixel2MM(ALeft + Designer().HorzScrollPosition()), Pixel2MM(ATop + Designer().VertScrollPosition()),
                    Pixel2MM(AWidth), Pixel2MM(AHeight));
}

void TKXGraphic::SetObjectGeometry(long double ALeft, long double ATop, long double AWidth, long double AHeight)
{
  const TRect Old = InkBounds();
  FObjectLeft = ALeft;
  FObjectTop = ATop;
  FObjectWidth = AWidth;
  FObjectHeight = AHeight;
  GeometryChanged(Old);
}

void TKXGraphic::SetVisible(bool Value)
{
  if (FVisible == Value)
    return;
  FVisible = Value;
  Designer().InvalidateRect(InkBounds());
}

TRect TKXGraphic::InkBounds() const
{
  // Paper strokes an outline on the box's edge, so half a pen (and a pixel
  // of rounding) may lie outside it.
  const int Grow = MMToPixels(FPenWidth, ViewPpi()) / 2 + 2;
  const TRect B = BoundsRect();
  return {B.Left - Grow, B.Top - Grow, B.Right + Grow, B.Bottom + Grow};
}

void TKXGraphic::Invalidate()
{
  FInk.reset();
  if (FVisible)
    Designer().InvalidateRect(InkBounds());
}

void TKXGraphic::GeometryChanged(const TRect& OldInkBounds)
{
  FInk.reset();
  if (!FVisible)
    return;
  Designer().InvalidateRect(OldInkBounds);
  Designer().InvalidateRect(InkBounds());
}

long double TKXGraphic::ViewPpi() const
{
  return ZoomedPpi(Designer().PixelsPerInch(), Designer().Zoom());
}

int TKXGraphic::MM2Pixel(long double Value) const
{
  return MMToPixels(Value, ViewPpi());
}

long double TKXGraphic::Pixel2MM(int Value) const
{
  return PixelsToMM(Value, ViewPpi());
}

int TKXGraphic::Unit2Pixel(long double Value) const
{
  if (Value <= 0)
    return 0;
  return RulerUnitToPixels(Value, RulerUnit(), ViewPpi());
}

long double TKXGraphic::Pixel2Unit(int Value) const
{
  if (Value <= 0)
    return 0;
  return PixelsToRulerUnit(Value, RulerUnit(), ViewPpi());
}

bool TKXGraphic::CheckOnMouse(QPointF Point, long double Tolerance) const
{
  return PtInBoxMM(BoxMM(), Point, static_cast<double>(Tolerance));
}

void TKXGraphic::SetObjectBounds(const TRect& ARect)
{
  const TRect R = NormalizeRect(ARect);
  SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TKXGraphic::SetObjectBounds2(const TRect& ARect)
{
  SetObjectBounds(ARect);
}

void TKXGraphic::SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight)
{
  SetObjectGeometry(ALeft, ATop, AWidth, AHeight);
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
  SetBrush(NewBrush);
  SetPen(NewPen);
  if (cmd & 0x20)
    SetPenWidthMM(obj->PenWidthMM());
  return true;
}

const TKXInk& TKXGraphic::Ink() const
{
  const TKXLabelBox Box = Designer().SheetBox();
  const TKXLabelClipShape Shape = Designer().LabelClipShape();
  if (FInk && FInk->RecordedFor(Box, Shape))
    return *FInk;
  TKXPPreview& Recorder = Designer().InkRecorder();
  Recorder.ActivePage().ClearObjects();
  // Recorded with the label where the page has it, a printable's position is
  // the object's own millimetres on the page.
  const_cast<TKXGraphic*>(this)->Print(Recorder, Box.Left, Box.Top, 0, 0);
  auto Kept = std::make_unique<TKXInk>();
  Kept->Take(Recorder.ActivePage(), Box, Shape);
  FInk = std::move(Kept);
  return *FInk;
}

void TKXGraphic::DrawInk(QPainter& Canvas, double Ppi, QPoint Offset, bool Clip) const
{
  Ink().Draw(Canvas, Ppi, Offset, Clip, Designer().InkRecorder());
}

void TKXGraphic::Draw(QPainter& Canvas, long double Factor) const
{
  const double Ppi = static_cast<double>(PpiOfPixelsPerMM(Factor));
  // Objects of every kind of page keep the surface's millimetres, where the
  // label lies at the outline's corner.
  const TKXLabelBox Sheet = Designer().SheetBox();
  DrawInk(Canvas, Ppi, QPoint(MMToPixels(Sheet.Left, Ppi), MMToPixels(Sheet.Top, Ppi)), true);
}

void TKXGraphic::Print(TKXPPreview& Preview, long double, long double, long double, long double)
{
  TKXPCanvas& Canvas = Preview.Canvas();
  Canvas.Brush() = TKXPBrush{FBrush.Color, FBrush.Style};
  Canvas.Pen() = TKXPPen{FPen.Color, FPen.Style, MMToPixels(FPenWidth, Designer().PixelsPerInch())};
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

bool TKXGraphic::ObjectInRect(const QRectF& Band, long double, bool CrossSelect) const
{
  return CrossSelect ? BandMeetsMM(Band, BoxMM()) : BandHoldsMM(Band, BoxMM());
}

bool TKXGraphic::SetObjectSize(int X, int Y)
{
  if (FLock || (X == 0 && Y == 0) || Width() + X < 0 || Height() + Y < 0)
    return false;
  SetObjectGeometry(FObjectLeft, FObjectTop, Pixel2MM(Width() + X), Pixel2MM(Height() + Y));
  return true;
}

void TKXGraphic::SetObjectPosition(int X, int Y)
{
  if (FLock || (X == 0 && Y == 0))
    return;
  SetObjectGeometry(Pixel2MM(Left() + X + Designer().HorzScrollPosition()),
                    Pixel2MM(Top() + Y + Designer().VertScrollPosition()), FObjectWidth, FObjectHeight);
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

bool TKXGraphic::IsCornerHandle(int Handle)
{
  return Handle == 1 || Handle == 3 || Handle == 6 || Handle == 8;
}
