#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// True for a JPEG 2000 file (a JP2 box file or a bare codestream).
bool IsJpeg2000(const QByteArray& Bytes);

// A JPEG 2000 file decoded through OpenJPEG: grey, grey with alpha, RGB or
// RGBA of any precision up to 16 bits. OpenJPEG holds every component in
// full while decoding, so pixels times components above MaxPixels are
// refused before decoding; Fault says why the image is null.
QImage DecodeJpeg2000(const QByteArray& Bytes, qint64 MaxPixels, QString& Fault);
