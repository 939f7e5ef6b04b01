/*
 * Turns the words of WMF creation records into Qt pens, brushes and fonts, and paints blocks that
 * need no source bitmap. PenOf, BrushOf and FontOf read fixed word positions and hand the raw
 * codes to ColourOf, PenStyleOf, BrushOfStyle and TextOf for translation. TakeObject copies a
 * finished object into the caller's current tools. Two choices are left until drawing: a pattern
 * without colours of its own gets them in TMetafileBrush::In, and a font gets its pixel size in
 * QtFontOf.
 */
#include "platform/metafile/WmfObjects.h"

#include "platform/LegacyCodePage.h"
#include "platform/PictureLoader.h"
#include "platform/Units.h"
#include "platform/metafile/DeviceIndependentBitmap.h"

#include <QPainter>

#include <cmath>

namespace {

Qt::BrushStyle HatchOf(quint32 Hatch)
{
  switch (Hatch) {
  case 0:
    return Qt::HorPattern;
  case 1:
    return Qt::VerPattern;
  case 2:
    return Qt::FDiagPattern;
  case 3:
    return Qt::BDiagPattern;
  case 4:
    return Qt::CrossPattern;
  default:
    return Qt::DiagCrossPattern;
  }
}

// The Windows code page a font's character set writes its texts in; the
// default set follows the legacy code page setting.
int CodePageOf(int CharSet)
{
  switch (CharSet) {
  case 1:
    return LegacyCodePage();
  case 128:
    return 932;
  case 129:
    return 949;
  case 134:
    return 936;
  case 136:
    return 950;
  case 161:
    return 1253;
  case 162:
    return 1254;
  case 177:
    return 1255;
  case 178:
    return 1256;
  case 186:
    return 1257;
  case 204:
    return 1251;
  case 222:
    return 874;
  case 238:
    return 1250;
  default:
    return 1252;
  }
}

enum : quint32 {
  RopPatCopy = 0x00F00021,
  RopBlackness = 0x00000042,
  RopWhiteness = 0x00FF0062,
};

} // namespace

// The decoder for one-bit patterns without a colour table goes first, as only its result is kept
// in FBits to be coloured later. A bitmap it turns down is decoded with its own colours and
// becomes a fixed brush.
TMetafileBrush TMetafileBrush::OfPattern(QByteArrayView Dib)
{
  TMetafileBrush Brush;
  Brush.FBits = DecodeTablelessMonochrome(Dib, MaxPicturePixels);
  if (!Brush.FBits.isNull())
    return Brush;
  const QImage Pattern = DecodeDeviceIndependentBitmap(Dib, MaxPicturePixels);
  return Pattern.isNull() ? QBrush(Qt::gray, Qt::Dense4Pattern) : QBrush(Pattern);
}

QBrush TMetafileBrush::In(const QColor& Text, const QColor& Back) const
{
  if (FBits.isNull())
    return FBrush;
  // Pattern is a copy, so FBits stays as decoded and the same brush can be asked again after the
  // text or background colour changes.
  QImage Pattern = FBits;
  Pattern.setColorTable({Text.rgb(), Back.rgb()});
  return QBrush(Pattern.convertToFormat(QImage::Format_RGB32));
}

void TakeObject(const TWmfObject& Object, QPen& Pen, TMetafileBrush& Brush, TWmfFont& Font)
{
  switch (Object.Kind) {
  case TWmfObject::okPen:
    Pen = Object.Pen;
    break;
  case TWmfObject::okBrush:
    Brush = Object.Brush;
    break;
  case TWmfObject::okFont:
    Font = Object.Font;
    break;
  case TWmfObject::okOther:
    break;
  }
}

int FixedModeUnitsPerInch(int MapMode)
{
  switch (MapMode) {
  case 2: // tenths of a millimetre
    return WholeHundredthsPerInch / 10;
  case 3: // hundredths of a millimetre
    return WholeHundredthsPerInch;
  case 4: // hundredths of an inch
    return 100;
  case 5: // thousandths of an inch
    return 1000;
  case 6: // twips
    return TwipsPerInch;
  default:
    return 0;
  }
}

// Red sits in the lowest byte, so 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is
// ignored.
QColor ColourOf(quint32 ColorRef)
{
  return QColor(int(ColorRef & 0xFF), int((ColorRef >> 8) & 0xFF), int((ColorRef >> 16) & 0xFF));
}

