#include "platform/metafile/MetafileBitmap.h"

#include <QPainter>

#include <cmath>

namespace {

enum : quint32 {
  RopSourceAnd = 0x008800C6,
  RopSourcePaint = 0x00EE0086,
  RopSourceInvert = 0x00660046,
};

// A pixel blended with the page's costs Qt a few times one copied onto it,
// and a raster operation other than a copy four times more again.
constexpr double BlendedWeight = 4;

// The index byte of a ternary raster operation that leaves the destination
// as it is.
constexpr quint32 KeepDestination = 0xAA;

QPainter::CompositionMode CompositionOf(quint32 RasterOp)
{
  switch (RasterOp) {
  case RopSourceAnd:
    return QPainter::CompositionMode_Multiply;
  case RopSourcePaint:
    return QPainter::CompositionMode_Lighten;
  case RopSourceInvert:
    return QPainter::CompositionMode_Difference;
  default:
    return QPainter::CompositionMode_SourceOver;
  }
}

// The source rectangle in the bitmap's rows from the top, with area; none
// when it has none or lies outside the bitmap.
QRectF SourceInBitmap(const QImage& Image, const TBitmapTransfer& Transfer)
{
  QRectF Source =
      QRectF(Transfer.Source.x(), Transfer.Source.y(), Transfer.Source.width(), Transfer.Source.height()).normalized();
  if (Transfer.BottomUpSource)
    Source.moveTop(Image.height() - Source.bottom());
  return Source.intersected(QRectF(Image.rect()));
}

// Piece drawn onto Place, both in the same coordinates, as far as Visible
// shows it: only the whole pixels that part needs are copied, and the
// painter gets a destination no larger than Visible.
void DrawShownPart(QPainter& Painter, const QImage& Piece, const QRectF& Place, const QRectF& Visible)
{
  const QRectF Shown = Place.intersected(Visible);
  if (Shown.isEmpty() || !std::isfinite(Shown.width()) || !std::isfinite(Shown.height()))
    return;
  const double PerX = Piece.width() / Place.width();
  const double PerY = Piece.height() / Place.height();
  const QRectF From((Shown.left() - Place.left()) * PerX, (Shown.top() - Place.top()) * PerY, Shown.width() * PerX,
                    Shown.height() * PerY);
  const QRect Pixels = QRect(QPoint(int(std::floor(From.left())), int(std::floor(From.top()))),
                             QPoint(int(std::ceil(From.right())) - 1, int(std::ceil(From.bottom())) - 1))
                           .intersected(Piece.rect());
  if (Pixels.isEmpty())
    return;
  if (From.width() >= 1 && From.height() >= 1) {
    Painter.drawImage(Shown, Piece.copy(Pixels), From.translated(-Pixels.topLeft()));
    return;
  }
  // Qt takes a source of less than a pixel as the pixel it starts in: the
  // pixels copied are placed whole, where they lie, and cut to what shows.
  Painter.save();
  Painter.setClipRect(Shown, Qt::IntersectClip);
  Painter.drawImage(QRectF(Place.left() + Pixels.left() / PerX, Place.top() + Pixels.top() / PerY,
                           Pixels.width() / PerX, Pixels.height() / PerY),
                    Piece.copy(Pixels));
  Painter.restore();
}

// The pixels of a bitmap's side of Has pixels that are copied where Shown
// device pixels show it.
int NeededPixels(double Shown, int Has)
{
  return std::isfinite(Shown) && 2 * Shown < Has ? qMax(1, int(std::ceil(Shown))) : Has;
}

// The part Whole of Image, mirrored as asked, at no more pixels than twice
// Device, the size it is drawn at on the device: a bitmap far larger than
// it is drawn is scaled down before it is copied and mirrored, so that it
// is never held whole more than once.
QImage PieceAtSize(const QImage& Image, const QRect& Whole, QSizeF Device, bool MirrorX, bool MirrorY)
{
  const int Width = NeededPixels(std::abs(Device.width()), Whole.width());
  const int Height = NeededPixels(std::abs(Device.height()), Whole.height());
  if ((Width == Whole.width() && Height == Whole.height()) || Image.depth() % 8 != 0)
    return Image.copy(Whole).mirrored(MirrorX, MirrorY);
  QImage Part(Image.constScanLine(Whole.top()) + qsizetype(Whole.left()) * (Image.depth() / 8), Whole.width(),
              Whole.height(), Image.bytesPerLine(), Image.format());
  Part.setColorTable(Image.colorTable());
  return Part.scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).mirrored(MirrorX, MirrorY);
}

bool IsAxisAligned(const QTransform& Mapping)
{
  return Mapping.type() <= QTransform::TxScale;
}

} // namespace

