#pragma once

#include "printengine/KXPShapeObjects.h"

#include <QByteArray>
#include <QImage>
#include <QPicture>

#include <memory>

// A picture handed to the recording canvas: a raster image with the format it
// was read from, or a vector drawing played from a stored metafile.
struct TKXPPicture {
  TKXPGraphicType Format = gtBitmap;
  QImage Image;
  std::shared_ptr<const QPicture> Metafile;

  bool IsMetafile() const { return Format == gtMetafile && Metafile; }
  // The picture's size in screen pixels.
  QSize SizeInPixels() const;
};

// A picture stretched into the box (X, Y)-(X2, Y2).
class TKXPGraphicObject : public TKXPBaseObject {
public:
  TKXPGraphicObject() : TKXPBaseObject(KXPShapeGraphic) { SetLabelKeeping(TKXPLabelKeeping::Outline); }

  int X2 = 0;
  int Y2 = 0;
  // Raster pictures of every kind, converted once when recorded.
  QImage Bitmap;
  std::shared_ptr<const QPicture> Metafile;
  // A metafile as a preview document held it, written back unchanged also
  // when it does not play here.
  QByteArray MetafileData;
  TKXPGraphicType AType = gtBitmap;
  TKXPFont Font;
  TKXPBrush Brush;

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;
};

// Postal barcode geometry, in millimetres.
constexpr long double KXPZipBarPitch = 1.67L;
constexpr long double KXPZipBarWidth = 0.55L;
constexpr long double KXPZipBarHeight = 4.0L;
constexpr int KXPZipBackgroundDigits = 7;

// The six bar positions of a digit, the leftmost in the bit of value 32.
int ZipDigitPattern(int Digit);

// A postal barcode of decimal digits with its top-left corner at (X, Y).
class TKXPZipBarcode : public TKXPSimpleShape {
public:
  TKXPZipBarcode() : TKXPSimpleShape(KXPShapeZipBarcode) {}

  QString ZipCode;
  TColor BarColor = clBlack;
  TColor BackColor = clWhite;
  bool Transparent = false;

  // Bars are drawn up to the first character that is not a decimal digit.
  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;
};
