#include "document/KXDShapes.h"

#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "document/KXDHitTest.h"
#include "document/KXDRecordBinding.h"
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

bool TKXEllipse::CheckOnMouse(QPointF Point, long double Tolerance) const
{
  return PtInEllipseFrameMM(BoxMM(), Point, static_cast<double>(Tolerance), Brush().Style == bsClear);
}

bool TKXEllipse::ObjectInRect(const QRectF& Band, long double Reach, bool CrossSelect) const
{
  if (!CrossSelect)
    return TKXGraphic::ObjectInRect(Band, Reach, false);
  QPainterPath Shape;
  Shape.addEllipse(BoxMM());
  return BandMeetsMM(Band, Shape);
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

namespace {

// The ellipse is stored as its common part alone.
std::unique_ptr<TKXGraphic> EllipseFromRecord(const TCommonPart& Common, TRecordReadContext& Context)
{
  auto Ellipse = std::make_unique<TKXEllipse>(Context.Surface);
  ApplyCommonPart(*Ellipse, Common, Context);
  return Ellipse;
}

void WriteEllipseRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  CommonPartOf(dynamic_cast<const TKXEllipse&>(Object)).Write(Writer, {});
}

std::vector<std::unique_ptr<TKXGraphic>> MakeOld5Ellipse(TLittleEndianReader& Reader, TOldRecordKind Kind,
                                                         const TOldBox& Box, TKXDesignSurface& Surface)
{
  auto Ellipse = std::make_unique<TKXEllipse>(Surface);
  ReadOld5Shape(Reader, Kind, Box, *Ellipse);
  return OneObject(std::move(Ellipse));
}

std::unique_ptr<TKXGraphic> GradRectFromRecord(const TGradRectRecord& Record, TRecordReadContext& Context)
{
  auto Grad = std::make_unique<TKXGradRect>(Context.Surface);
  ApplyCommonPart(*Grad, Record.Common, Context);
  Grad->SetStartColor(static_cast<TColor>(Record.StartColor));
  Grad->SetEndColor(static_cast<TColor>(Record.EndColor));
  Grad->SetDirection(static_cast<TGradDirection>(Record.Direction));
  Grad->SetPrecision(Record.Precision);
  Grad->SetShowFrame(Record.ShowFrame != 0);
  return Grad;
}

void WriteGradRectRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Grad = dynamic_cast<const TKXGradRect&>(Object);
  TGradRectRecord Record;
  Record.Common = CommonPartOf(Grad);
  Record.StartColor = static_cast<uint32_t>(Grad.StartColor());
  Record.EndColor = static_cast<uint32_t>(Grad.EndColor());
  Record.Direction = Grad.Direction();
  Record.Precision = Grad.Precision();
  Record.ShowFrame = Grad.ShowFrame();
  Record.Write(Writer, {});
}

std::unique_ptr<TKXGraphic> CDDiscFromRecord(const TCDDiscRecord& Record, TRecordReadContext& Context)
{
  auto Disc = std::make_unique<TKXCDDisc>(Context.Surface);
  ApplyCommonPart(*Disc, Record.Common, Context);
  Disc->SetCDLeft(StoredLength(Record.CDLeft));
  Disc->SetCDTop(StoredLength(Record.CDTop));
  Disc->SetCDHeight(StoredLength(Record.CDHeight));
  Disc->SetCDWidth(StoredLength(Record.CDWidth));
  Disc->SetCDRWidth(StoredLength(Record.CDRWidth));
  Disc->SetCDRHeight(StoredLength(Record.CDRHeight));
  Disc->SetHoleSize(StoredLength(Record.HoleSize));
  Disc->SetCDStyle(static_cast<TCDLayout>(Record.CDStyle));
  return Disc;
}

void WriteCDDiscRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Disc = dynamic_cast<const TKXCDDisc&>(Object);
  TCDDiscRecord Record;
  Record.Common = CommonPartOf(Disc);
  Record.CDLeft = Disc.CDLeft();
  Record.CDTop = Disc.CDTop();
  Record.CDHeight = Disc.CDHeight();
  Record.CDWidth = Disc.CDWidth();
  Record.CDRWidth = Disc.CDRWidth();
  Record.CDRHeight = Disc.CDRHeight();
  Record.HoleSize = Disc.HoleSize();
  Record.CDStyle = static_cast<uint8_t>(Disc.CDStyle());
  Record.Write(Writer, {});
}

} // namespace

const TKXRecordBinding& EllipseRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otEllipse,
                                    ReadBoundRecord<TCommonPart, EllipseFromRecord>,
                                    WriteEllipseRecord,
                                    ReadBoundOld6Record<TCommonPart, EllipseFromRecord>,
                                    {okEllipse},
                                    MakeOld5Ellipse};
  return Row;
}

const TKXRecordBinding& GradRectRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otGradRect,
                                    ReadBoundRecord<TGradRectRecord, GradRectFromRecord>,
                                    WriteGradRectRecord,
                                    ReadBoundOld6Record<TGradRectRecord, GradRectFromRecord>,
                                    {},
                                    nullptr};
  return Row;
}

const TKXRecordBinding& CDDiscRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otCDDisc,
                                    ReadBoundRecord<TCDDiscRecord, CDDiscFromRecord>,
                                    WriteCDDiscRecord,
                                    ReadBoundOld6Record<TCDDiscRecord, CDDiscFromRecord>,
                                    {},
                                    nullptr};
  return Row;
}
