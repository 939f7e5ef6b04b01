#pragma once

// Picture files of every stored kind, made by the tests: each shows four
// quadrants (red, green, blue, white) so a decoded picture can be checked by
// its colours, at a size given by the test.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QtEndian>

#include <cstdint>

namespace PictureFiles {

inline const QList<QRgb>& QuadrantColours()
{
  static const QList<QRgb> Colours = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
  return Colours;
}

// The quadrants' colours by name.
inline const QRgb QuadRed = QuadrantColours()[0];
inline const QRgb QuadGreen = QuadrantColours()[1];
inline const QRgb QuadBlue = QuadrantColours()[2];
inline const QRgb QuadWhite = QuadrantColours()[3];

// Which quadrant (0 top left, 1 top right, 2 bottom left, 3 bottom right) a pixel lies in.
inline int QuadrantOf(int x, int y, int Width, int Height)
{
  return (x >= Width / 2 ? 1 : 0) + (y >= Height / 2 ? 2 : 0);
}

inline QImage Quadrants(int Width, int Height, int Alpha = 255)
{
  QImage Image(Width, Height, QImage::Format_ARGB32);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const QRgb c = QuadrantColours()[QuadrantOf(x, y, Width, Height)];
      Image.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), Alpha));
    }
  return Image;
}

inline QByteArray Encoded(const QImage& Image, const char* Format, bool Progressive = false)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, Format);
  Writer.setQuality(95);
  Writer.setProgressiveScanWrite(Progressive);
  Writer.write(Image);
  return Bytes;
}

// A PNG whose quadrants are half transparent.
inline QByteArray PngWithAlpha(int Width, int Height)
{
  return Encoded(Quadrants(Width, Height, 128), "PNG");
}

inline QByteArray Jpeg(int Width, int Height, bool Progressive = false)
{
  return Encoded(Quadrants(Width, Height).convertToFormat(QImage::Format_RGB32), "JPEG", Progressive);
}

inline QByteArray Icon(int Width, int Height)
{
  return Encoded(Quadrants(Width, Height), "ICO");
}

inline void AppendLE(QByteArray& Bytes, uint32_t Value, int Size)
{
  for (int i = 0; i < Size; ++i)
    Bytes.append(char((Value >> (8 * i)) & 0xFF));
}

// The file and info headers of a bottom-up BMP; the rows follow.
inline QByteArray BitmapHeader(int Width, int Height, int Bits, int PaletteEntries, uint32_t PixelBytes)
{
  const uint32_t Offset = 14 + 40 + 4 * PaletteEntries;
  QByteArray Bytes("BM");
  AppendLE(Bytes, Offset + PixelBytes, 4);
  AppendLE(Bytes, 0, 4);
  AppendLE(Bytes, Offset, 4);
  AppendLE(Bytes, 40, 4);
  AppendLE(Bytes, uint32_t(Width), 4);
  AppendLE(Bytes, uint32_t(Height), 4);
  AppendLE(Bytes, 1, 2);
  AppendLE(Bytes, uint32_t(Bits), 2);
  AppendLE(Bytes, 0, 4); // BI_RGB
  AppendLE(Bytes, PixelBytes, 4);
  AppendLE(Bytes, 3780, 4);
  AppendLE(Bytes, 3780, 4);
  AppendLE(Bytes, uint32_t(PaletteEntries), 4);
  AppendLE(Bytes, 0, 4);
  return Bytes;
}

// A BMP of 1, 8, 24 or 32 bits per pixel. One bit holds only black (left
// half) and white; the others the four quadrants.
inline QByteArray Bitmap(int Width, int Height, int Bits)
{
  const int RowBytes = (Width * Bits + 31) / 32 * 4;
  const int PaletteEntries = Bits == 1 ? 2 : (Bits == 8 ? 4 : 0);
  QByteArray Bytes = BitmapHeader(Width, Height, Bits, PaletteEntries, uint32_t(RowBytes * Height));
  if (Bits == 1) {
    AppendLE(Bytes, 0x000000, 4);
    AppendLE(Bytes, 0xFFFFFF, 4);
  } else if (Bits == 8) {
    for (QRgb c : QuadrantColours())
      AppendLE(Bytes, c & 0xFFFFFF, 4);
  }
  for (int y = Height - 1; y >= 0; --y) {
    QByteArray Row(RowBytes, '\0');
    for (int x = 0; x < Width; ++x) {
      const int q = QuadrantOf(x, y, Width, Height);
      const QRgb c = QuadrantColours()[q];
      if (Bits == 1) {
        if (x >= Width / 2)
          Row[x / 8] = char(Row[x / 8] | (0x80 >> (x % 8)));
      } else if (Bits == 8) {
        Row[x] = char(q);
      } else {
        const int Step = Bits / 8;
        Row[x * Step] = char(qBlue(c));
        Row[x * Step + 1] = char(qGreen(c));
        Row[x * Step + 2] = char(qRed(c));
        if (Step == 4)
          Row[x * Step + 3] = char(0);
      }
    }
    Bytes.append(Row);
  }
  return Bytes;
}

