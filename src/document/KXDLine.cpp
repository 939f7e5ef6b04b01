#include "document/KXDLine.h"

#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "document/KXDHitTest.h"
#include "document/KXDRecordBinding.h"
#include "document/KXDShapeDialogs.h"
#include "platform/Rounding.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPShapeObjects.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace {

constexpr long double LineMarginMM = 5;

TLineDirection MirroredLeftRight(TLineDirection Direction)
{
  switch (Direction) {
  case ldLTRB:
    return ldRTLB;
  case ldRTLB:
    return ldLTRB;
  case ldLBRT:
    return ldRBLT;
  case ldRBLT:
    return ldLBRT;
  case ldNone:
    break;
  }
  return Direction;
}

TLineDirection MirroredTopBottom(TLineDirection Direction)
{
  switch (Direction) {
  case ldLTRB:
    return ldLBRT;
  case ldLBRT:
    return ldLTRB;
  case ldRBLT:
    return ldRTLB;
  case ldRTLB:
    return ldRBLT;
  case ldNone:
    break;
  }
  return Direction;
}

} // namespace

TKXLine::TKXLine(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetObjectType(TObjectType::otLine);
  SetObjectName(LanguageText(24));
  SetBrush({clWhite, bsClear});
}

void TKXLine::SetLineDirection(TLineDirection Value)
{
  FLineDirection = Value;
  Invalidate();
}

void TKXLine::SetArrow(TArrowStyle StartArrow, long double StartSize, TArrowStyle EndArrow, long double EndSize)
{
  FStartArrowStyle = StartArrow;
  FStartArrowSize = StartSize;
  FEndArrowStyle = EndArrow;
  FEndArrowSize = EndSize;
  Invalidate();
}

int TKXLine::Margin() const
{
  return MM2Pixel(LineMarginMM);
}

QPoint TKXLine::EndOnBox(const TRect& Box, bool From) const
{
  const bool StartsLeft = FLineDirection == ldLTRB || FLineDirection == ldLBRT;
  const bool StartsTop = FLineDirection == ldLTRB || FLineDirection == ldRTLB;
  const bool Left = From ? StartsLeft : !StartsLeft;
  const bool Top = From ? StartsTop : !StartsTop;
  return {Left ? Box.Left : Box.Right, Top ? Box.Top : Box.Bottom};
}

QPoint TKXLine::FromPoint() const
{
  if (FLineDirection == ldNone)
    return {-1, -1};
  const int m = Margin();
  return EndOnBox({m, m, Width() - m, Height() - m}, true);
}

QPoint TKXLine::ToPoint() const
{
  if (FLineDirection == ldNone)
    return {-1, -1};
  const int m = Margin();
  return EndOnBox({m, m, Width() - m, Height() - m}, false);
}

TPointMM TKXLine::FromPointMM() const
{
  if (FLineDirection == ldNone)
    return {-1, -1};
  const bool StartsLeft = FLineDirection == ldLTRB || FLineDirection == ldLBRT;
  const bool StartsTop = FLineDirection == ldLTRB || FLineDirection == ldRTLB;
  return {StartsLeft ? LineMarginMM : ObjectWidthMM() - LineMarginMM,
          StartsTop ? LineMarginMM : ObjectHeightMM() - LineMarginMM};
}

TPointMM TKXLine::ToPointMM() const
{
  if (FLineDirection == ldNone)
    return {-1, -1};
  const TPointMM From = FromPointMM();
  return {ObjectWidthMM() - From.X, ObjectHeightMM() - From.Y};
}

TLineDirection TKXLine::GetLineDirection(const TRect& R)
{
  if (R.Right >= R.Left && R.Bottom >= R.Top)
    return ldLTRB;
  if (R.Right >= R.Left && R.Top >= R.Bottom)
    return ldLBRT;
  if (R.Left >= R.Right && R.Top >= R.Bottom)
    return ldRBLT;
  return ldRTLB;
}

QPoint TKXLine::GetMovingFromPoint(const TRect& R) const
{
  const int m = Margin();
  return EndOnBox({R.Left + m, R.Top + m, R.Right - m, R.Bottom - m}, true);
}

QPoint TKXLine::GetMovingToPoint(const TRect& R) const
{
  const int m = Margin();
  return EndOnBox({R.Left + m, R.Top + m, R.Right - m, R.Bottom - m}, false);
}

void TKXLine::SetPixelBox(const TRect& ARect, const TKXPixelGrid& Grid)
{
  if (FLineDirection == ldNone)
    FLineDirection = GetLineDirection(ARect);
  const TRect R = NormalizeRect(ARect);
  TKXGraphic::SetObjectBounds(Grid.XMM(R.Left) - LineMarginMM, Grid.YMM(R.Top) - LineMarginMM,
                              Grid.LengthMM(R.Width()) + 2 * LineMarginMM,
                              Grid.LengthMM(R.Height()) + 2 * LineMarginMM);
}

