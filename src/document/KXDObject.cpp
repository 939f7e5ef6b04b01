#include "document/KXDObject.h"

#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "document/KXDHitTest.h"
#include "document/KXDInk.h"
#include "platform/Units.h"
#include "printengine/KXPKeptPictures.h"
#include "printengine/KXPPreview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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
  const TKXPixelGrid Grid = ViewGrid();
  SetObjectGeometry(Grid.XMM(ALeft), Grid.YMM(ATop), Grid.LengthMM(AWidth), Grid.LengthMM(AHeight));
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
  if (Designer().Repaints())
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
  if (FVisible && Designer().Repaints())
    Designer().InvalidateRect(InkBounds());
}

void TKXGraphic::GeometryChanged(const TRect& OldInkBounds)
{
  FInk.reset();
  if (!FVisible || !Designer().Repaints())
    return;
  Designer().InvalidateRect(OldInkBounds);
  Designer().InvalidateRect(InkBounds());
}

long double TKXGraphic::ViewPpi() const
{
  return ViewGrid().ZoomedPpi();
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

void TKXGraphic::SetPixelBox(const TRect& ARect, const TKXPixelGrid& Grid)
{
  const TRect R = NormalizeRect(ARect);
  SetObjectGeometry(Grid.XMM(R.Left), Grid.YMM(R.Top), Grid.LengthMM(R.Width()), Grid.LengthMM(R.Height()));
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
  const TKXPixelGrid Grid = ViewGrid();
  const TKXInkCorner Corner{Grid.LabelX, Grid.LabelY};
  const TKXLabelClipShape Shape = Designer().LabelClipShape();
  if (FInk && FInk->RecordedFor(Corner, Shape))
    return *FInk;
  TKXPPreview& Recorder = Designer().InkRecorder();
  Recorder.ActivePage().ClearObjects();
  // Recorded with the label's corner where the view shows it, each printable
  // rounds to the pixel the view shows the object on.
  const_cast<TKXGraphic*>(this)->Print(Recorder, Corner.Left, Corner.Top, 0, 0);
  auto Kept = std::make_unique<TKXInk>();
  Kept->Take(Recorder.ActivePage(), Corner, Shape);
  FInk = std::move(Kept);
  return *FInk;
}

void TKXGraphic::DrawInk(QPainter& Canvas, double Ppi, QPoint Offset, bool Clip, TKXPKeptPictures* KeptPictures) const
{
  Ink().Draw(Canvas, Ppi, Offset, Clip, TKXPWindowDrawing(Designer().InkRecorder(), KeptPictures));
}

void TKXGraphic::Draw(QPainter& Canvas, long double Factor) const
{
  const double Ppi = static_cast<double>(PpiOfPixelsPerMM(Factor));
  // The ink lies where the view shows the label; the picture starts at the label's corner.
  const TKXPixelGrid Grid = ViewGrid();
  DrawInk(Canvas, Ppi, QPoint(MMToPixels(Grid.LabelX, Ppi), MMToPixels(Grid.LabelY, Ppi)), true);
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
  TPrintPlace Place;
  Place.X = OriginLeft + FObjectLeft;
  Place.Y = OriginTop + FObjectTop;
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

void TKXGraphic::SetHandleBox(const TKXHandleBox& Box, const TKXPixelGrid* Grid)
{
  if (FLock)
    return;
  if (Grid != nullptr) {
    SetPixelBox(TRect{Grid->X(Box.Left), Grid->Y(Box.Top), Grid->X(Box.Right), Grid->Y(Box.Bottom)}, *Grid);
    return;
  }
  SetObjectBounds(std::min(Box.Left, Box.Right), std::min(Box.Top, Box.Bottom), std::abs(Box.Right - Box.Left),
                  std::abs(Box.Bottom - Box.Top));
}

bool TKXGraphic::ObjectInRect(const QRectF& Band, long double, bool CrossSelect) const
{
  return CrossSelect ? BandMeetsMM(Band, BoxMM()) : BandHoldsMM(Band, BoxMM());
}

bool TKXGraphic::SizeBy(int X, int Y, const TKXPixelGrid& Grid)
{
  const int OldWidth = Grid.Length(FObjectWidth);
  const int OldHeight = Grid.Length(FObjectHeight);
  if (FLock || (X == 0 && Y == 0) || OldWidth + X < 0 || OldHeight + Y < 0)
    return false;
  SetObjectGeometry(FObjectLeft, FObjectTop, Grid.LengthMM(OldWidth + X), Grid.LengthMM(OldHeight + Y));
  return true;
}

void TKXGraphic::MoveBy(long double dx, long double dy, const TKXPixelGrid* Grid, bool PositionOnly)
{
  if (FLock)
    return;
  if (Grid == nullptr) {
    SetObjectGeometry(FObjectLeft + dx, FObjectTop + dy, FObjectWidth, FObjectHeight);
    return;
  }
  const int NewLeft = Grid->X(FObjectLeft) + Grid->Length(dx);
  const int NewTop = Grid->Y(FObjectTop) + Grid->Length(dy);
  if (PositionOnly)
    SetObjectGeometry(Grid->XMM(NewLeft), Grid->YMM(NewTop), FObjectWidth, FObjectHeight);
  else
    SetPixelBox(TRect{NewLeft, NewTop, NewLeft + Grid->Length(FObjectWidth), NewTop + Grid->Length(FObjectHeight)},
                *Grid);
}

void TKXGraphic::StartPrint() {}

void TKXGraphic::SetEqualToLabelSize()
{
  const TKXLabelSize Label = Designer().LabelSize();
  SetObjectBounds(0, 0, Label.Width, Label.Height);
  Designer().UpdateSelectedObject(this);
}

void TKXGraphic::SetPositionToLabelCenter()
{
  const TKXLabelSize Label = Designer().LabelSize();
  SetObjectBounds((Label.Width - FObjectWidth) / 2, (Label.Height - FObjectHeight) / 2, FObjectWidth, FObjectHeight);
  Designer().UpdateSelectedObject(this);
}
