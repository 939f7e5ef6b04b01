#include "platform/metafile/DeviceIndependentBitmap.h"

#include "platform/JpegDecoder.h"
#include "platform/PngScaledDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr qsizetype FileHeaderBytes = 14;
constexpr quint32 CoreHeaderBytes = 12;
constexpr quint32 InfoHeaderBytes = 40;
constexpr quint32 RgbPixels = 0;
constexpr quint32 BitFields = 3;
constexpr quint32 JpegFile = 4;
constexpr quint32 PngFile = 5;
// Run-length rows can say more than they hold: a two-byte run paints up to
// 255 pixels, so no honest picture has more pixels than this per byte.
constexpr qint64 PixelsPerRunByte = 128;

quint32 UInt32At(QByteArrayView Bytes, qsizetype Offset)
{
  return qFromLittleEndian<quint32>(Bytes.data() + Offset);
}

quint16 UInt16At(QByteArrayView Bytes, qsizetype Offset)
{
  return qFromLittleEndian<quint16>(Bytes.data() + Offset);
}

struct TDibLayout {
  qint64 Width = 0;
  qint64 Height = 0;
  int BitCount = 0;
  quint32 Compression = 0;
  qint64 ColourTableBytes = 0;
};

bool ReadLayout(QByteArrayView Bytes, quint32 HeaderBytes, TDibLayout& Layout)
{
  if (HeaderBytes == CoreHeaderBytes) {
    Layout.Width = UInt16At(Bytes, 4);
    Layout.Height = UInt16At(Bytes, 6);
    Layout.BitCount = UInt16At(Bytes, 10);
    Layout.ColourTableBytes = Layout.BitCount <= 8 ? 3 * (qint64(1) << Layout.BitCount) : 0;
    return true;
  }
  if (HeaderBytes < InfoHeaderBytes)
    return false;
  Layout.Width = qint32(UInt32At(Bytes, 4));
  Layout.Height = qAbs(qint64(qint32(UInt32At(Bytes, 8))));
  Layout.BitCount = UInt16At(Bytes, 14);
  Layout.Compression = UInt32At(Bytes, 16);
  const qint64 Used = UInt32At(Bytes, 32);
  const qint64 Colours = Used != 0 ? Used : (Layout.BitCount <= 8 ? qint64(1) << Layout.BitCount : 0);
  Layout.ColourTableBytes = 4 * Colours;
  if (HeaderBytes == InfoHeaderBytes && Layout.Compression == BitFields)
    Layout.ColourTableBytes += 12;
  return true;
}

bool FitsInBytes(const TDibLayout& Layout, qint64 RowBytesAvailable)
{
  const qint64 Pixels = Layout.Width * Layout.Height;
  if (Layout.Compression == 1 || Layout.Compression == 2)
    return Pixels <= PixelsPerRunByte * RowBytesAvailable;
  const qint64 Stride = (Layout.Width * Layout.BitCount + 31) / 32 * 4;
  return Stride * Layout.Height <= RowBytesAvailable;
}

// The JPEG or PNG file that follows the header, held to MaxPixels by the
// size the file itself declares, and to this many pixels for each of its
// bytes, more than pictures in metafiles are compressed to, so that a few
// hostile bytes cannot ask for a giant image.
constexpr qint64 PixelsPerCompressedByte = 1000;

QImage DecodeEmbeddedFile(QByteArrayView File, quint32 Compression, qint64 MaxPixels, QSize DecodedSize)
{
  MaxPixels = qMin(MaxPixels, PixelsPerCompressedByte * File.size());
  if (Compression == JpegFile)
    return DecodeJpeg(File.toByteArray(), TJPEGOptions{}, MaxPixels).Image;
  QBuffer Buffer;
  Buffer.setData(File.toByteArray());
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer, "PNG");
  Reader.setDecideFormatFromContent(false);
  const QSize Declared = Reader.size();
  if (!Declared.isValid() || qint64(Declared.width()) * Declared.height() > MaxPixels)
    return {};
  if (DecodedSize.isValid() && DecodedSize != Declared && DecodedSize.boundedTo(Declared) == DecodedSize) {
    QString Fault;
    return DecodePngScaled(File, DecodedSize, Fault);
  }
  return Reader.read();
}

// 32-bit rows whose fourth byte is premultiplied alpha, bottom row first
// unless the height is negative; the caller has checked that they fit.
QImage PremultipliedRows(QByteArrayView Bytes, qint64 PixelOffset, const TDibLayout& Layout, bool TopDown)
{
  QImage Image(int(Layout.Width), int(Layout.Height), QImage::Format_ARGB32_Premultiplied);
  if (Image.isNull())
    return {};
  const qint64 Stride = Layout.Width * 4;
  for (int y = 0; y < Image.height(); ++y) {
    const qint64 Row = PixelOffset + Stride * (TopDown ? y : Image.height() - 1 - y);
    QRgb* Line = reinterpret_cast<QRgb*>(Image.scanLine(y));
    for (int x = 0; x < Image.width(); ++x) {
      const qint64 At = Row + 4 * x;
      const int Alpha = quint8(Bytes[At + 3]);
      // A colour brighter than its alpha allows is held to it.
      Line[x] = qRgba(qMin<int>(quint8(Bytes[At + 2]), Alpha), qMin<int>(quint8(Bytes[At + 1]), Alpha),
                      qMin<int>(quint8(Bytes[At]), Alpha), Alpha);
    }
  }
  return Image;
}