Qt::PenStyle PenStyleOf(quint32 Style)
{
  // Only the low four bits name the line style; a style of 0x0102 is read as 2 and gives a dotted
  // line.
  switch (Style & 0x0F) {
  case 1:
    return Qt::DashLine;
  case 2:
  case 8: // alternate pixels
    return Qt::DotLine;
  case 3:
    return Qt::DashDotLine;
  case 4:
    return Qt::DashDotDotLine;
  case 5:
    return Qt::NoPen;
  default:
    return Qt::SolidLine;
  }
}

QPen PenOf(const TWmfRecord& Record)
{
  QPen Pen(ColourOf(Record.DoubleWord(3)));
  // The sign of the width is dropped. A width of 0 is kept, which Qt draws as a hairline one pixel
  // wide at any scale.
  Pen.setWidthF(qAbs(Record.Int(1)));
  Pen.setCapStyle(Qt::RoundCap);
  Pen.setJoinStyle(Qt::RoundJoin);
  Pen.setStyle(PenStyleOf(Record.Word(0)));
  return Pen;
}

QBrush BrushOfStyle(quint32 Style, const QColor& Colour, quint32 Hatch)
{
  switch (Style) {
  case 0:
    return QBrush(Colour);
  case 1:
    return QBrush(Qt::NoBrush);
  case 2:
    return QBrush(Colour, HatchOf(Hatch));
  default:
    // Pattern brushes named here have no pattern in the record.
    return QBrush(Colour, Qt::Dense4Pattern);
  }
}

QBrush BrushOf(const TWmfRecord& Record)
{
  return BrushOfStyle(Record.Word(0), ColourOf(Record.DoubleWord(1)), Record.Word(3));
}

QString TextOf(const QByteArray& Bytes, int CharSet)
{
  if (CharSet == 2) // symbol fonts map bytes straight to glyphs
    return QString::fromLatin1(Bytes);
  return DecodeCodePageLeniently(Bytes, CodePageOf(CharSet));
}

TWmfFont FontOf(const TWmfRecord& Record)
{
  TWmfFont Font;
  Font.Height = Record.Int(0);
  Font.Escapement = Record.Int(2);
  Font.Weight = Record.Int(4);
  // Words 5 and 6 each pack two one-byte fields, the first in the low byte. A word 6 of 0xCC01
  // means struck out, with character set 204.
  Font.Italic = (Record.Word(5) & 0xFF) != 0;
  Font.Underline = (Record.Word(5) >> 8) != 0;
  Font.StrikeOut = (Record.Word(6) & 0xFF) != 0;
  Font.CharSet = Record.Word(6) >> 8;
  QByteArray Face = Record.BytesFrom(9, 32).toByteArray();
  const qsizetype End = Face.indexOf('\0');
  if (End >= 0)
    Face.truncate(End);
  // The face name is itself text in the font's character set, so CharSet has to be read before
  // this.
  Font.FaceName = TextOf(Face, Font.CharSet);
  return Font;
}

QFont QtFontOf(const TWmfFont& Font, double PixelSize)
{
  QFont Result(Font.FaceName.isEmpty() ? QStringLiteral("Arial") : Font.FaceName);
  // Qt takes only pixel sizes above 0, so text scaled down to nothing still asks for one pixel.
  Result.setPixelSize(qMax(1, int(std::lround(PixelSize))));
  // A weight of 0 or less leaves Qt's default; others are held to the 1 to 1000 that Qt accepts.
  if (Font.Weight > 0)
    Result.setWeight(QFont::Weight(qBound(1, Font.Weight, 1000)));
  Result.setItalic(Font.Italic);
  Result.setUnderline(Font.Underline);
  Result.setStrikeOut(Font.StrikeOut);
  return Result;
}

void FillBlock(QPainter& Painter, const QRectF& Place, const QBrush& Brush, quint32 RasterOp)
{
  // Place may have a negative width or height from a mirrored transfer, so it is normalized before
  // filling.
  if (RasterOp == RopPatCopy)
    Painter.fillRect(Place.normalized(), Brush);
  else if (RasterOp == RopBlackness || RasterOp == RopWhiteness)
    Painter.fillRect(Place.normalized(), RasterOp == RopBlackness ? Qt::black : Qt::white);
}
