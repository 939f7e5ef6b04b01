/*
 * Decodes a picture's stored bytes into a QImage and works out its size on the page. Image chooses
 * a decoder by the blip kind; the decoders test the pixel count against the budget before they
 * allocate the image and answer a null image on failure, which Image replaces by a shared box.
 * Store and FromFormat carry the fields through a text image format under the same property keys,
 * so the source bytes travel with the document next to the decoded image.
 */
#include "platform/rtf/RtfPicture.h"

#include "platform/Units.h"
#include "platform/metafile/MetafilePlayer.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// The keys start at UserProperty + 100, clear of RtfUnderlineKindProperty at UserProperty + 1.
// Store and FromFormat have to use the same key for a field.
enum TPictureProperty {
  ppKind = QTextFormat::UserProperty + 100,
  ppKindParameter,
  ppData,
  ppWidth,
  ppHeight,
  ppGoalWidth,
  ppGoalHeight,
  ppScaleX,
  ppScaleY,
  ppBitsPerPixel,
  ppWidthBytes
};

// Nothing in a label is larger than 22 inches; pictures that claim more are
// shown at that size rather than allocated.
constexpr qreal MaxDisplayPixels = 22 * 96;
constexpr int TwipsPerPixel = 15;

// A goal size, in twips, wins over the natural size. Goal 2880 at scale 50 gives 192 pixels, then
// 96. A scale of zero or less counts as 100, and the lower clamp turns a missing size into one
// pixel.
qreal ScaledLength(int Goal, int Natural, int Scale, bool NaturalInHiMetric)
{
  qreal pixels = Goal > 0 ? qreal(Goal) / TwipsPerPixel
                          : (NaturalInHiMetric ? qreal(Natural) * 96 / WholeHundredthsPerInch : qreal(Natural));
  pixels = pixels * (Scale > 0 ? Scale : 100) / 100;
  return std::clamp<qreal>(pixels, 1, MaxDisplayPixels);
}