// A bitmap whose pixels name colours past its colour table is decoded with
// the short table, and drawing it would read past the table's end: the
// missing colours are black.
QImage WithWholeColourTable(QImage Image)
{
  const int Needed = Image.format() == QImage::Format_Indexed8 ? 256 : Image.depth() == 1 ? 2 : 0;
  if (Image.colorCount() < Needed) {
    QList<QRgb> Table = Image.colorTable();
    Table.resize(Needed, qRgb(0, 0, 0));
    Image.setColorTable(Table);
  }
  return Image;
}

} // namespace

QImage DecodeDeviceIndependentBitmap(QByteArrayView Bytes, qint64 MaxPixels, TDibAlpha Alpha, QSize DecodedSize)
{
  if (Bytes.size() < 4)
    return {};
  const quint32 HeaderBytes = UInt32At(Bytes, 0);
  if (HeaderBytes < CoreHeaderBytes || HeaderBytes > quint32(Bytes.size()))
    return {};
  TDibLayout Layout;
  if (!ReadLayout(Bytes, HeaderBytes, Layout))
    return {};
  if (HeaderBytes >= InfoHeaderBytes && (Layout.Compression == JpegFile || Layout.Compression == PngFile))
    return DecodeEmbeddedFile(Bytes.sliced(HeaderBytes), Layout.Compression, MaxPixels, DecodedSize);
  if (Layout.Width <= 0 || Layout.Height <= 0 || Layout.BitCount <= 0 || Layout.BitCount > 32)
    return {};
  if (Layout.Width * Layout.Height > MaxPixels || Layout.ColourTableBytes > Bytes.size())
    return {};
  const qint64 PixelOffset = HeaderBytes + Layout.ColourTableBytes;
  if (PixelOffset > Bytes.size() || !FitsInBytes(Layout, Bytes.size() - PixelOffset))
    return {};
  if (Alpha == TDibAlpha::daPremultiplied && Layout.BitCount == 32 &&
      (Layout.Compression == RgbPixels || Layout.Compression == BitFields))
    return PremultipliedRows(Bytes, PixelOffset, Layout, qint32(UInt32At(Bytes, 8)) < 0);
  QByteArray File(FileHeaderBytes, '\0');
  File[0] = 'B';
  File[1] = 'M';
  qToLittleEndian<quint32>(quint32(FileHeaderBytes + Bytes.size()), File.data() + 2);
  qToLittleEndian<quint32>(quint32(FileHeaderBytes + PixelOffset), File.data() + 10);
  File.append(Bytes.data(), Bytes.size());
  return WithWholeColourTable(QImage::fromData(File, "BMP"));
}

QImage DecodeTablelessMonochrome(QByteArrayView Bytes, qint64 MaxPixels)
{
  if (Bytes.size() < 4)
    return {};
  const quint32 HeaderBytes = UInt32At(Bytes, 0);
  TDibLayout Layout;
  if (HeaderBytes < CoreHeaderBytes || HeaderBytes > quint32(Bytes.size()) || !ReadLayout(Bytes, HeaderBytes, Layout))
    return {};
  if (Layout.BitCount != 1 || Layout.Compression != RgbPixels || Layout.Width <= 0 || Layout.Height <= 0 ||
      Layout.Width * Layout.Height > MaxPixels)
    return {};
  const qint64 RowBytes = (Layout.Width + 31) / 32 * 4 * Layout.Height;
  const qint64 AfterHeader = Bytes.size() - HeaderBytes;
  if (AfterHeader < RowBytes || AfterHeader >= RowBytes + Layout.ColourTableBytes)
    return {};
  // With a black and white table put in, the decoder reads the bits as they are.
  QByteArray Dib(Bytes.first(HeaderBytes).toByteArray());
  const qint64 Entry = HeaderBytes == CoreHeaderBytes ? 3 : 4;
  if (HeaderBytes >= InfoHeaderBytes)
    qToLittleEndian<quint32>(2, Dib.data() + 32);
  Dib.append(QByteArray(Entry, '\0')).append(QByteArray(3, '\xFF')).append(QByteArray(Entry - 3, '\0'));
  Dib.append(Bytes.sliced(HeaderBytes, RowBytes));
  return DecodeMonochromeBitmap(Dib, MaxPixels);
}

QImage DecodeMonochromeBitmap(QByteArrayView Bytes, qint64 MaxPixels)
{
  const QImage Decoded = DecodeDeviceIndependentBitmap(Bytes, MaxPixels);
  if (Decoded.isNull())
    return {};
  // The decoder may reorder the colour table; the colour of bit 1 tells the
  // bits apart. A table of one colour twice says nothing, and the picture
  // is taken by its lightness.
  const quint32 HeaderBytes = UInt32At(Bytes, 0);
  const qint64 TableEntry = HeaderBytes == CoreHeaderBytes ? 3 : 4;
  const bool HasTable = Decoded.colorCount() == 2 && HeaderBytes + 2 * TableEntry <= quint32(Bytes.size());
  const auto ColourAt = [&](qint64 Offset) {
    return qRgb(quint8(Bytes[Offset + 2]), quint8(Bytes[Offset + 1]), quint8(Bytes[Offset]));
  };
  const QRgb One = HasTable ? ColourAt(HeaderBytes + TableEntry) : qRgb(255, 255, 255);
  const bool ByColour = HasTable && ColourAt(HeaderBytes) != One;
  QImage Mask(Decoded.size(), QImage::Format_Mono);
  Mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < Mask.height(); ++y)
    for (int x = 0; x < Mask.width(); ++x) {
      const QRgb Pixel = Decoded.pixel(x, y) | 0xFF000000;
      Mask.setPixel(x, y, (ByColour ? Pixel == One : qGray(Pixel) > 127) ? 1 : 0);
    }
  return Mask;
}
