#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// A JPEG file decoded through libjpeg with the stored decoding options.
struct TJpegDecoding {
  QImage Image;      // null when the file could not be decoded
  QSize NaturalSize; // the size at the options' scale, whatever the image's
  bool Progressive = false;
  QString Fault; // why there is no image
};

// Decodes Bytes; a declared size above MaxPixels is refused before any pixel
// is decoded, and a file cut short is damage, not a grey picture. A picture
// of more than MaxDecodedPixels at the options' scale is decoded by eighths
// of its size until it fits.
TJpegDecoding DecodeJpeg(const QByteArray& Bytes, const TJPEGOptions& Options, qint64 MaxPixels,
                         qint64 MaxDecodedPixels = MaxDecodedPicturePixels);
