#include "document/KXDRectangle.h"

#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "document/KXDHitTest.h"
#include "document/KXDRecordBinding.h"
#include "document/KXDShapeDialogs.h"
#include "platform/Rounding.h"
#include "printengine/KXPObjects.h"
#include "printengine/KXPPreview.h"

#include <QPainterPath>

TKXRect::TKXRect(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetObjectType(TObjectType::otRect);
  SetBrush({Brush().Color, bsClear});
  SetObjectName(LanguageText(20));
}

void TKXRect::DrawObject(const TRect& NewRect)
{
  if (isRectangle())
    TKXGraphic::DrawObject(NewRect);
  else
    Designer().ToggleTrackingShape(
        {TKXTrackingKind::RoundRect, NewRect, true, 2 * MM2Pixel(FRoundWidth), 2 * MM2Pixel(FRoundHeight)});
}

bool TKXRect::CheckOnMouse(QPointF Point, long double Tolerance) const
{
  return PtInRoundRectFrameMM(BoxMM(), static_cast<double>(2 * FRoundWidth), static_cast<double>(2 * FRoundHeight),
                              Point, static_cast<double>(Tolerance), Brush().Style == bsClear);
}

bool TKXRect::ObjectInRect(const QRectF& Band, long double Reach, bool CrossSelect) const
{
  if (isRectangle() || !CrossSelect)
    return TKXGraphic::ObjectInRect(Band, Reach, CrossSelect);
  // The band meets the rounded shape, whose corners are half those drawn.
  QPainterPath Shape;
  Shape.addRoundedRect(BoxMM(), static_cast<double>(FRoundWidth / 2), static_cast<double>(FRoundHeight / 2));
  return BandMeetsMM(Band, Shape);
}

bool TKXRect::ShowPropertyEditor(int mode)
{
  if (mode != 2)
    return true;
  const QString Caption = FRoundWidth > 0 && FRoundHeight > 0 ? LanguageText(21) : ObjectName() + LanguageText(15);
  TKXShapeDialogFields Fields = ShapeDialogFieldsOf(*this, Caption);
  Fields.RoundEnabled = true;
  Fields.RoundWidth = FRoundWidth;
  Fields.RoundHeight = FRoundHeight;
  if (RunShapeDialog(*this, Fields)) {
    FRoundWidth = Fields.RoundWidth;
    FRoundHeight = Fields.RoundHeight;
    Invalidate();
    Designer().SetModified(true);
  }
  return true;
}

void TKXRect::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                    long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  if (isRectangle())
    Preview.Canvas().Rectangle(B.X, B.Y, B.X2, B.Y2, KXPMillimeters, B.OuterClip, B.InnerClip);
  else // the call takes the corner ellipse: twice the radii, as the screen shows it
    Preview.Canvas().RoundRect(B.X, B.Y, B.X2, B.Y2, 2 * FRoundWidth, 2 * FRoundHeight, KXPMillimeters, B.OuterClip,
                               B.InnerClip, 0);
}

namespace {

constexpr long double RoundTenthsPerMM = 10;

std::unique_ptr<TKXGraphic> RectFromRecord(const TRectRecord& Record, TRecordReadContext& Context)
{
  auto Rect = std::make_unique<TKXRect>(Context.Surface);
  ApplyCommonPart(*Rect, Record.Common, Context);
  Rect->SetRoundWidth(StoredLength(Record.RoundWidth));
  Rect->SetRoundHeight(StoredLength(Record.RoundHeight));
  return Rect;
}

void WriteRectRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Rect = dynamic_cast<const TKXRect&>(Object);
  TRectRecord Record;
  Record.Common = CommonPartOf(Rect);
  Record.RoundWidth = Rect.RoundWidth();
  Record.RoundHeight = Rect.RoundHeight();
  Record.Write(Writer, {});
}

// The stored corner is the whole corner ellipse, twice the radius.
std::vector<std::unique_ptr<TKXGraphic>> MakeOld5Rect(TLittleEndianReader& Reader, TOldRecordKind Kind,
                                                      const TOldBox& Box, TKXDesignSurface& Surface)
{
  auto Rect = std::make_unique<TKXRect>(Surface);
  const TOldShapeRecord Record = ReadOld5Shape(Reader, Kind, Box, *Rect);
  if (Kind == okRoundRect) {
    Rect->SetRoundWidth(StoredLength(Record.RXTenthMM / RoundTenthsPerMM / 2));
    Rect->SetRoundHeight(StoredLength(Record.RYTenthMM / RoundTenthsPerMM / 2));
  }
  return OneObject(std::move(Rect));
}

} // namespace

const TKXRecordBinding& RectRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otRect,   ReadBoundRecord<TRectRecord, RectFromRecord>,
                                    WriteRectRecord,       ReadBoundOld6Record<TRectRecord, RectFromRecord>,
                                    {okRect, okRoundRect}, MakeOld5Rect};
  return Row;
}
