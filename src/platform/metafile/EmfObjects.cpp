/*
 * Builds Qt pens, brushes, fonts and images from metafile records, reading each field at a fixed
 * byte offset. Colours, line styles and plain brushes go through ColourOf, PenStyleOf and
 * BrushOfStyle, while bitmaps, masks and patterns are first joined into one buffer for the decoder
 * or the pattern brush. Stock objects need no record and come from their index alone. Nothing is
 * kept between calls.
 */
#include "platform/metafile/EmfObjects.h"

#include "platform/PictureLoader.h"
#include "platform/metafile/DeviceIndependentBitmap.h"

#include <QList>

namespace {

// GDI keeps at most this many dash and gap lengths in a user style.
constexpr quint32 MaxStyleEntries = 16;
constexpr quint32 StockFlag = 0x80000000;
constexpr quint32 GeometricPen = 0x00010000;
constexpr quint32 UserStyle = 7;
constexpr quint32 NullBrushStyle = 1;

// The mask leaves only the cap bits, so 0x00010200, a geometric pen, gives 0x0200 and a flat cap.
// Zero and unknown values fall to the round cap.
Qt::PenCapStyle CapOf(quint32 Style)
{
  switch (Style & 0x0F00) {
  case 0x0100:
    return Qt::SquareCap;
  case 0x0200:
    return Qt::FlatCap;
  default:
    return Qt::RoundCap;
  }
}

Qt::PenJoinStyle JoinOf(quint32 Style)
{
  switch (Style & 0xF000) {
  case 0x1000:
    return Qt::BevelJoin;
  case 0x2000:
    return Qt::MiterJoin;
  default:
    return Qt::RoundJoin;
  }
}

// Width 0 is Qt's cosmetic pen, which stays one device pixel wide under any transform.
QPen StockPen(const QColor& Colour)
{
  QPen Pen(Colour, 0);
  Pen.setCapStyle(Qt::RoundCap);
  Pen.setJoinStyle(Qt::RoundJoin);
  return Pen;
}

// Kind tells a reader which member counts, so each of these helpers sets it together with the one
// member it fills.
TWmfObject BrushObject(const QBrush& Brush)
{
  TWmfObject Object;
  Object.Kind = TWmfObject::okBrush;
  Object.Brush = Brush;
  return Object;
}

TWmfObject PenObject(const QPen& Pen)
{
  TWmfObject Object;
  Object.Kind = TWmfObject::okPen;
  Object.Pen = Pen;
  return Object;
}

TWmfObject FontObject(const QString& FaceName)
{
  TWmfObject Object;
  Object.Kind = TWmfObject::okFont;
  Object.Font.FaceName = FaceName;
  return Object;
}

// The info header and the rows a record holds, joined as one bitmap; empty
// when either lies outside the record. Both parts lie in the record, so the
// joined copy is bounded by the file.
QByteArray JoinedBitmap(const TEmfRecord& Record, qint64 InfoFields, qint64 BitsFields)
{
  const QByteArrayView Info = Record.Slice(Record.UInt32(InfoFields), Record.UInt32(InfoFields + 4));
  const QByteArrayView Bits = Record.Slice(Record.UInt32(BitsFields), Record.UInt32(BitsFields + 4));
  // Only a missing header stops here. A header without rows is passed on as it is, for the decoder
  // to judge.
  if (Info.isEmpty())
    return {};
  QByteArray Dib;
  Dib.reserve(Info.size() + Bits.size());
  Dib.append(Info).append(Bits);
  return Dib;
}

} // namespace

// Bytes 8 to 11 hold the new object's index, so the pen starts at 12 with its style. The width is
// a point at 16, of which only x counts, and the colour follows at 24.
QPen EmfPenOf(const TEmfRecord& Record)
{
  QPen Pen(ColourOf(Record.UInt32(24)));
  // Widened to 64 bits before qAbs, since the magnitude of the lowest 32-bit value does not fit in
  // 32 bits.
  Pen.setWidthF(qAbs(qint64(Record.Int32(16))));
  Pen.setCapStyle(Qt::RoundCap);
  Pen.setJoinStyle(Qt::RoundJoin);
  Pen.setStyle(PenStyleOf(Record.UInt32(12)));
  return Pen;
}

