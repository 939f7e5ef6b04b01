#include "platform/PictureWriter.h"

#include "platform/GifWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

bool WritePicture(const QImage& Image, TPictureFormat Format, QIODevice& Device)
{
  const char* QtFormat = nullptr;
  switch (Format) {
  case TPictureFormat::pfGIF:
    return WriteGif(Image, Device);
  case TPictureFormat::pfBitmap:
    QtFormat = "BMP";
    break;
  case TPictureFormat::pfIcon:
    QtFormat = "ICO";
    break;
  case TPictureFormat::pfJPEG:
    QtFormat = "JPEG";
    break;
  case TPictureFormat::pfPNG:
    QtFormat = "PNG";
    break;
  default:
    return false;
  }
  QImageWriter Writer(&Device, QtFormat);
  // JPEG and BMP keep no transparency: what shows through is white.
  if (Format == TPictureFormat::pfJPEG || Format == TPictureFormat::pfBitmap) {
    QImage Opaque(Image.size(), QImage::Format_RGB32);
    Opaque.fill(Qt::white);
    QPainter Painter(&Opaque);
    Painter.drawImage(0, 0, Image);
    Painter.end();
    return Writer.write(Opaque);
  }
  return Writer.write(Image);
}

QByteArray EncodedPicture(const QImage& Image, TPictureFormat Format)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  return WritePicture(Image, Format, Buffer) ? Bytes : QByteArray();
}