void DrawMetafileBitmap(QPainter& Painter, const QTransform& Mapping, const QRectF& Visible, const QImage& Image,
                        const TBitmapTransfer& Transfer)
{
  const QRectF& Dest = Transfer.Dest;
  if (Image.isNull() || Transfer.Source.width() == 0 || Transfer.Source.height() == 0 || Dest.width() == 0 ||
      Dest.height() == 0 || !std::isfinite(Dest.width()) || !std::isfinite(Dest.height()))
    return;
  const QRectF Source = SourceInBitmap(Image, Transfer);
  const QRect Whole = Source.toAlignedRect().intersected(Image.rect());
  if (Source.isEmpty() || Whole.isEmpty())
    return;
  // Source and destination extents of different signs mirror the bitmap.
  bool MirrorX = (Dest.width() < 0) != (Transfer.Source.width() < 0);
  bool MirrorY = (Dest.height() < 0) != (Transfer.Source.height() < 0);
  const QTransform Base = Painter.transform();
  Painter.save();
  Painter.setCompositionMode(CompositionOf(Transfer.RasterOp));
  Painter.setOpacity(Painter.opacity() * qBound(0.0, Transfer.Opacity, 1.0));
  if (IsAxisAligned(Mapping)) {
    MirrorX = MirrorX != (Mapping.m11() < 0);
    MirrorY = MirrorY != (Mapping.m22() < 0);
    const QRectF Place = Mapping.mapRect(Dest.normalized());
    DrawShownPart(Painter, PieceAtSize(Image, Whole, Base.mapRect(Place).size(), MirrorX, MirrorY), Place, Visible);
  } else {
    bool Invertible = false;
    const QTransform Back = Mapping.inverted(&Invertible);
    if (Invertible) {
      Painter.setTransform(Mapping * Base);
      const QTransform ToDevice = Mapping * Base;
      const QSizeF Device(std::hypot(ToDevice.m11(), ToDevice.m12()) * std::abs(Dest.width()),
                          std::hypot(ToDevice.m21(), ToDevice.m22()) * std::abs(Dest.height()));
      DrawShownPart(Painter, PieceAtSize(Image, Whole, Device, MirrorX, MirrorY), Dest.normalized(),
                    Back.mapRect(Visible));
    }
  }
  Painter.restore();
}

QSize DrawnBitmapSize(const QTransform& ToDevice, const QRectF& Dest, QSize Has)
{
  return QSize(NeededPixels(std::hypot(ToDevice.m11(), ToDevice.m12()) * std::abs(Dest.width()), Has.width()),
               NeededPixels(std::hypot(ToDevice.m21(), ToDevice.m22()) * std::abs(Dest.height()), Has.height()));
}

double TransferWeight(const QImage& Image, const TBitmapTransfer& Transfer)
{
  if (CompositionOf(Transfer.RasterOp) != QPainter::CompositionMode_SourceOver)
    return BlendedWeight * 4;
  return Image.hasAlphaChannel() || Transfer.Opacity < 1 ? BlendedWeight : 1;
}

QImage WithoutColour(const QImage& Image, quint32 Colour)
{
  QImage Result = Image.convertToFormat(QImage::Format_ARGB32);
  const QRgb Wanted = qRgb(int(Colour & 0xFF), int((Colour >> 8) & 0xFF), int((Colour >> 16) & 0xFF));
  for (int y = 0; y < Result.height(); ++y) {
    QRgb* Row = reinterpret_cast<QRgb*>(Result.scanLine(y));
    for (int x = 0; x < Result.width(); ++x)
      if ((Row[x] | 0xFF000000) == Wanted)
        Row[x] = 0;
  }
  return Result;
}

QImage MaskedPart(const QImage& Image, const QRect& Source, const QImage& Mask, QPoint MaskAt, quint32 QuaternaryRop)
{
  // Only the part of the source inside the bitmap is copied; the mask moves
  // with it.
  const QRect Part = Source.intersected(Image.rect());
  if (Part.isEmpty())
    return {};
  // The file may place the mask anywhere an int reaches: its pixels are
  // found in wider numbers.
  const qint64 MaskLeft = qint64(MaskAt.x()) + Part.left() - Source.left();
  const qint64 MaskTop = qint64(MaskAt.y()) + Part.top() - Source.top();
  QImage Result = Image.copy(Part).convertToFormat(QImage::Format_ARGB32);
  const bool KeepsForeground = ((QuaternaryRop >> 16) & 0xFF) != KeepDestination;
  const bool KeepsBackground = ((QuaternaryRop >> 24) & 0xFF) != KeepDestination;
  for (int y = 0; y < Result.height(); ++y) {
    QRgb* Row = reinterpret_cast<QRgb*>(Result.scanLine(y));
    for (int x = 0; x < Result.width(); ++x) {
      const qint64 AtX = MaskLeft + x;
      const qint64 AtY = MaskTop + y;
      // Outside the mask counts as its background.
      const bool Foreground = AtX >= 0 && AtY >= 0 && AtX < Mask.width() && AtY < Mask.height() &&
                              qGray(Mask.pixel(int(AtX), int(AtY))) > 127;
      if (!(Foreground ? KeepsForeground : KeepsBackground))
        Row[x] = 0;
    }
  }
  return Result;
}
