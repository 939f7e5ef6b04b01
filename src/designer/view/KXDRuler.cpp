/*
 * Computes the ticks of a ruler scale and paints them in a horizontal or vertical widget, together
 * with the label's span and a mouse marker. RulerTicks works purely in distances from the label
 * edge; paintEvent shifts them by indent, corner offset and scroll, and mirrors them to count
 * before the edge as well. The setters store a value and ask for a repaint, while a mouse move
 * repaints just the old and new marker lines. The marker is accepted only once the ruler has been
 * painted.
 */
#include "designer/view/KXDRuler.h"

#include "platform/Units.h"

#include <QPainter>

#include <algorithm>

namespace {

// The zooms, both ends included, at which ticks stand two units apart. Below the band they stand
// five units apart, above it one.
struct TZoomBand {
  int Low;
  int High;
};

TZoomBand BandOf(TRulerUnit Unit)
{
  return Unit == TRulerUnit::ruMM ? TZoomBand{70, 149} : TZoomBand{30, 69};
}

} // namespace

std::vector<TKXRulerTick> RulerTicks(TRulerUnit Unit, int Zoom, int PixelsPerInch, int MaxDistance)
{
  const long double UnitStep =
      Unit == TRulerUnit::ruMM ? PixelsPerMM(ZoomedPpi(PixelsPerInch, Zoom)) : ZoomedPpi(PixelsPerInch, Zoom) / 10;
  const TZoomBand Band = BandOf(Unit);
  std::vector<TKXRulerTick> Ticks;
  // A step of zero would leave every distance at 0, below MaxDistance, and the loop would not end.
  if (UnitStep <= 0)
    return Ticks;
  for (int k = 0;; ++k) {
    TKXRulerTick Tick;
    int Units = 0;
    if (Zoom < Band.Low) {
      Units = 5 * k;
      if (k % 2 == 0) {
        Tick.Length = TKXRulerTick::TLength::Long;
        Tick.Number = k / 2;
      }
    } else if (Zoom > Band.High) {
      Units = k;
      if (k % 10 == 0) {
        Tick.Length = TKXRulerTick::TLength::Long;
        Tick.Number = k / 10;
      } else if (k % 5 == 0) {
        Tick.Length = TKXRulerTick::TLength::Medium;
      }
    } else {
      Units = 2 * k;
      if (k % 5 == 0) {
        Tick.Length = TKXRulerTick::TLength::Long;
        Tick.Number = k / 5;
      }
    }
    // Each distance is rounded from the full product, so rounding errors don't add up along the
    // scale. MaxDistance itself is excluded.
    Tick.Distance = static_cast<int>(Round(UnitStep * Units));
    if (Tick.Distance >= MaxDistance)
      break;
    Ticks.push_back(Tick);
  }
  return Ticks;
}

TKXRuler::TKXRuler(QWidget* Parent) : QFrame(Parent), FPixelsPerInch(ScreenPixelsPerInch())
{
  setFrameStyle(QFrame::NoFrame);
  resize(200, 20);
  QFont RulerFont(QStringLiteral("맑은 고딕"));
  RulerFont.setPointSize(8);
  setFont(RulerFont);
  setAutoFillBackground(true);
}

void TKXRuler::SetZoom(int Value)
{
  if (Value == FZoom)
    return;
  FZoom = Value;
  update();
}

void TKXRuler::SetRulerKind(TRulerKind Value)
{
  if (Value == FRulerKind)
    return;
  FRulerKind = Value;
  if (Value == TRulerKind::rkLeft) {
    // A ruler already 20 pixels wide or less keeps its size; a fresh one of 200 by 20 becomes 20
    // by 200.
    if (width() > 20)
      resize(height(), width());
  } else {
    resize(height(), width());
  }
  update();
}

void TKXRuler::SetRulerUnit(TRulerUnit Value)
{
  if (Value == FRulerUnit)
    return;
  FRulerUnit = Value;
  update();
}

void TKXRuler::SetIndent(int Value)
{
  if (Value == FIndent)
    return;
  FIndent = Value;
  update();
}

void TKXRuler::SetExtent(int Value)
{
  if (Value == FExtent)
    return;
  FExtent = Value;
  update();
}