QPointF TKXLine::EndOnPage(bool From) const
{
  const TPointMM End = From ? FromPointMM() : ToPointMM();
  return BoxMM().topLeft() + QPointF(static_cast<double>(End.X), static_cast<double>(End.Y));
}

bool TKXLine::CheckOnMouse(QPointF Point, long double Tolerance) const
{
  return PtNearLineMM(EndOnPage(true), EndOnPage(false), Point, static_cast<double>(PenWidthMM() / 2 + Tolerance));
}

bool TKXLine::ObjectInRect(const QRectF& Band, long double Reach, bool CrossSelect) const
{
  const auto Margin = static_cast<double>(LineMarginMM);
  if (!CrossSelect)
    return BandHoldsMM(Band, BoxMM().adjusted(Margin, Margin, -Margin, -Margin));
  // A band of Reach on each side of the line, whatever its slope.
  QPainterPath Line;
  Line.moveTo(EndOnPage(true));
  Line.lineTo(EndOnPage(false));
  QPainterPathStroker Stroke;
  Stroke.setWidth(static_cast<double>(2 * Reach));
  return BandMeetsMM(Band, Stroke.createStroke(Line));
}

QRect TKXLine::GetGrabHandlesRect() const
{
  const int m = Margin();
  return QRect(Left() + m, Top() + m, Width() - 2 * m, Height() - 2 * m);
}

void TKXLine::DrawObject(const TRect& NewRect)
{
  const QPoint From = GetMovingFromPoint(NewRect);
  const QPoint To = GetMovingToPoint(NewRect);
  Designer().ToggleTrackingShape({TKXTrackingKind::Line, {From.x(), From.y(), To.x(), To.y()}, true, 0, 0});
}

void TKXLine::MoveBy(long double dx, long double dy, const TKXPixelGrid* Grid, bool)
{
  TKXGraphic::MoveBy(dx, dy, Grid, true);
}

void TKXLine::SetHandleBox(const TKXHandleBox& Box, const TKXPixelGrid* Grid)
{
  if (Lock())
    return;
  const TRect Pixels =
      Grid != nullptr ? TRect{Grid->X(Box.Left), Grid->Y(Box.Top), Grid->X(Box.Right), Grid->Y(Box.Bottom)} : TRect{};
  const bool AcrossX = Grid != nullptr ? Pixels.Right < Pixels.Left : Box.Right < Box.Left;
  const bool AcrossY = Grid != nullptr ? Pixels.Bottom < Pixels.Top : Box.Bottom < Box.Top;
  TLineDirection Direction = FLineDirection;
  if (Direction == ldNone) {
    const auto Sign = [](long double Value) { return Value < 0 ? -1 : Value > 0 ? 1 : 0; };
    Direction = GetLineDirection(Grid != nullptr ? Pixels
                                                 : TRect{0, 0, Sign(Box.Right - Box.Left), Sign(Box.Bottom - Box.Top)});
  } else {
    if (AcrossX)
      Direction = MirroredLeftRight(Direction);
    if (AcrossY)
      Direction = MirroredTopBottom(Direction);
  }
  FLineDirection = Direction;
  if (Grid != nullptr) {
    SetPixelBox(Pixels, *Grid);
    return;
  }
  TKXGraphic::SetObjectBounds(
      std::min(Box.Left, Box.Right) - LineMarginMM, std::min(Box.Top, Box.Bottom) - LineMarginMM,
      std::abs(Box.Right - Box.Left) + 2 * LineMarginMM, std::abs(Box.Bottom - Box.Top) + 2 * LineMarginMM);
}

bool TKXLine::SizeBy(int X, int Y, const TKXPixelGrid& Grid)
{
  const int Least = Grid.Length(2 * LineMarginMM);
  if (Lock() || (X == 0 && Y == 0) || Grid.Length(ObjectWidthMM()) + X < Least ||
      Grid.Length(ObjectHeightMM()) + Y < Least)
    return false;
  return TKXGraphic::SizeBy(X, Y, Grid);
}

void TKXLine::SetEqualToLabelSize()
{
  const TKXLabelSize Label = Designer().LabelSize();
  SetObjectBounds(-LineMarginMM, -LineMarginMM, Label.Width + 2 * LineMarginMM, Label.Height + 2 * LineMarginMM);
  Designer().UpdateSelectedObject(this);
}

bool TKXLine::ShowPropertyEditor(int mode)
{
  if (mode != 2)
    return true;
  const bool HasHead = FStartArrowStyle != asNone || FEndArrowStyle != asNone;
  TKXShapeDialogFields Fields =
      ShapeDialogFieldsOf(*this, HasHead ? LanguageText(25) : ObjectName() + LanguageText(15));
  Fields.ArrowsEnabled = true;
  Fields.StartArrowStyle = FStartArrowStyle;
  Fields.StartArrowSize = FStartArrowSize;
  Fields.EndArrowStyle = FEndArrowStyle;
  Fields.EndArrowSize = FEndArrowSize;
  if (RunShapeDialog(*this, Fields)) {
    SetArrow(Fields.StartArrowStyle, Fields.StartArrowSize, Fields.EndArrowStyle, Fields.EndArrowSize);
    Designer().SetModified(true);
  }
  return true;
}

