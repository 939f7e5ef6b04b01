/*
 * Works out where a line of text lies on the page, either straight and turned or bent along a
 * circle, and uses that for hits, rubber bands, drag outlines and the circle guide. IsArc,
 * answered by the derived class, picks the branch in each of these. Two measurements exist side by
 * side: outlines and guides use pixels at the view's zoom, while HitRegion works in millimetres
 * independent of the zoom. Circles take half the shorter side as radius and sit at the box's
 * top-left corner.
 */
#include "document/KXDArcText.h"

#include "document/KXDDrawingHelpers.h"
#include "document/KXDHitTest.h"
#include "platform/Rounding.h"
#include "platform/Units.h"
#include "printengine/KXPTextMetrics.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr long double LabelSquareInsetMM = 0.6L;
constexpr int DegreesPerOutlineStep = 10;

// Angles run counter-clockwise from three o'clock. Screen y grows downwards, hence the minus:
// centre (100, 100), radius 50 and 90 degrees give (100, 50).
QPoint OnCircle(QPoint Centre, int RadiusPx, long double Degrees)
{
  const long double Radians = Degrees * std::numbers::pi_v<long double> / 180;
  return {Centre.x() + static_cast<int>(Round(RadiusPx * std::cos(Radians))),
          Centre.y() - static_cast<int>(Round(RadiusPx * std::sin(Radians)))};
}

// Tracking outlines are made of lines, so an arc is a chain of short ones.
void ToggleLine(TKXDesignSurface& Surface, QPoint From, QPoint To)
{
  // On a small radius neighbouring arc points can round to the same pixel; such a step draws
  // nothing.
  if (From != To)
    Surface.ToggleTrackingShape({TKXTrackingKind::Line, {From.x(), From.y(), To.x(), To.y()}, true, 0});
}

void ToggleArc(TKXDesignSurface& Surface, QPoint Centre, int RadiusPx, int StartDegrees, int SweepDegrees)
{
  QPoint Previous = OnCircle(Centre, RadiusPx, StartDegrees);
  // The last step is cut short to end exactly on the sweep: 25 degrees are drawn to 10, 20 and 25.
  // A sweep of 0 draws nothing.
  for (int Done = 0; Done < SweepDegrees;) {
    Done = std::min(SweepDegrees, Done + DegreesPerOutlineStep);
    const QPoint Next = OnCircle(Centre, RadiusPx, StartDegrees + Done);
    ToggleLine(Surface, Previous, Next);
    Previous = Next;
  }
}

void ToggleCircle(TKXDesignSurface& Surface, QPoint Corner, int DiameterPx)
{
  Surface.ToggleTrackingShape(
      {TKXTrackingKind::Ellipse, {Corner.x(), Corner.y(), Corner.x() + DiameterPx, Corner.y() + DiameterPx}, true, 0});
}

} // namespace

int NormalizedDegrees(int Degrees)
{
  // The remainder keeps the sign of a negative angle, so a turn is added before the second one:
  // -90 becomes 270, and 450 becomes 90.
  return (Degrees % 360 + 360) % 360;
}

void PaintArcGuide(QPainter& Painter, const QRect& Box, int RotateAngle, int LetterHeightPx)
{
  const int Radius = std::min(Box.width(), Box.height()) / 2;
  const QPoint Centre(Box.left() + Radius, Box.top() + Radius);
  Painter.save();
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(TColorToQColor(clSilver), 0, Qt::DotLine));
  Painter.drawEllipse(QRect(Box.topLeft(), QSize(2 * Radius, 2 * Radius)));
  // Letters as tall as the radius or taller would leave the inner circle with no size or a
  // negative one.
  if (LetterHeightPx < Radius)
    Painter.drawEllipse(QRect(Box.topLeft() + QPoint(LetterHeightPx, LetterHeightPx),
                              QSize(2 * (Radius - LetterHeightPx), 2 * (Radius - LetterHeightPx))));
  Painter.setPen(QPen(TColorToQColor(clSilver), 0, Qt::DashDotLine));
  for (int Quarter : {0, 90})
    Painter.drawLine(OnCircle(Centre, Radius, RotateAngle + Quarter),
                     OnCircle(Centre, Radius, RotateAngle + Quarter + 180));
  Painter.restore();
}

TKXArcTextLabel::TKXArcTextLabel(TKXDesignSurface& AOwner) : TKXCustomLabel(AOwner) {}

int TKXArcTextLabel::TextWidthPx() const
{
  const TKXPTextMetrics Metrics(PrintFont(), static_cast<double>(ViewGrid().ZoomedPpi()));
  return Metrics.TextWidth(GetLabelText());
}

int TKXArcTextLabel::LetterHeightPx() const
{
  return TKXPTextMetrics(PrintFont(), static_cast<double>(ViewGrid().ZoomedPpi())).TextHeight();
}

