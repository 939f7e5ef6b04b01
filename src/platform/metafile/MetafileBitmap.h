#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>

class QPainter;

// A bitmap block transfer of a metafile: Source, a part of the bitmap in its
// pixels (counted from the bottom row when BottomUpSource), stretched onto
// Dest in logical units. A negative extent of either mirrors the bitmap, as
// does a mapping that turns an axis round.
struct TBitmapTransfer {
  QRectF Dest;
  QRect Source;
  bool BottomUpSource = false;
  quint32 RasterOp = 0x00CC0020;
  // The constant opacity of an alpha blend.
  qreal Opacity = 1;
};

// Draws the transfer with Mapping taking logical units to the painter's
// coordinates. Only the part of the destination inside Visible (in the
// painter's coordinates) is drawn, from a bitmap mirrored here and never
// through a mirroring transform, so that a huge or flipped destination asks
// the painter for nothing larger than Visible. A source outside the bitmap,
// or a destination or source without area, draws nothing.
void DrawMetafileBitmap(QPainter& Painter, const QTransform& Mapping, const QRectF& Visible, const QImage& Image,
                        const TBitmapTransfer& Transfer);

// The pixels a whole bitmap of Has pixels is copied at where it is drawn
// onto Dest, in logical units ToDevice takes to the device's pixels: as
// DrawMetafileBitmap copies it, no more than the device shows where that is
// far fewer, so that a large bitmap can be decoded at that size.
QSize DrawnBitmapSize(const QTransform& ToDevice, const QRectF& Dest, QSize Has);

// What drawing each pixel of the transfer costs against a plain copy: a
// raster operation other than a copy, and a bitmap drawn through its alpha,
// blend every pixel with the page's.
double TransferWeight(const QImage& Image, const TBitmapTransfer& Transfer);

// The bitmap with the pixels of Colour (0x00BBGGRR) made transparent, as a
// transparent block transfer leaves them.
QImage WithoutColour(const QImage& Image, quint32 Colour);

// Source's part of the bitmap (as far as it lies inside it), top row first, kept where Mask (white for its
// bits of 1, read from MaskAt onwards) says the raster operation of its foreground
// (mask bit 1) or background (mask bit 0) changes the destination at all.
QImage MaskedPart(const QImage& Image, const QRect& Source, const QImage& Mask, QPoint MaskAt, quint32 QuaternaryRop);
