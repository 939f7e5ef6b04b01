#include "platform/PngScaledDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace {

// The file's rows averaged onto the result's: sums of premultiplied
// channels for each pixel of the result row being made.
struct TScaledRows {
  QByteArrayView Bytes;
  qsizetype At = 0;
  QString Fault;
  QSize Size;
  QImage Image;
  std::vector<png_byte> Row;
  std::vector<quint64> Sums;
  std::vector<quint64> Counts;
  int MadeRow = -1;
  bool Opaque = true;
};

void ReadFromBytes(png_structp Png, png_bytep Out, png_size_t Count)
{
  auto* Rows = static_cast<TScaledRows*>(png_get_io_ptr(Png));
  if (Count > png_size_t(Rows->Bytes.size() - Rows->At))
    png_error(Png, "the file ends before the picture does");
  std::memcpy(Out, Rows->Bytes.data() + Rows->At, Count);
  Rows->At += qsizetype(Count);
}

[[noreturn]] void Fail(png_structp Png, png_const_charp Message)
{
  auto* Rows = static_cast<TScaledRows*>(png_get_error_ptr(Png));
  Rows->Fault = QString::fromUtf8(Message);
  png_longjmp(Png, 1);
}

void Warn(png_structp, png_const_charp) {}

void WriteMadeRow(TScaledRows& Rows)
{
  if (Rows.MadeRow < 0)
    return;
  QRgb* Line = reinterpret_cast<QRgb*>(Rows.Image.scanLine(Rows.MadeRow));
  for (int x = 0; x < Rows.Size.width(); ++x) {
    const quint64 Count = qMax<quint64>(1, Rows.Counts[std::size_t(x)]);
    const quint64* Sum = &Rows.Sums[std::size_t(x) * 4];
    Line[x] = qRgba(int(Sum[0] / Count), int(Sum[1] / Count), int(Sum[2] / Count), int(Sum[3] / Count));
    Rows.Opaque = Rows.Opaque && Sum[3] == 255 * Count;
  }
  std::fill(Rows.Sums.begin(), Rows.Sums.end(), 0);
  std::fill(Rows.Counts.begin(), Rows.Counts.end(), 0);
}

void AddRow(TScaledRows& Rows, png_uint_32 Width)
{
  const png_byte* Pixel = Rows.Row.data();
  for (png_uint_32 x = 0; x < Width; ++x, Pixel += 4) {
    const std::size_t To = std::size_t(quint64(x) * quint64(Rows.Size.width()) / Width);
    const quint64 Alpha = Pixel[3];
    quint64* Sum = &Rows.Sums[To * 4];
    Sum[0] += Pixel[0] * Alpha / 255;
    Sum[1] += Pixel[1] * Alpha / 255;
    Sum[2] += Pixel[2] * Alpha / 255;
    Sum[3] += Alpha;
    ++Rows.Counts[To];
  }
}

// Every call that can fail lies below the jump point: nothing here has a
// destructor that a failure would skip.
void ReadRows(png_structp Png, png_infop Info, TScaledRows& Rows)
{
  png_read_info(Png, Info);
  if (png_get_interlace_type(Png, Info) != PNG_INTERLACE_NONE)
    png_error(Png, "the picture's rows come in passes");
  png_set_expand(Png);
  png_set_strip_16(Png);
  png_set_gray_to_rgb(Png);
  png_set_add_alpha(Png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(Png, Info);
  const png_uint_32 Width = png_get_image_width(Png, Info);
  const png_uint_32 Height = png_get_image_height(Png, Info);
  if (png_get_rowbytes(Png, Info) != png_size_t(Width) * 4)
    png_error(Png, "the picture's rows are of an unknown form");
  Rows.Image = QImage(Rows.Size, QImage::Format_ARGB32_Premultiplied);
  if (Rows.Image.isNull())
    png_error(Png, "there is no memory for the picture");
  Rows.Row.resize(std::size_t(Width) * 4);
  Rows.Sums.assign(std::size_t(Rows.Size.width()) * 4, 0);
  Rows.Counts.assign(std::size_t(Rows.Size.width()), 0);
  for (png_uint_32 y = 0; y < Height; ++y) {
    png_read_row(Png, Rows.Row.data(), nullptr);
    const int To = int(quint64(y) * quint64(Rows.Size.height()) / Height);
    if (To != Rows.MadeRow) {
      WriteMadeRow(Rows);
      Rows.MadeRow = To;
    }
    AddRow(Rows, Width);
  }
  WriteMadeRow(Rows);
}

bool Read(png_structp Png, png_infop Info, TScaledRows& Rows)
{
  if (setjmp(png_jmpbuf(Png)))
    return false;
  ReadRows(Png, Info, Rows);
  return true;
}

} // namespace

QImage DecodePngScaled(QByteArrayView Bytes, QSize Size, QString& Fault)
{
  if (Size.isEmpty()) {
    Fault = QStringLiteral("the picture has no pixels");
    return {};
  }
  TScaledRows Rows;
  Rows.Bytes = Bytes;
  Rows.Size = Size;
  png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &Rows, Fail, Warn);
  png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
  if (!Info) {
    png_destroy_read_struct(&Png, nullptr, nullptr);
    Fault = QStringLiteral("there is no memory for the picture");
    return {};
  }
  png_set_read_fn(Png, &Rows, ReadFromBytes);
  const bool Read = ::Read(Png, Info, Rows);
  png_destroy_read_struct(&Png, &Info, nullptr);
  if (!Read) {
    Fault = Rows.Fault;
    return {};
  }
  // Opaque pixels are the same premultiplied or not: said so, they are
  // drawn as a picture without alpha is.
  if (Rows.Opaque)
    Rows.Image.reinterpretAsFormat(QImage::Format_RGB32);
  return Rows.Image;
}

bool IsInterlacedPng(QByteArrayView Bytes)
{
  // The header chunk follows the signature: its interlace method is its
  // thirteenth byte of data.
  constexpr qsizetype InterlaceAt = 8 + 8 + 12;
  return Bytes.size() > InterlaceAt && Bytes[InterlaceAt] != 0;
}
