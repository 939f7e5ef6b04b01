/*
 * Turns a bitmap without a file header into a QImage by putting one in front and letting Qt's BMP
 * reader decode the result. ReadLayout takes the sizes from the info header, FitsInBytes compares
 * them with the bytes left after the colour table, and only then is the file copy built.
 */
#include "platform/DeviceIndependentBitmap.h"

#include <QtEndian>

namespace {

constexpr qsizetype FileHeaderBytes = 14;
constexpr quint32 CoreHeaderBytes = 12;
constexpr quint32 InfoHeaderBytes = 40;
constexpr quint32 BitFields = 3;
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

// HeaderBytes must already be known to lie within Bytes, since the fields are read without a
// bounds check.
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
  // A negative height marks rows stored top-down; widening before qAbs keeps the lowest 32-bit
  // value from overflowing.
  Layout.Height = qAbs(qint64(qint32(UInt32At(Bytes, 8))));
  Layout.BitCount = UInt16At(Bytes, 14);
  Layout.Compression = UInt32At(Bytes, 16);
  const qint64 Used = UInt32At(Bytes, 32);
  // Zero colours used means a full palette: 4 bits per pixel give 16 entries, so 64 bytes.
  const qint64 Colours = Used != 0 ? Used : (Layout.BitCount <= 8 ? qint64(1) << Layout.BitCount : 0);
  Layout.ColourTableBytes = 4 * Colours;
  // A 40-byte header is followed by three 4-byte masks; longer headers hold them inside.
  if (HeaderBytes == InfoHeaderBytes && Layout.Compression == BitFields)
    Layout.ColourTableBytes += 12;
  return true;
}

bool FitsInBytes(const TDibLayout& Layout, qint64 RowBytesAvailable)
{
  const qint64 Pixels = Layout.Width * Layout.Height;
  if (Layout.Compression == 1 || Layout.Compression == 2)
    return Pixels <= PixelsPerRunByte * RowBytesAvailable;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits make 72 bits, stored in 12 bytes.
  const qint64 Stride = (Layout.Width * Layout.BitCount + 31) / 32 * 4;
  return Stride * Layout.Height <= RowBytesAvailable;
}

} // namespace

QImage DecodeDeviceIndependentBitmap(QByteArrayView Bytes, qint64 MaxPixels)
{
  if (Bytes.size() < 4)
    return {};
  const quint32 HeaderBytes = UInt32At(Bytes, 0);
  if (HeaderBytes < CoreHeaderBytes || HeaderBytes > quint32(Bytes.size()))
    return {};
  TDibLayout Layout;
  if (!ReadLayout(Bytes, HeaderBytes, Layout))
    return {};
  if (Layout.Width <= 0 || Layout.Height <= 0 || Layout.BitCount <= 0 || Layout.BitCount > 32)
    return {};
  if (Layout.Width * Layout.Height > MaxPixels || Layout.ColourTableBytes > Bytes.size())
    return {};
  const qint64 PixelOffset = HeaderBytes + Layout.ColourTableBytes;
  if (PixelOffset > Bytes.size() || !FitsInBytes(Layout, Bytes.size() - PixelOffset))
    return {};
  QByteArray File(FileHeaderBytes, '\0');
  File[0] = 'B';
  File[1] = 'M';
  qToLittleEndian<quint32>(quint32(FileHeaderBytes + Bytes.size()), File.data() + 2);
  // With a 40-byte header and 256 four-byte colours the rows start at 14 + 40 + 1024 = 1078.
  qToLittleEndian<quint32>(quint32(FileHeaderBytes + PixelOffset), File.data() + 10);
  File.append(Bytes.data(), Bytes.size());
  return QImage::fromData(File, "BMP");
}