void TKXRuler::SetScroll(int Value)
{
  if (Value == FScroll)
    return;
  FScroll = Value;
  update();
}

void TKXRuler::SetPixelsPerInch(int Value)
{
  FPixelsPerInch = Value;
  update();
}

// Position counts shown pixels after the corner, with no scroll applied: 100 lies at x 122 on the
// top ruler and at y 100 on the left one.
QRect TKXRuler::MarkerRect(int Position) const
{
  const int At = Position + Offset();
  return FRulerKind == TRulerKind::rkTop ? QRect(At, 0, 1, height()) : QRect(0, At, width(), 1);
}

void TKXRuler::SetMousePosition(int Value)
{
  // Negative values are ignored, so a marker once set can be moved but not removed here.
  if (!FbPosition || Value == FPosition || Value < 0)
    return;
  // The marker is retained and repainted, so erasing the old line is a repaint of its pixels.
  if (FPosition >= 0)
    update(MarkerRect(FPosition));
  FPosition = Value;
  update(MarkerRect(FPosition));
}

void TKXRuler::DrawTick(QPainter& Painter, int Position, const TKXRulerTick& Tick) const
{
  // Ticks start this far from the outer edge and run to the inner one, so a smaller number means a
  // longer tick.
  const int From = Tick.Length == TKXRulerTick::TLength::Long     ? 5
                   : Tick.Length == TKXRulerTick::TLength::Medium ? 8
                                                                  : 12;
  const int Inner = Thickness();
  if (FRulerKind == TRulerKind::rkTop) {
    Painter.drawLine(Position, From, Position, Inner);
    if (Tick.Number >= 0)
      Painter.drawText(QPoint(Position + 2, 2 + Painter.fontMetrics().ascent()), QString::number(Tick.Number));
  } else {
    Painter.drawLine(From, Position, Inner, Position);
    if (Tick.Number >= 0)
      Painter.drawText(QPoint(0, Position + 2 + Painter.fontMetrics().ascent()), QString::number(Tick.Number));
  }
}

void TKXRuler::paintEvent(QPaintEvent* Event)
{
  QFrame::paintEvent(Event);
  QPainter Painter(this);
  // The scale takes the window's text colour, so it stays readable in every skin.
  Painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
  Painter.setFont(font());
  const int Start = FIndent + Offset();
  const int End = Length();
  if (FExtent > 0) {
    // The label's span lies on the base colour, the rest of the scale on the window's.
    const int SpanStart = std::max(Start - FScroll, Offset());
    const int SpanEnd = std::min(Start - FScroll + FExtent, End);
    if (SpanEnd > SpanStart)
      Painter.fillRect(FRulerKind == TRulerKind::rkTop ? QRect(SpanStart, 0, SpanEnd - SpanStart, height())
                                                       : QRect(0, SpanStart, width(), SpanEnd - SpanStart),
                       palette().color(QPalette::Base));
  }
  // The scale must reach the farther end of the ruler from its zero, forwards or backwards. The 1
  // is added because RulerTicks leaves out the limit itself.
  const int Reach = std::max(End - Start + FScroll, Start - FScroll) + 1;
  for (const TKXRulerTick& Tick : RulerTicks(FRulerUnit, FZoom, FPixelsPerInch, std::max(Reach, 1))) {
    const int Position = Tick.Distance + Start - FScroll;
    if (Position >= Start - FScroll && Position < End && Position >= Offset())
      DrawTick(Painter, Position, Tick);
    // The scale also counts outwards before the label edge, scrolled alike.
    const int Mirrored = Start - Tick.Distance - FScroll;
    // The tick at zero is left out here, as it has been drawn already.
    if (Tick.Distance > 0 && Mirrored > Offset() && Mirrored < End)
      DrawTick(Painter, Mirrored, Tick);
  }
  FbPosition = true;
  if (FPosition >= 0) {
    Painter.setPen(QPen(Qt::blue, 0));
    const QRect Marker = MarkerRect(FPosition);
    // The marker rectangle is one pixel thick, so its two corners share a coordinate and the line
    // between them is straight.
    Painter.drawLine(Marker.topLeft(), Marker.bottomRight());
  }
}
