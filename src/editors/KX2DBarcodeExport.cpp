#include "editors/KX2DBarcodeExport.h"

#include <QPainter>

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
  const QSizeF modules = Symbol.SizeModules();
  const bool across = Look.Angle == 90 || Look.Angle == 270;
  const QSizeF view = across ? modules.transposed() : modules;
  QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                   QByteArray::number(SizePx.width()) + "\" height=\"" + QByteArray::number(SizePx.height()) +
                   "\" viewBox=\"0 0 " + Number(view.width()) + ' ' + Number(view.height()) +
                   "\" preserveAspectRatio=\"none\" shape-rendering=\"crispEdges\">\n";
  if (!Look.Transparent)
    svg += "<rect width=\"" + Number(view.width()) + "\" height=\"" + Number(view.height()) + "\" fill=\"" +
           SvgColor(Look.BackgroundColor) + "\"/>\n";
  svg += "<g fill=\"" + SvgColor(Look.LinesColor) + "\" transform=\"translate(" + Number(view.width() / 2) + ' ' +
         Number(view.height() / 2) + ") rotate(" + Number(-Look.Angle) + ") translate(" + Number(-modules.width() / 2) +
         ' ' + Number(-modules.height() / 2) + ")\">\n";
  for (const QRectF& bar : Symbol.Bars())
    svg += "<rect x=\"" + Number(bar.x()) + "\" y=\"" + Number(bar.y()) + "\" width=\"" + Number(bar.width()) +
           "\" height=\"" + Number(bar.height()) + "\"/>\n";
  svg += "</g>\n</svg>\n";
  return svg;
}
