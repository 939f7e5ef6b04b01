#include "platform/GifWriter.h"

#include <QIODevice>

#include <memory>

#include <gif_lib.h>

namespace {

int WriteToDevice(GifFileType* File, const GifByteType* Bytes, int Count)
{
  auto* Device = static_cast<QIODevice*>(File->UserData);
  return static_cast<int>(Device->write(reinterpret_cast<const char*>(Bytes), Count));
}

struct TMapDeleter {
  void operator()(ColorMapObject* Map) const { GifFreeMapObject(Map); }
};

// The smallest power of two colours a GIF table may have that holds Count.
int TableSize(int Count)
{
  int Size = 2;
  while (Size < Count)
    Size *= 2;
  return Size;
}

} // namespace

bool WriteGif(const QImage& Image, QIODevice& Device)
{
  if (Image.isNull())
    return false;
  const QImage Indexed = Image.format() == QImage::Format_Indexed8
                             ? Image
                             : Image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
  const QList<QRgb> Table = Indexed.colorTable();
  std::unique_ptr<ColorMapObject, TMapDeleter> Map(GifMakeMapObject(TableSize(int(Table.size())), nullptr));
  if (!Map)
    return false;
  for (int i = 0; i < Map->ColorCount; ++i) {
    const QRgb Colour = i < Table.size() ? Table[i] : 0;
    Map->Colors[i] = GifColorType{GifByteType(qRed(Colour)), GifByteType(qGreen(Colour)), GifByteType(qBlue(Colour))};
  }
  int Error = 0;
  GifFileType* File = EGifOpen(&Device, WriteToDevice, &Error);
  if (File == nullptr)
    return false;
  bool Written = EGifPutScreenDesc(File, Indexed.width(), Indexed.height(), 8, 0, Map.get()) == GIF_OK &&
                 EGifPutImageDesc(File, 0, 0, Indexed.width(), Indexed.height(), false, nullptr) == GIF_OK;
  for (int y = 0; Written && y < Indexed.height(); ++y)
    Written = EGifPutLine(File, const_cast<GifPixelType*>(Indexed.constScanLine(y)), Indexed.width()) == GIF_OK;
  return EGifCloseFile(File, &Error) == GIF_OK && Written;
}