QPainterPath TKXArcTextLabel::HitRegion() const
{
  // The mouse asks on every move: the metrics are set up once per font.
  const std::shared_ptr<const TKXPTextMetrics> Metrics =
      SharedTextMetrics(PrintFont(), static_cast<double>(HundredthsPerInch));
  // Measuring at HundredthsPerInch gives lengths in hundredths of a millimetre; the division
  // brings them to the unit of BoxMM.
  const double TextWidth = Metrics->TextWidth(GetLabelText()) / static_cast<double>(HundredthsPerMM);
  const double LetterHeight = Metrics->TextHeight() / static_cast<double>(HundredthsPerMM);
  if (IsArc())
    return TextArcRegion(BoxMM(), TextWidth, ArcRotateAngle(), LetterHeight);
  return TextBoxRegion(BoxMM(), TextWidth, LetterHeight, TextAngle());
}

bool TKXArcTextLabel::CheckOnMouse(QPointF Point, long double) const
{
  return HitRegion().contains(Point);
}

bool TKXArcTextLabel::ObjectInRect(const QRectF& Band, long double, bool CrossSelect) const
{
  const QPainterPath Region = HitRegion();
  // A crossing band needs only to meet the text's region. Otherwise the band must hold the
  // region's whole bounding rectangle, which is that of the text and not the object's box.
  return CrossSelect ? BandMeetsMM(Band, Region) : BandHoldsMM(Band, Region.boundingRect());
}

void TKXArcTextLabel::DrawObject(const TRect& NewRect)
{
  const TRect R = NormalizeRect(NewRect);
  TKXDesignSurface& Surface = Designer();
  const int TextWidth = TextWidthPx();
  const int LetterHeight = LetterHeightPx();
  if (!IsArc()) {
    // Empty straight text has no outline to turn; the base class draws instead, and the return
    // skips the frame at the end.
    if (GetLabelText().isEmpty()) {
      TKXGraphic::DrawObject(R);
      return;
    }
    const QPolygon Turned = TurnedTextPolygon(R, TextWidth, LetterHeight, TextAngle());
    for (qsizetype i = 0; i < Turned.size(); ++i)
      ToggleLine(Surface, Turned.at(i), Turned.at((i + 1) % Turned.size()));
  } else {
    const int Radius = std::min(R.Width(), R.Height()) / 2;
    const QPoint Centre(R.Left + Radius, R.Top + Radius);
    if (const std::optional<TTextArcSpan> Span = TextArcSpan(Radius, TextWidth, ArcRotateAngle(), LetterHeight)) {
      // The span may pass through 0 degrees: from 300 to 60 the difference is -240, which becomes
      // a sweep of 120.
      const int Sweep = ((Span->EndDegrees - Span->StartDegrees) % 360 + 360) % 360;
      ToggleLine(Surface, Centre, OnCircle(Centre, Radius, Span->StartDegrees));
      ToggleArc(Surface, Centre, Radius, Span->StartDegrees, Sweep);
      ToggleLine(Surface, OnCircle(Centre, Radius, Span->StartDegrees + Sweep), Centre);
      if (LetterHeight < Radius)
        ToggleArc(Surface, Centre, Radius - LetterHeight, Span->StartDegrees, Sweep);
    } else {
      // With no span to draw, whole circles take the place of the sector.
      ToggleCircle(Surface, {R.Left, R.Top}, 2 * Radius);
      if (LetterHeight < Radius)
        ToggleCircle(Surface, {R.Left + LetterHeight, R.Top + LetterHeight}, 2 * (Radius - LetterHeight));
    }
  }
  Surface.ToggleTrackingShape({TKXTrackingKind::Rectangle, R, true, 0});
}

void TKXArcTextLabel::SetEqualToLabelSize()
{
  if (!IsArc()) {
    TKXCustomLabel::SetEqualToLabelSize();
    return;
  }
  const TKXLabelSize Label = Designer().LabelSize();
  // The inset is taken off once and shared by both edges: a label of 100 by 60 mm gives a side of
  // 59.4, placed at 20.3 and 0.3.
  const long double Side = std::min(Label.Width, Label.Height) - LabelSquareInsetMM;
  SetObjectBounds((Label.Width - Side) / 2, (Label.Height - Side) / 2, Side, Side);
  Designer().UpdateSelectedObject(this);
}

void TKXArcTextLabel::SetPositionToLabelCenter()
{
  if (!IsArc()) {
    TKXCustomLabel::SetPositionToLabelCenter();
    return;
  }
  const TKXLabelSize Label = Designer().LabelSize();
  // This can change the size as well as the place: a box of 40 by 30 mm on a 100 by 60 label
  // becomes a square of 30 at 35 and 15.
  const long double Side = std::min(ObjectWidthMM(), ObjectHeightMM());
  SetObjectBounds((Label.Width - Side) / 2, (Label.Height - Side) / 2, Side, Side);
  Designer().UpdateSelectedObject(this);
}

void TKXArcTextLabel::PaintScreenMarks(QPainter& Painter) const
{
  // The guide is painted first, so that the base class's marks lie over it.
  PaintGuide(Painter);
  TKXCustomLabel::PaintScreenMarks(Painter);
}

void TKXArcTextLabel::PaintGuide(QPainter& Painter) const
{
  if (IsArc() && GuideShown())
    PaintArcGuide(Painter, BoundsRect().ToQRect(), ArcRotateAngle(), LetterHeightPx());
}