// The GIF header and colour table of a four-colour picture.
inline QByteArray GifHeader(int Width, int Height)
{
  QByteArray Bytes("GIF89a");
  AppendLE(Bytes, uint32_t(Width), 2);
  AppendLE(Bytes, uint32_t(Height), 2);
  Bytes.append(char(0xF1)); // global table of 4 colours, 8-bit colour resolution
  Bytes.append('\0');
  Bytes.append('\0');
  for (QRgb c : QuadrantColours()) {
    Bytes.append(char(qRed(c)));
    Bytes.append(char(qGreen(c)));
    Bytes.append(char(qBlue(c)));
  }
  return Bytes;
}

// A GIF whose pixels are written as literal LZW codes, the table cleared
// before the codes would grow past nine bits.
inline QByteArray Gif(int Width, int Height)
{
  QByteArray Bytes = GifHeader(Width, Height);
  Bytes.append(',');
  AppendLE(Bytes, 0, 2);
  AppendLE(Bytes, 0, 2);
  AppendLE(Bytes, uint32_t(Width), 2);
  AppendLE(Bytes, uint32_t(Height), 2);
  Bytes.append('\0');
  const int MinimumCodeSize = 8;
  const int Clear = 1 << MinimumCodeSize;
  QByteArray Packed;
  uint32_t Pending = 0;
  int PendingBits = 0;
  const auto Emit = [&](int Code) {
    Pending |= uint32_t(Code) << PendingBits;
    PendingBits += 9;
    while (PendingBits >= 8) {
      Packed.append(char(Pending & 0xFF));
      Pending >>= 8;
      PendingBits -= 8;
    }
  };
  int SinceClear = 0;
  Emit(Clear);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      if (SinceClear == 250) {
        Emit(Clear);
        SinceClear = 0;
      }
      Emit(QuadrantOf(x, y, Width, Height));
      ++SinceClear;
    }
  Emit(Clear + 1);
  if (PendingBits > 0)
    Packed.append(char(Pending & 0xFF));
  Bytes.append(char(MinimumCodeSize));
  for (qsizetype i = 0; i < Packed.size(); i += 255) {
    const QByteArray Block = Packed.mid(i, 255);
    Bytes.append(char(Block.size()));
    Bytes.append(Block);
  }
  Bytes.append('\0');
  Bytes.append(';');
  return Bytes;
}

// The start of a JPEG 2000 codestream whose size marker declares Width × Height.
inline QByteArray Jpeg2000Header(uint32_t Width, uint32_t Height)
{
  QByteArray Bytes("\xFF\x4F\xFF\x51", 4);
  const auto AppendBE = [&](uint32_t Value, int Size) {
    for (int i = Size - 1; i >= 0; --i)
      Bytes.append(char((Value >> (8 * i)) & 0xFF));
  };
  AppendBE(38 + 3 * 3, 2); // Lsiz
  AppendBE(0, 2);          // Rsiz
  AppendBE(Width, 4);
  AppendBE(Height, 4);
  AppendBE(0, 4);
  AppendBE(0, 4);
  AppendBE(Width, 4); // one tile
  AppendBE(Height, 4);
  AppendBE(0, 4);
  AppendBE(0, 4);
  AppendBE(3, 2);
  for (int i = 0; i < 3; ++i) {
    Bytes.append(char(7)); // 8 bits, unsigned
    Bytes.append(char(1));
    Bytes.append(char(1));
  }
  // Coding style: five reversible levels, 64 × 64 code blocks.
  Bytes.append(QByteArray("\xFF\x52\x00\x0C\x00\x00\x00\x01\x00\x05\x04\x04\x00\x01", 14));
  // No quantisation: one exponent for each of the sixteen subbands.
  Bytes.append(QByteArray("\xFF\x5C\x00\x13\x40", 5));
  Bytes.append(QByteArray(16, char(0x48)));
  // The first tile part, which ends the main header.
  Bytes.append(QByteArray("\xFF\x90\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x01", 12));
  return Bytes;
}

} // namespace PictureFiles
