#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// A JPEG file decoded through libjpeg with the stored decoding options.
struct TJpegDecoding {
  QImage Image; // null when the file could not be decoded
  bool Progressive = false;
  QString Fault; // why there is no image
};

// Decodes Bytes; a declared size above MaxPixels is refused before any pixel
// is decoded, and a file cut short is damage, not a grey picture.
TJpegDecoding DecodeJpeg(const QByteArray& Bytes, const TJPEGOptions& Options, qint64 MaxPixels);
