#include "document/KXDWordArt.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextDialogs.h"
#include "printengine/KXPPreview.h"

#include <cmath>

TKXWordArt::TKXWordArt(TKXDesignSurface& AOwner) : TKXArcTextLabel(AOwner)
{
  SetObjectType(TObjectType::otWordArt);
  SetObjectName(LanguageText(18));
  SetInitialCaption(LanguageText(14));
}

template <typename T> void TKXWordArt::Change(T& Field, T Value)
{
  if (Field == Value)
    return;
  Field = Value;
  Invalidate();
}

void TKXWordArt::SetWordartType(TWordArtType Value)
{
  Change(FWordartType, Value);
}

void TKXWordArt::SetAngle(int Value)
{
  Change(FAngle, NormalizedDegrees(Value));
}

void TKXWordArt::SetRotateAngle(int Value)
{
  Change(FRotateAngle, NormalizedDegrees(Value));
}

void TKXWordArt::SetArcDirection(TArcDirection Value)
{
  Change(FArcDirection, Value);
}

void TKXWordArt::SetShowGuide(bool Value)
{
  Change(FShowGuide, Value);
}

void TKXWordArt::SetShowShadow(bool Value)
{
  Change(FShowShadow, Value);
}

void TKXWordArt::SetShadowColor(TColor Value)
{
  Change(FShadowColor, Value);
}

void TKXWordArt::SetShadowAngle(int Value)
{
  Change(FShadowAngle, Value);
}

void TKXWordArt::SetShadowDistance(long double Value)
{
  Change(FShadowDistance, Value);
}

void TKXWordArt::SetShadow3D(bool Value)
{
  Change(FShadow3D, Value);
}

void TKXWordArt::SetShadow3DColor(TColor Value)
{
  Change(FShadow3DColor, Value);
}

void TKXWordArt::SetTotal3DStep(int Value)
{
  Change(FTotal3DStep, Value);
}

bool TKXWordArt::ShowPropertyEditor(int mode)
{
  if (mode != 1 && mode != 2)
    return false;
  TKXTextDialogs* Dialogs = Designer().TextDialogs();
  TKXWordArtDialogFields Fields;
  Fields.Caption = ObjectName() + LanguageText(15);
  Fields.Text = Caption();
  Fields.WordartType = FWordartType == wtArc ? 1 : 0;
  Fields.Font = Font();
  Fields.Alignment = AlignmentIndex(Alignment());
  Fields.Angle = FAngle;
  Fields.RotateAngle = FRotateAngle;
  Fields.Clockwise = FArcDirection == adCW;
  Fields.ShowGuide = FShowGuide;
  Fields.ShowShadow = FShowShadow;
  Fields.ShadowColor = FShadowColor;
  Fields.ShadowAngle = FShadowAngle;
  Fields.ShadowDistance = static_cast<double>(FShadowDistance);
  Fields.Shadow3D = FShadow3D;
  Fields.Shadow3DColor = FShadow3DColor;
  Fields.Total3DStep = FTotal3DStep;
  if (Dialogs == nullptr || !Dialogs->ShowWordArtInfo(Fields))
    return false;
  SetCaption(Fields.Text);
  FWordartType = Fields.WordartType == 1 ? wtArc : wtLine;
  SetAlignment(AlignmentOfIndex(Fields.Alignment));
  SetFont(Fields.Font);
  FAngle = Fields.Angle;
  FRotateAngle = Fields.RotateAngle;
  FArcDirection = Fields.Clockwise ? adCW : adCCW;
  FShowGuide = Fields.ShowGuide;
  FShowShadow = Fields.ShowShadow;
  FShadowColor = Fields.ShadowColor;
  FShadowAngle = static_cast<int>(std::trunc(Fields.ShadowAngle));
  FShadowDistance = Fields.ShadowDistance;
  FShadow3D = Fields.Shadow3D;
  FShadow3DColor = Fields.Shadow3DColor;
  FTotal3DStep = Fields.Total3DStep;
  AdjustBounds();
  Invalidate();
  Designer().UpdateSelectedObject(this);
  Designer().SetModified(true);
  return true;
}

