#include "printengine/KXPBarcodeDrawer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

QRect SnappedToPixels(const QRectF& Rect)
{
  const int left = static_cast<int>(std::lround(Rect.left()));
  const int top = static_cast<int>(std::lround(Rect.top()));
  const int right = std::max(left + 1, static_cast<int>(std::lround(Rect.right())));
  const int bottom = std::max(top + 1, static_cast<int>(std::lround(Rect.bottom())));
  return {left, top, right - left, bottom - top};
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
  for (const QRectF& bar : Symbol.Bars())
    Canvas.drawRect(SnappedToPixels(toDevice.mapRect(bar)));
  for (const TBarcodeSymbolText& text : Symbol.Texts())
    DrawText(Canvas, text, toDevice, Look.Font, Look.Angle, lines);
  Canvas.restore();
}