// Little-endian read that gives 0 when the bytes run out, so DecodeDib rejects data too short for
// a header size. The top byte is widened to unsigned first because a shift by 24 can reach the
// sign bit of int.
uint32_t ReadUInt32(const QByteArray& Bytes, int Offset)
{
  if (Offset + 4 > Bytes.size())
    return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(Bytes.constData() + Offset);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

uint16_t ReadUInt16(const QByteArray& Bytes, int Offset)
{
  if (Offset + 2 > Bytes.size())
    return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(Bytes.constData() + Offset);
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void AppendUInt32(QByteArray& Bytes, uint32_t Value)
{
  for (int i = 0; i < 4; ++i)
    Bytes.append(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

QImage DecodeFile(const QByteArray& Bytes, const char* Format, qint64 MaxPixels)
{
  QBuffer buffer;
  buffer.setData(Bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, Format);
  // The size comes from the header, so an oversized picture is refused before read() allocates its
  // pixels.
  const QSize size = reader.size();
  if (!size.isValid() || qint64(size.width()) * size.height() > MaxPixels)
    return {};
  return reader.read();
}

// A packed DIB becomes a BMP file by putting the file header in front.
QImage DecodeDib(const QByteArray& Dib, qint64 MaxPixels)
{
  const uint32_t headerSize = ReadUInt32(Dib, 0);
  if (headerSize < 12 || headerSize > 124)
    return {};
  // The 12-byte header has 16-bit width and height, which puts the bit count at offset 10 instead
  // of 14.
  const uint16_t bitCount = headerSize == 12 ? ReadUInt16(Dib, 10) : ReadUInt16(Dib, 14);
  const uint32_t colorsUsed = headerSize >= 36 ? ReadUInt32(Dib, 32) : 0;
  const uint32_t compression = headerSize >= 20 ? ReadUInt32(Dib, 16) : 0;
  const uint32_t paletteEntries =
      colorsUsed ? std::min<uint32_t>(colorsUsed, 256) : (bitCount <= 8 ? 1u << bitCount : 0);
  // Only the 40-byte header has its three colour masks behind it; longer headers contain them.
  const uint32_t masks = headerSize == 40 && compression == 3 ? 12 : 0;
  // Where the pixels start: an 8-bit picture with a 40-byte header and no colour count gives 14 +
  // 40 + 256 * 4 = 1078. Palette entries take 3 bytes after a 12-byte header, else 4.
  const uint32_t offset = 14 + headerSize + masks + paletteEntries * (headerSize == 12 ? 3 : 4);
  QByteArray file("BM");
  AppendUInt32(file, static_cast<uint32_t>(14 + Dib.size()));
  AppendUInt32(file, 0);
  AppendUInt32(file, offset);
  file.append(Dib);
  return DecodeFile(file, "BMP", MaxPixels);
}

// Device-dependent bitmaps carry bare rows; the common depths are laid out as QImage expects.
QImage DecodeDdb(const TRtfPicture& Picture, qint64 MaxPixels)
{
  QImage::Format format = QImage::Format_Invalid;
  switch (Picture.BitsPerPixel) {
  case 1:
    format = QImage::Format_Mono;
    break;
  case 24:
    format = QImage::Format_BGR888;
    break;
  case 32:
    format = QImage::Format_RGB32;
    break;
  default:
    return {};
  }
  // Without a stated row length, rows are padded to 16 bits: 10 pixels at 1 bit take (10 + 15) /
  // 16 * 2 = 2 bytes.
  const qint64 rowBytes =
      Picture.WidthBytes > 0 ? Picture.WidthBytes : (qint64(Picture.Width) * Picture.BitsPerPixel + 15) / 16 * 2;
  // These tests keep the copy below inside Data: all rows must be present, and a stated row length
  // must hold a full row of pixels.
  if (Picture.Width <= 0 || Picture.Height <= 0 || qint64(Picture.Width) * Picture.Height > MaxPixels ||
      rowBytes * Picture.Height > Picture.Data.size() || rowBytes * 8 < qint64(Picture.Width) * Picture.BitsPerPixel)
    return {};
  QImage image(Picture.Width, Picture.Height, format);
  if (format == QImage::Format_Mono)
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // QImage pads rows to 32 bits, the source usually to 16, so the shorter length is copied and
  // each side advances by its own stride.
  const qint64 copyBytes = std::min<qint64>(rowBytes, image.bytesPerLine());
  for (int y = 0; y < Picture.Height; ++y)
    std::copy_n(Picture.Data.constData() + y * rowBytes, copyBytes, image.scanLine(y));
  return image;
}

// A metafile is drawn through the player at twice its size on the page, so
// that paper keeps some of its sharpness; at its size when the budget is
// short, and not at all when even that is more.
QImage DecodeMetafile(const QByteArray& Bytes, QSizeF DisplaySize, qint64 MaxPixels)
{
  const TMetafile Metafile(Bytes);
  if (!Metafile.IsValid())
    return {};
  // A display size of 300 x 200 asks for 600 x 400 = 240000 pixels; with 100000 left it falls back
  // to 60000.
  QSize Size = (DisplaySize * 2).toSize().expandedTo(QSize(1, 1));
  if (qint64(Size.width()) * Size.height() > MaxPixels)
    Size = DisplaySize.toSize().expandedTo(QSize(1, 1));
  if (qint64(Size.width()) * Size.height() > MaxPixels)
    return {};
  QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  Metafile.Play(Painter, QRectF(QPointF(0, 0), Size));
  return Image;
}

// One small box stands for every picture that cannot be shown; the text
// layout stretches it to the picture's size, and it costs no memory per picture.
QImage Placeholder()
{
  static const QImage box = [] {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the box is
    // shrunk to keep its right and bottom edges visible.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
  }();
  return box;
}

} // namespace

QSizeF TRtfPicture::DisplaySize() const
{
  const bool metafile = Kind.endsWith("metafile") || Kind == "emfblip";
  return {ScaledLength(GoalWidth, Width, ScaleX, metafile), ScaledLength(GoalHeight, Height, ScaleY, metafile)};
}

QImage TRtfPicture::Image(qint64& PixelBudget) const
{
  QImage image;
  if (Kind == "pngblip")
    image = DecodeFile(Data, "PNG", PixelBudget);
  else if (Kind == "jpegblip")
    image = DecodeFile(Data, "JPEG", PixelBudget);
  else if (Kind == "dibitmap")
    image = DecodeDib(Data, PixelBudget);
  else if (Kind == "wbitmap")
    image = DecodeDdb(*this, PixelBudget);
  else if (Kind == "wmetafile" || Kind == "emfblip")
    image = DecodeMetafile(Data, DisplaySize(), PixelBudget);
  if (image.isNull())
    return Placeholder();
  // Only a decoded picture is charged; a placeholder leaves the budget to later pictures.
  PixelBudget -= qint64(image.width()) * image.height();
  return image;
}

void TRtfPicture::Store(QTextImageFormat& Format) const
{
  Format.setProperty(ppKind, Kind);
  Format.setProperty(ppKindParameter, KindParameter);
  Format.setProperty(ppData, Data);
  Format.setProperty(ppWidth, Width);
  Format.setProperty(ppHeight, Height);
  Format.setProperty(ppGoalWidth, GoalWidth);
  Format.setProperty(ppGoalHeight, GoalHeight);
  Format.setProperty(ppScaleX, ScaleX);
  Format.setProperty(ppScaleY, ScaleY);
  Format.setProperty(ppBitsPerPixel, BitsPerPixel);
  Format.setProperty(ppWidthBytes, WidthBytes);
}

// Absent properties read as zero or empty, not as the struct's defaults; ScaledLength takes a zero
// scale as 100.
TRtfPicture TRtfPicture::FromFormat(const QTextImageFormat& Format)
{
  TRtfPicture picture;
  picture.Kind = Format.property(ppKind).toByteArray();
  picture.KindParameter = Format.intProperty(ppKindParameter);
  picture.Data = Format.property(ppData).toByteArray();
  picture.Width = Format.intProperty(ppWidth);
  picture.Height = Format.intProperty(ppHeight);
  picture.GoalWidth = Format.intProperty(ppGoalWidth);
  picture.GoalHeight = Format.intProperty(ppGoalHeight);
  picture.ScaleX = Format.intProperty(ppScaleX);
  picture.ScaleY = Format.intProperty(ppScaleY);
  picture.BitsPerPixel = Format.intProperty(ppBitsPerPixel);
  picture.WidthBytes = Format.intProperty(ppWidthBytes);
  return picture;
}
