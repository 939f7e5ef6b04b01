#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QImage>

class QIODevice;

// Writes Image to Device in the form of a stored picture kind: BMP, ICO,
// JPEG, GIF (through giflib) or PNG; false for the other kinds or when the
// device refuses the bytes.
bool WritePicture(const QImage& Image, TPictureFormat Format, QIODevice& Device);

// The bytes WritePicture gives; empty when it fails.
QByteArray EncodedPicture(const QImage& Image, TPictureFormat Format);