QPen EmfExtendedPenOf(const TEmfRecord& Record)
{
  const quint32 Style = Record.UInt32(28);
  // A cosmetic pen is one device pixel wide whatever width it gives.
  const double Width = (Style & GeometricPen) != 0 ? double(Record.UInt32(32)) : 0;
  QPen Pen(ColourOf(Record.UInt32(40)));
  Pen.setWidthF(Width);
  Pen.setCapStyle(CapOf(Style));
  Pen.setJoinStyle(JoinOf(Style));
  Pen.setStyle(Record.UInt32(36) == NullBrushStyle ? Qt::NoPen : PenStyleOf(Style));
  const quint32 Entries = Record.UInt32(48);
  if ((Style & 0x0F) == UserStyle && Entries > 0 && Entries <= MaxStyleEntries && Record.Has(52, 4 * qint64(Entries))) {
    // Dash lengths are logical units; Qt counts them in pen widths, and
    // wants an even count of lengths, none of them zero.
    const double Unit = Width > 0 ? Width : 1;
    // With a width of 4, lengths of 8 and 2 become 2 and 0.5, and a length of 0 becomes 0.1. A
    // cosmetic pen divides by 1 instead of its width of 0.
    QList<qreal> Pattern;
    for (quint32 i = 0; i < Entries; ++i)
      Pattern << qMax(0.1, Record.UInt32(52 + 4 * i) / Unit);
    // An odd list is repeated once: 3, 1, 2 becomes 3, 1, 2, 3, 1, 2, so the second round swaps
    // dashes and gaps.
    if (Pattern.size() % 2 != 0)
      Pattern << Pattern;
    Pen.setDashPattern(Pattern);
  }
  return Pen;
}

QBrush EmfBrushOf(const TEmfRecord& Record)
{
  return BrushOfStyle(Record.UInt32(12), ColourOf(Record.UInt32(16)), Record.UInt32(20));
}

TMetafileBrush EmfPatternBrushOf(const TEmfRecord& Record)
{
  return TMetafileBrush::OfPattern(JoinedBitmap(Record, 16, 24));
}

TWmfFont EmfFontOf(const TEmfRecord& Record)
{
  TWmfFont Font;
  Font.Height = Record.Int32(12);
  Font.Escapement = Record.Int32(20);
  Font.Weight = Record.Int32(28);
  // The four single-byte flags are read as one slice, which must come back whole or empty for the
  // indexing below to hold. When it is empty the font keeps its defaults.
  const QByteArrayView Flags = Record.Slice(32, 4);
  if (!Flags.isEmpty()) {
    Font.Italic = Flags[0] != 0;
    Font.Underline = Flags[1] != 0;
    Font.StrikeOut = Flags[2] != 0;
    Font.CharSet = quint8(Flags[3]);
  }
  const QByteArrayView Face = Record.Slice(40, 64);
  QString Name;
  for (qsizetype i = 0; i + 1 < Face.size(); i += 2) {
    // Joins two little-endian bytes into a UTF-16 unit. Without the casts to quint8, a byte of
    // 0x80 or more could be sign-extended and spoil the other half. The name ends at the first
    // zero unit, or after 32 units when there is none.
    const char16_t Unit = char16_t(quint8(Face[i]) | (quint8(Face[i + 1]) << 8));
    if (Unit == 0)
      break;
    Name.append(QChar(Unit));
  }
  Font.FaceName = Name;
  return Font;
}

// Clears the high bit and looks up the rest: 0x80000007 gives 7, the black pen. An index without
// that bit gives no object, as do unlisted numbers such as 9 and 15.
std::optional<TWmfObject> EmfStockObject(quint32 Index)
{
  if ((Index & StockFlag) == 0)
    return std::nullopt;
  switch (Index & ~StockFlag) {
  case 0:
    return BrushObject(QBrush(Qt::white));
  case 1:
    return BrushObject(QBrush(QColor(192, 192, 192)));
  case 2:
    return BrushObject(QBrush(QColor(128, 128, 128)));
  case 3:
    return BrushObject(QBrush(QColor(64, 64, 64)));
  case 4:
    return BrushObject(QBrush(Qt::black));
  case 5:
    return BrushObject(QBrush(Qt::NoBrush));
  case 6:
    return PenObject(StockPen(Qt::white));
  case 7:
    return PenObject(StockPen(Qt::black));
  case 8:
    return PenObject(QPen(Qt::NoPen));
  case 10:
  case 11:
  case 16:
    return FontObject(QStringLiteral("Liberation Mono"));
  case 12:
  case 13:
  case 14:
  case 17:
    return FontObject(QString());
  default:
    return std::nullopt;
  }
}

QImage EmfBitmapOf(const TEmfRecord& Record, qint64 InfoFields, qint64 BitsFields, bool PixelAlpha, QSize DecodedSize)
{
  return DecodeDeviceIndependentBitmap(JoinedBitmap(Record, InfoFields, BitsFields), MaxPicturePixels,
                                       PixelAlpha ? TDibAlpha::daPremultiplied : TDibAlpha::daNone, DecodedSize);
}

QImage EmfMaskOf(const TEmfRecord& Record, qint64 InfoFields, qint64 BitsFields)
{
  return DecodeMonochromeBitmap(JoinedBitmap(Record, InfoFields, BitsFields), MaxPicturePixels);
}
