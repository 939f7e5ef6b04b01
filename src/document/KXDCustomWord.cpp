#include "document/KXDCustomWord.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextDialogs.h"
#include "printengine/KXPPreview.h"

#include <QPainter>

namespace {

constexpr int BracketPx = 3;

} // namespace

void PaintCornerBrackets(QPainter& Painter, const QRect& Box)
{
  const int L = Box.left();
  const int T = Box.top();
  const int R = Box.left() + Box.width() - 1;
  const int B = Box.top() + Box.height() - 1;
  Painter.save();
  Painter.setPen(QPen(TColorToQColor(clSilver), 0));
  Painter.setBrush(Qt::NoBrush);
  Painter.drawPolyline(QPolygon({{L, T + BracketPx}, {L, T}, {L + BracketPx, T}}));
  Painter.drawPolyline(QPolygon({{R - BracketPx, T}, {R, T}, {R, T + BracketPx}}));
  Painter.drawPolyline(QPolygon({{L, B - BracketPx}, {L, B}, {L + BracketPx, B}}));
  Painter.drawPolyline(QPolygon({{R - BracketPx, B}, {R, B}, {R, B - BracketPx}}));
  Painter.restore();
}

TKXCustomWord::TKXCustomWord(TKXDesignSurface& AOwner) : TKXArcTextLabel(AOwner)
{
  SetObjectType(TObjectType::otCustomWord);
  SetObjectName(LanguageText(19));
  SetInitialCaption(LanguageText(14));
}

template <typename T> void TKXCustomWord::Change(T& Field, T Value)
{
  if (Field == Value)
    return;
  Field = Value;
  Invalidate();
}

void TKXCustomWord::SetCustomWordType(TCustomWordType Value)
{
  Change(FCustomWordType, Value);
}

void TKXCustomWord::SetAngle(int Value)
{
  Change(FAngle, NormalizedDegrees(Value));
}

void TKXCustomWord::SetRotateAngle(int Value)
{
  Change(FRotateAngle, NormalizedDegrees(Value));
}

void TKXCustomWord::SetCWArcDirection(TCWArcDirection Value)
{
  Change(FCWArcDirection, Value);
}

void TKXCustomWord::SetShowGuide(bool Value)
{
  Change(FShowGuide, Value);
}

bool TKXCustomWord::ShowPropertyEditor(int mode)
{
  if (mode != 1 && mode != 2)
    return false;
  TKXTextDialogs* Dialogs = Designer().TextDialogs();
  TKXCustomWordDialogFields Fields;
  Fields.Caption = ObjectName() + LanguageText(15);
  Fields.Text = Caption();
  Fields.CustomWordType = static_cast<int>(FCustomWordType);
  Fields.Font = Font();
  Fields.StrAngle = FAngle;
  Fields.ArcAngle = FRotateAngle;
  Fields.Clockwise = FCWArcDirection == TCWArcDirection::cadCW;
  Fields.ShowGuide = FShowGuide;
  if (Dialogs == nullptr || !Dialogs->ShowCustomWordInfo(Fields))
    return false;
  SetCaption(Fields.Text);
  if (Fields.CustomWordType == 0 || Fields.CustomWordType == 1)
    FCustomWordType = static_cast<TCustomWordType>(Fields.CustomWordType);
  SetFont(Fields.Font);
  FAngle = Fields.StrAngle;
  FRotateAngle = Fields.ArcAngle;
  FCWArcDirection = Fields.Clockwise ? TCWArcDirection::cadCW : TCWArcDirection::cadCCW;
  FShowGuide = Fields.ShowGuide;
  AdjustBounds();
  Invalidate();
  Designer().UpdateSelectedObject(this);
  return true;
}

bool TKXCustomWord::SetProperty(const TKXGraphic* obj, int cmd)
{
  TKXCustomLabel::SetProperty(obj, cmd);
  const auto* Source = dynamic_cast<const TKXCustomWord*>(obj);
  if (Source == nullptr || cmd != 0xFFFF)
    return true;
  TCustomWordRecord Arc;
  Source->StoreArc(Arc);
  ApplyStoredArc(Arc);
  AdjustBounds();
  Invalidate();
  Designer().UpdateSelectedObject(this);
  return true;
}

void TKXCustomWord::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                          long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  TKXPCanvas& Canvas = Preview.Canvas();
  Canvas.Font() = PrintFont();
  const TWordArtType Type = IsArc() ? wtArc : wtLine;
  const TArcDirection Direction = FCWArcDirection == TCWArcDirection::cadCW ? adCW : adCCW;
  Canvas.WordArt(B.X, B.Y, B.X2, B.Y2, Caption(), Type, TextAngle(), ArcRotateAngle(), Direction, false, 0, 0, 0, false,
                 0, 0, KXPMillimeters, B.OuterClip, B.InnerClip);
}

void TKXCustomWord::PaintScreenMarks(QPainter& Painter) const
{
  PaintGuide(Painter);
  PaintCornerBrackets(Painter, BoundsRect().ToQRect());
}

void TKXCustomWord::ApplyStoredArc(const TCustomWordRecord& Record)
{
  FCustomWordType = static_cast<TCustomWordType>(Record.CustomWordType);
  FAngle = Record.Angle;
  FRotateAngle = Record.RotateAngle;
  FCWArcDirection = static_cast<TCWArcDirection>(Record.CWArcDirection);
  FShowGuide = Record.ShowGuide != 0;
  Invalidate();
}

void TKXCustomWord::StoreArc(TCustomWordRecord& Record) const
{
  Record.CustomWordType = static_cast<uint8_t>(FCustomWordType);
  Record.Angle = FAngle;
  Record.RotateAngle = FRotateAngle;
  Record.CWArcDirection = static_cast<uint8_t>(FCWArcDirection);
  Record.ShowGuide = static_cast<uint8_t>(FShowGuide);
}

namespace {

std::unique_ptr<TKXGraphic> CustomWordFromRecord(const TCustomWordRecord& Record, TRecordReadContext& Context)
{
  auto Word = std::make_unique<TKXCustomWord>(Context.Surface);
  Word->BeginRecordRead();
  ApplyArcTextFields(*Word, Record);
  Word->ApplyStoredArc(Record);
  FinishTextObject(*Word, Record.Common, Context);
  return Word;
}

std::unique_ptr<TKXGraphic> ReadOld6CustomWord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TCustomWordRecord Record;
  ReadOld6CustomWordRecord(Reader, Context.Stream, Record);
  return CustomWordFromRecord(Record, Context);
}

void WriteCustomWordRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Word = dynamic_cast<const TKXCustomWord&>(Object);
  TCustomWordRecord Record;
  StoreArcTextFields(Word, Record);
  Word.StoreArc(Record);
  Record.Write(Writer, {});
}

} // namespace

const TKXRecordBinding& CustomWordRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otCustomWord,
                                    ReadBoundRecord<TCustomWordRecord, CustomWordFromRecord>,
                                    WriteCustomWordRecord,
                                    ReadOld6CustomWord,
                                    {},
                                    nullptr};
  return Row;
}
