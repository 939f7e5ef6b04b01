#include "editors/KX2DBarcodeExport.h"

#include <QPainter>

#include <cmath>

namespace {

QByteArray Number(double Value)
{
  return QByteArray::number(Value, 'g', 10);
}

QByteArray SvgColor(TColor Color)
{
  return TColorToQColor(Color).name().toLatin1();
}

} // namespace

QImage SymbolPicture(const TBarcodeSymbol& Symbol, const TKXPBarcodeLook& Look, QSize SizePx)
{
  QImage picture(SizePx, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  DrawBarcodeSymbol(painter, Symbol, QRectF(QPointF(0, 0), QSizeF(SizePx)), Look);
  return picture;
}

QImage SymbolBitmap(const TBarcodeSymbol& Symbol, const TKXPBarcodeLook& Look, QSize SizePx)
{
  QImage bitmap(SizePx, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  QPainter painter(&bitmap);
  painter.drawImage(0, 0, SymbolPicture(Symbol, Look, SizePx));
  return bitmap;
}

QByteArray SymbolSvg(const TBarcodeSymbol& Symbol, const TKXPBarcodeLook& Look, QSize SizePx)
{
  const QTransform toBox = BarcodeSymbolToBox(Symbol.SizeModules(), QRectF(QPointF(0, 0), QSizeF(SizePx)), Look.Angle);
  const QByteArray width = QByteArray::number(SizePx.width());
  const QByteArray height = QByteArray::number(SizePx.height());
  QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                   width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height +
                   "\" shape-rendering=\"crispEdges\">\n";
  if (!Look.Transparent)
    svg +=
        "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" + SvgColor(Look.BackgroundColor) + "\"/>\n";
  const QByteArray lines = SvgColor(Look.LinesColor);
  svg += "<g fill=\"" + lines + "\" transform=\"matrix(" + Number(toBox.m11()) + ' ' + Number(toBox.m12()) + ' ' +
         Number(toBox.m21()) + ' ' + Number(toBox.m22()) + ' ' + Number(toBox.dx()) + ' ' + Number(toBox.dy()) +
         ")\">\n";
  for (const QRectF& bar : Symbol.Bars())
    svg += "<rect x=\"" + Number(bar.x()) + "\" y=\"" + Number(bar.y()) + "\" width=\"" + Number(bar.width()) +
           "\" height=\"" + Number(bar.height()) + "\"/>\n";
  svg += "</g>\n";
  // Text keeps its own proportions, as on paper: sized by the symbol's
  // height, placed at its baseline point.
  const double pixelsPerModule = std::hypot(toBox.m21(), toBox.m22());
  for (const TBarcodeSymbolText& text : Symbol.Texts()) {
    const QPointF baseline = toBox.map(text.BaselineModules);
    const char* anchor = text.HAlign == 1 ? "start" : text.HAlign == 2 ? "end" : "middle";
    svg += "<text transform=\"translate(" + Number(baseline.x()) + ' ' + Number(baseline.y()) + ") rotate(" +
           Number(-Look.Angle) + ")\" font-family=\"" + Look.Font.family().toHtmlEscaped().toUtf8() +
           "\" font-size=\"" + Number(text.SizeModules * pixelsPerModule) + "\" text-anchor=\"" + anchor +
           "\" fill=\"" + lines + "\">" + text.Text.toHtmlEscaped().toUtf8() + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}
