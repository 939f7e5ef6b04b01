#include "printengine/KXPBarcodeDrawer.h"

#include "printengine/KXPDecimalText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace {

// A device coordinate rounded half away from zero, as std::lround rounds,
// without its call where that is exact: every edge of every bar of a sheet's
// codes is rounded.
int NearestPixel(double Coordinate)
{
  constexpr double ExactBelow = 4503599627370496.0;
  if (!(std::fabs(Coordinate) < ExactBelow))
    return static_cast<int>(std::lround(Coordinate));
  return static_cast<int>(RoundedHalfAwayFromZero(Coordinate));
}

QRect SnappedToPixels(const QRectF& Rect)
{
  const int left = NearestPixel(Rect.left());
  const int top = NearestPixel(Rect.top());
  const int right = std::max(left + 1, NearestPixel(Rect.right()));
  const int bottom = std::max(top + 1, NearestPixel(Rect.bottom()));
  return {left, top, right - left, bottom - top};
}

// Whether two boxes meet edge to edge and are as long across that edge:
// together they are one box.
bool FormOneBox(const QRect& A, const QRect& B)
{
  const bool SideBySide =
      A.top() == B.top() && A.bottom() == B.bottom() && (A.right() + 1 == B.left() || B.right() + 1 == A.left());
  const bool OneAbove =
      A.left() == B.left() && A.right() == B.right() && (A.bottom() + 1 == B.top() || B.bottom() + 1 == A.top());
  return SideBySide || OneAbove;
}

// Boxes that meet the one before them joined into it: the bars of one row of
// a symbol, listed along it.
std::vector<QRect> JoinedInTurn(const std::vector<QRect>& Boxes)
{
  std::vector<QRect> Joined;
  Joined.reserve(Boxes.size());
  for (const QRect& Box : Boxes) {
    if (!Joined.empty() && FormOneBox(Joined.back(), Box))
      Joined.back() = Joined.back().united(Box);
    else
      Joined.push_back(Box);
  }
  return Joined;
}

// Boxes joined to any earlier one they meet, one above the other: the runs
// of a symbol's rows, listed row after row, into the columns they form.
std::vector<QRect> JoinedDown(const std::vector<QRect>& Boxes)
{
  // Each box kept by its left and right edges and the row below its bottom.
  using TEdge = std::tuple<int, int, int>;
  std::map<TEdge, std::size_t> Open;
  std::vector<QRect> Joined;
  Joined.reserve(Boxes.size());
  for (const QRect& Box : Boxes) {
    const auto Above = Open.find({Box.left(), Box.right(), Box.top()});
    if (Above == Open.end()) {
      Open[{Box.left(), Box.right(), Box.bottom() + 1}] = Joined.size();
      Joined.push_back(Box);
      continue;
    }
    const std::size_t Index = Above->second;
    Open.erase(Above);
    Joined[Index].setBottom(Box.bottom());
    Open[{Box.left(), Box.right(), Box.bottom() + 1}] = Index;
  }
  return Joined;
}

// The bars in the device's whole pixels, bars that meet there joined into
// one rectangle: no seam can show inside one fill, and the paper gets one
// figure instead of several. Bars that meet nothing keep their order.
std::vector<QRect> SnappedBars(const std::vector<QRectF>& Bars, const QTransform& ToDevice)
{
  std::vector<QRect> Snapped;
  Snapped.reserve(Bars.size());
  for (const QRectF& Bar : Bars)
    Snapped.push_back(SnappedToPixels(ToDevice.mapRect(Bar)));
  Snapped = JoinedInTurn(Snapped);
  // A symbol of rows stacks runs that are not listed one after the other; a
  // row of bars alone, whichever way it is turned, has nothing more to join.
  const auto Differs = [&](auto Edge) {
    return std::any_of(Snapped.begin(), Snapped.end(),
                       [&](const QRect& Box) { return Edge(Box) != Edge(Snapped.front()); });
  };
  if (Differs([](const QRect& Box) { return Box.top(); }) && Differs([](const QRect& Box) { return Box.left(); }))
    Snapped = JoinedDown(Snapped);
  return Snapped;
}

void DrawText(QPainter& Canvas, const TBarcodeSymbolText& Text, const QTransform& ToDevice, const QFont& BaseFont,
              int Angle, const QColor& Color)
{
  const QPointF baseline = ToDevice.map(Text.BaselineModules);
  const double pixelsPerModule = std::hypot(ToDevice.m21(), ToDevice.m22());
  QFont font = BaseFont;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(Text.SizeModules * pixelsPerModule))));
  const double widthPx = QFontMetricsF(font).horizontalAdvance(Text.Text);
  const double startPx = Text.HAlign == 1 ? 0 : Text.HAlign == 2 ? -widthPx : -widthPx / 2;
  Canvas.save();
  Canvas.setFont(font);
  Canvas.setPen(Color);
  Canvas.translate(baseline);
  Canvas.rotate(-Angle);
  Canvas.drawText(QPointF(startPx, 0), Text.Text);
  Canvas.restore();
}

} // namespace

QTransform BarcodeSymbolToBox(QSizeF SymbolSize, const QRectF& Box, int Angle)
{
  const bool across = Angle == 90 || Angle == 270;
  const double alongWidth = across ? Box.height() : Box.width();
  const double alongHeight = across ? Box.width() : Box.height();
  QTransform transform;
  transform.translate(Box.center().x(), Box.center().y());
  transform.rotate(-Angle);
  transform.scale(alongWidth / SymbolSize.width(), alongHeight / SymbolSize.height());
  transform.translate(-SymbolSize.width() / 2, -SymbolSize.height() / 2);
  return transform;
}

void DrawBarcodeSymbol(QPainter& Canvas, const TBarcodeSymbol& Symbol, const QRectF& Box, const TKXPBarcodeLook& Look)
{
  if (Symbol.SizeModules().isEmpty() || Box.isEmpty())
    return;
  const QTransform toDevice = BarcodeSymbolToBox(Symbol.SizeModules(), Box, Look.Angle) * Canvas.combinedTransform();
  Canvas.save();
  Canvas.resetTransform();
  if (!Look.Transparent)
    Canvas.fillRect(SnappedToPixels(toDevice.mapRect(QRectF(QPointF(0, 0), Symbol.SizeModules()))),
                    TColorToQColor(Look.BackgroundColor));
  const QColor lines = TColorToQColor(Look.LinesColor);
  // The bars share one brush, so paper gets the colour once for the symbol
  // instead of once per bar; each bar stays a fill of its own, which viewers
  // snap to their pixels as they did the single filled rectangles.
  Canvas.setPen(Qt::NoPen);
  Canvas.setBrush(lines);
  for (const QRect& bar : SnappedBars(Symbol.Bars(), toDevice))
    Canvas.drawRect(bar);
  for (const TBarcodeSymbolText& text : Symbol.Texts())
    DrawText(Canvas, text, toDevice, Look.Font, Look.Angle, lines);
  Canvas.restore();
}
