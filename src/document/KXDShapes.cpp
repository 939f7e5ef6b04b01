#include "document/KXDShapes.h"

#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "document/KXDShapeDialogs.h"
#include "printengine/KXPObjects.h"
#include "printengine/KXPPreview.h"

#include <QPainterPath>

TKXEllipse::TKXEllipse(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetObjectType(TObjectType::otEllipse);
  SetObjectName(LanguageText(26));
  SetBrush({Brush().Color, bsClear});
}

bool TKXEllipse::CheckOnMouse(int X, int Y) const
{
  return PtInEllipseFrame(QPoint(Left(), Top()), QPoint(Left() + Width(), Top() + Height()), QPoint(X, Y), 4,
                          Brush().Style == bsClear);
}

bool TKXEllipse::ObjectInRect(const TRect& R, bool CrossSelect) const
{
  if (!CrossSelect)
    return TKXGraphic::ObjectInRect(R, false);
  QPainterPath Shape;
  Shape.addEllipse(QRectF(Left(), Top(), Width() + 1, Height() + 1));
  return Shape.intersects(QRectF(NormalizeRect(R).ToQRect()));
}

void TKXEllipse::DrawObject(const TRect& NewRect)
{
  Designer().ToggleTrackingShape({TKXTrackingKind::Ellipse, NewRect, true, 0, 0});
}

bool TKXEllipse::ShowPropertyEditor(int mode)
{
  if (mode != 2)
    return true;
  TKXShapeDialogFields Fields = ShapeDialogFieldsOf(*this, ObjectName() + LanguageText(15));
  if (RunShapeDialog(*this, Fields))
    Designer().SetModified(true);
  return true;
}

void TKXEllipse::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  Preview.Canvas().Ellipse(B.X, B.Y, B.X2, B.Y2, KXPMillimeters, B.OuterClip, B.InnerClip, 0);
}

TKXGradRect::TKXGradRect(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetObjectType(TObjectType::otGradRect);
  SetObjectName(LanguageText(23));
  SetBrush({Brush().Color, bsSolid});
}

void TKXGradRect::SetStartColor(TColor Value)
{
  if (Value == FStartColor)
    return;
  FStartColor = Value;
  Invalidate();
}

void TKXGradRect::SetEndColor(TColor Value)
{
  if (Value == FEndColor)
    return;
  FEndColor = Value;
  Invalidate();
}

void TKXGradRect::SetDirection(TGradDirection Value)
{
  if (Value == FDirection)
    return;
  FDirection = Value;
  Invalidate();
}

void TKXGradRect::SetPrecision(int Value)
{
  if (Value == FPrecision)
    return;
  FPrecision = Value;
  Invalidate();
}

void TKXGradRect::SetShowFrame(bool Value)
{
  if (Value == FShowFrame)
    return;
  FShowFrame = Value;
  Invalidate();
}

bool TKXGradRect::ShowPropertyEditor(int mode)
{
  TKXShapeDialogs* Dialogs = Designer().ShapeDialogs();
  if (mode != 2 || Dialogs == nullptr)
    return true;
  TKXGradRectDialogFields Fields;
  Fields.Caption = ObjectName() + LanguageText(15);
  Fields.StartColor = FStartColor;
  Fields.EndColor = FEndColor;
  Fields.Precision = FPrecision;
  Fields.ShowFrame = FShowFrame;
  Fields.FrameColor = Pen().Color;
  Fields.FrameWidth = PenWidthMM();
  Fields.Direction = FDirection;
  if (!Dialogs->ShowGradRectInfo(Fields))
    return true;
  Designer().SetModified(true);
  FStartColor = Fields.StartColor;
  FEndColor = Fields.EndColor;
  FPrecision = static_cast<int>(Fields.Precision);
  FShowFrame = Fields.ShowFrame;
  TPen FramePen = Pen();
  FramePen.Color = Fields.FrameColor;
  SetPen(FramePen);
  SetPenWidthMM(Fields.FrameWidth);
  FDirection = static_cast<TGradDirection>(std::clamp(Fields.Direction, 0, static_cast<int>(gdBottomToTop)));
  Invalidate();
  Designer().SetModified(true);
  return true;
}

void TKXGradRect::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                        long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  Preview.Canvas().GradRect(B.X, B.Y, B.X2, B.Y2, KXPMillimeters, FStartColor, FEndColor, FDirection, FPrecision,
                            FShowFrame, B.OuterClip, B.InnerClip);
}

TKXCDDisc::TKXCDDisc(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetObjectType(TObjectType::otCDDisc);
  SetObjectName(LanguageText(22));
  SetBrush({Brush().Color, bsSolid});
}

template <typename T> void TKXCDDisc::Change(T& Field, T Value)
{
  if (Field == Value)
    return;
  Field = Value;
  Invalidate();
}

void TKXCDDisc::SetCDLeft(long double Value)
{
  Change(FCDLeft, Value);
}

void TKXCDDisc::SetCDWidth(long double Value)
{
  Change(FCDWidth, Value);
}

void TKXCDDisc::SetCDTop(long double Value)
{
  Change(FCDTop, Value);
}

void TKXCDDisc::SetCDHeight(long double Value)
{
  Change(FCDHeight, Value);
}

void TKXCDDisc::SetHoleSize(long double Value)
{
  Change(FHoleSize, Value);
}

void TKXCDDisc::SetCDRWidth(long double Value)
{
  Change(FCDRWidth, Value);
}

void TKXCDDisc::SetCDRHeight(long double Value)
{
  Change(FCDRHeight, Value);
}

void TKXCDDisc::SetCDStyle(TCDLayout Value)
{
  Change(FCDStyle, Value);
}

void TKXCDDisc::DrawObject(const TRect& NewRect)
{
  switch (FCDStyle) {
  case TCDLayout::cdHCircle:
    Designer().ToggleTrackingShape({TKXTrackingKind::Ellipse, NewRect, true, 0, 0});
    break;
  case TCDLayout::cdHRect:
    Designer().ToggleTrackingShape({TKXTrackingKind::Rectangle, NewRect, true, 0, 0});
    break;
  case TCDLayout::cdHRoundRect:
    Designer().ToggleTrackingShape(
        {TKXTrackingKind::RoundRect, NewRect, true, 2 * MM2Pixel(FCDRWidth), 2 * MM2Pixel(FCDRHeight)});
    break;
  }
  const int Hole = MM2Pixel(FHoleSize);
  const TRect R = NormalizeRect(NewRect);
  const int HoleLeft = R.Left + (R.Width() - Hole) / 2;
  const int HoleTop = R.Top + (R.Height() - Hole) / 2;
  Designer().ToggleTrackingShape(
      {TKXTrackingKind::Ellipse, {HoleLeft, HoleTop, HoleLeft + Hole, HoleTop + Hole}, true, 0, 0});
}

void TKXCDDisc::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                      long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  switch (FCDStyle) {
  case TCDLayout::cdHCircle:
    Preview.Canvas().Ellipse(B.X, B.Y, B.X2, B.Y2, KXPMillimeters, B.OuterClip, B.InnerClip, 0);
    break;
  case TCDLayout::cdHRect:
    Preview.Canvas().Rectangle(B.X, B.Y, B.X2, B.Y2, KXPMillimeters, B.OuterClip, B.InnerClip);
    break;
  case TCDLayout::cdHRoundRect: // the corner ellipse, twice the corner sizes as on screen
    Preview.Canvas().RoundRect(B.X, B.Y, B.X2, B.Y2, 2 * FCDRWidth, 2 * FCDRHeight, KXPMillimeters, B.OuterClip,
                               B.InnerClip, 0);
    break;
  }
}
