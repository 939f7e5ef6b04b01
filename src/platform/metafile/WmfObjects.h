#pragma once

#include "platform/metafile/WmfRecords.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>

class QPainter;

// A font as a metafile describes it, in logical units.
struct TWmfFont {
  int Height = 0;
  int Escapement = 0;
  int Weight = 0;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int CharSet = 0;
  QString FaceName;
};

// A brush of a metafile. A monochrome pattern kept without colours of its
// own paints its 0 bits in the text colour and its 1 bits in the background
// colour current where it paints, as GDI paints it.
class TMetafileBrush {
public:
  TMetafileBrush() = default;
  // A brush of its own colours.
  TMetafileBrush(const QBrush& Brush) : FBrush(Brush) {}
  // The pattern of a device-independent bitmap: in the drawing colours when
  // it is one bit deep without a colour table, grey dots when it cannot be
  // read.
  static TMetafileBrush OfPattern(QByteArrayView Dib);

  // The brush as it paints with these text and background colours.
  QBrush In(const QColor& Text, const QColor& Back) const;

private:
  QBrush FBrush;
  QImage FBits; // the pattern taking the drawing colours, 1 for a set bit
};

// A drawing object of the metafile's object table. Kinds this player does
// not draw with (palettes, regions) still take their slot, so that later
// indexes name the right objects.
struct TWmfObject {
  enum TKind { okPen, okBrush, okFont, okOther } Kind = okOther;
  QPen Pen;
  TMetafileBrush Brush;
  TWmfFont Font;
};

// The object made the current pen, brush or font, whichever it is.
void TakeObject(const TWmfObject& Object, QPen& Pen, TMetafileBrush& Brush, TWmfFont& Font);
// Logical units per inch of the fixed mapping modes; 0 where a logical unit
// is a pixel or is set by the window and viewport extents.
int FixedModeUnitsPerInch(int MapMode);
// A colour as metafiles keep it, 0x00BBGGRR.
QColor ColourOf(quint32 ColorRef);
// A pen's line style from the low bits of a Windows pen style; a brush from
// a Windows brush style, colour and hatch.
Qt::PenStyle PenStyleOf(quint32 Style);
QBrush BrushOfStyle(quint32 Style, const QColor& Colour, quint32 Hatch);
// The objects the creating records describe; words past a short record read
// as 0, which gives the default of each field.
QPen PenOf(const TWmfRecord& Record);
QBrush BrushOf(const TWmfRecord& Record);
TWmfFont FontOf(const TWmfRecord& Record);
// A text's bytes in the code page of the font's character set.
QString TextOf(const QByteArray& Bytes, int CharSet);
// The font to draw with, its em PixelSize pixels high.
QFont QtFontOf(const TWmfFont& Font, double PixelSize);
// A block transfer without a source: its place painted with the brush, or
// black or white, as the raster operation says; other operations paint nothing.
void FillBlock(QPainter& Painter, const QRectF& Place, const QBrush& Brush, quint32 RasterOp);