void TKXLine::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                    long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace Place = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPointMM From = FromPointMM();
  const TPointMM To = ToPointMM();
  const long double X = Place.X + From.X;
  const long double Y = Place.Y + From.Y;
  const long double X2 = Place.X + To.X;
  const long double Y2 = Place.Y + To.Y;
  if (FStartArrowStyle != asNone || FEndArrowStyle != asNone)
    Preview.Canvas().Arrow(X, Y, X2, Y2, KXPMillimeters, FStartArrowStyle, FStartArrowSize, FEndArrowStyle,
                           FEndArrowSize, FLineDirection, Place.OuterClip, Place.InnerClip);
  else
    Preview.Canvas().Line(X, Y, X2, Y2, KXPMillimeters, Place.OuterClip, Place.InnerClip);
}

namespace {

std::unique_ptr<TKXGraphic> LineFromRecord(const TLineRecord& Record, TRecordReadContext& Context)
{
  auto Line = std::make_unique<TKXLine>(Context.Surface);
  ApplyCommonPart(*Line, Record.Common, Context);
  Line->SetLineDirection(static_cast<TLineDirection>(Record.LineDirection));
  Line->SetArrow(static_cast<TArrowStyle>(Record.StartArrowStyle), StoredLength(Record.StartArrowSize),
                 static_cast<TArrowStyle>(Record.EndArrowStyle), StoredLength(Record.EndArrowSize));
  return Line;
}

void WriteLineRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Line = dynamic_cast<const TKXLine&>(Object);
  TLineRecord Record;
  Record.Common = CommonPartOf(Line);
  Record.LineDirection = Line.LineDirection();
  Record.StartArrowStyle = Line.StartArrowStyle();
  Record.StartArrowSize = Line.StartArrowSize();
  Record.EndArrowStyle = Line.EndArrowStyle();
  Record.EndArrowSize = Line.EndArrowSize();
  Record.Write(Writer, {});
}

constexpr long double TenthsPerMM = 10;

// One segment from P1 to P2 (tenths of a millimetre), its box grown by the line's margin.
std::unique_ptr<TKXGraphic> Old5Segment(const TOldPoint& P1, const TOldPoint& P2, const TOldLinesRecord& Record,
                                        TKXDesignSurface& Surface)
{
  auto Line = std::make_unique<TKXLine>(Surface);
  const TRect Drawn{P1.XTenthMM, P1.YTenthMM, P2.XTenthMM, P2.YTenthMM};
  Line->SetLineDirection(TKXLine::GetLineDirection(Drawn));
  const TRect R = NormalizeRect(Drawn);
  Line->SetObjectBounds(StoredLength(R.Left / TenthsPerMM - LineMarginMM),
                        StoredLength(R.Top / TenthsPerMM - LineMarginMM),
                        StoredLength((static_cast<long double>(R.Right) - R.Left) / TenthsPerMM + 2 * LineMarginMM),
                        StoredLength((static_cast<long double>(R.Bottom) - R.Top) / TenthsPerMM + 2 * LineMarginMM));
  TPen Pen = Line->Pen();
  Pen.Color = static_cast<TColor>(Record.LineColor);
  Line->SetPen(Pen);
  Line->SetPenWidthMM(StoredLength(Record.WidthTenthMM / TenthsPerMM));
  return Line;
}

// A polyline gives a line per pair of points, a polygon one more back to the
// first point; fewer than two points give nothing.
std::vector<std::unique_ptr<TKXGraphic>> MakeOld5Lines(TLittleEndianReader& Reader, TOldRecordKind Kind, const TOldBox&,
                                                       TKXDesignSurface& Surface)
{
  TOldLinesRecord Record;
  Record.Read(Reader, Kind);
  std::vector<std::unique_ptr<TKXGraphic>> Made;
  const std::vector<TOldPoint>& Points = Record.Points;
  if (Points.size() < 2)
    return Made;
  for (size_t Index = 1; Index < Points.size(); ++Index)
    Made.push_back(Old5Segment(Points[Index - 1], Points[Index], Record, Surface));
  if (Kind == okPolygon)
    Made.push_back(Old5Segment(Points.back(), Points.front(), Record, Surface));
  return Made;
}

} // namespace

const TKXRecordBinding& LineRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otLine,     ReadBoundRecord<TLineRecord, LineFromRecord>,
                                    WriteLineRecord,         ReadBoundOld6Record<TLineRecord, LineFromRecord>,
                                    {okPolyline, okPolygon}, MakeOld5Lines};
  return Row;
}