bool TKXWordArt::SetProperty(const TKXGraphic* obj, int cmd)
{
  TKXCustomLabel::SetProperty(obj, cmd);
  const auto* Source = dynamic_cast<const TKXWordArt*>(obj);
  if (Source == nullptr || cmd != 0xFFFF)
    return true;
  TWordArtRecord Effects;
  Source->StoreEffects(Effects);
  ApplyStoredEffects(Effects);
  AdjustBounds();
  Invalidate();
  Designer().UpdateSelectedObject(this);
  return true;
}

void TKXWordArt::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  TKXPCanvas& Canvas = Preview.Canvas();
  Canvas.Font() = PrintFont();
  Canvas.WordArt(B.X, B.Y, B.X2, B.Y2, Caption(), FWordartType, TextAngle(), ArcRotateAngle(), FArcDirection,
                 FShowShadow, FShadowColor, NormalizedDegrees(FShadowAngle), FShadowDistance, FShadow3D, FShadow3DColor,
                 FTotal3DStep, KXPMillimeters, B.OuterClip, B.InnerClip);
}

void TKXWordArt::ApplyStoredEffects(const TWordArtRecord& Record)
{
  FWordartType = static_cast<TWordArtType>(Record.WordartType);
  FAngle = Record.Angle;
  FRotateAngle = Record.RotateAngle;
  FArcDirection = static_cast<TArcDirection>(Record.ArcDirection);
  FShowGuide = Record.ShowGuide != 0;
  FShowShadow = Record.ShowShadow != 0;
  FShadowColor = static_cast<TColor>(Record.ShadowColor);
  FShadowAngle = Record.ShadowAngle;
  FShadowDistance = StoredLength(Record.ShadowDistance);
  FShadow3D = Record.Shadow3D != 0;
  FShadow3DColor = static_cast<TColor>(Record.Shadow3DColor);
  FTotal3DStep = Record.Total3DStep;
  Invalidate();
}

void TKXWordArt::StoreEffects(TWordArtRecord& Record) const
{
  Record.WordartType = static_cast<uint8_t>(FWordartType);
  Record.Angle = FAngle;
  Record.RotateAngle = FRotateAngle;
  Record.ArcDirection = static_cast<uint8_t>(FArcDirection);
  Record.ShowGuide = static_cast<uint8_t>(FShowGuide);
  Record.ShowShadow = static_cast<uint8_t>(FShowShadow);
  Record.ShadowColor = static_cast<uint32_t>(FShadowColor);
  Record.ShadowAngle = FShadowAngle;
  Record.ShadowDistance = FShadowDistance;
  Record.Shadow3D = static_cast<uint8_t>(FShadow3D);
  Record.Shadow3DColor = static_cast<uint32_t>(FShadow3DColor);
  Record.Total3DStep = FTotal3DStep;
}

namespace {

std::unique_ptr<TKXGraphic> WordArtFromRecord(const TWordArtRecord& Record, TRecordReadContext& Context)
{
  auto Art = std::make_unique<TKXWordArt>(Context.Surface);
  Art->BeginRecordRead();
  ApplyArcTextFields(*Art, Record);
  Art->ApplyStoredEffects(Record);
  FinishTextObject(*Art, Record.Common, Context);
  return Art;
}

std::unique_ptr<TKXGraphic> ReadOld6WordArt(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TWordArtRecord Record;
  ReadOld6WordArtRecord(Reader, Context.Stream, Record);
  return WordArtFromRecord(Record, Context);
}

void WriteWordArtRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Art = dynamic_cast<const TKXWordArt&>(Object);
  TWordArtRecord Record;
  StoreArcTextFields(Art, Record);
  Art.StoreEffects(Record);
  Record.Write(Writer, {});
}

} // namespace

const TKXRecordBinding& WordArtRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otWordArt,
                                    ReadBoundRecord<TWordArtRecord, WordArtFromRecord>,
                                    WriteWordArtRecord,
                                    ReadOld6WordArt,
                                    {},
                                    nullptr};
  return Row;
}
