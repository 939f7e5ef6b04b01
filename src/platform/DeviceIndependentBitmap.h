#pragma once

#include <QByteArrayView>
#include <QImage>

// A device-independent bitmap as metafiles embed it: an info header (core or
// later), its colour table and its rows, without a file header. Null when
// the header is damaged, the rows need more bytes than are there, or the
// picture is larger than MaxPixels; nothing is allocated before those checks.
QImage DecodeDeviceIndependentBitmap(QByteArrayView Bytes, qint64 MaxPixels);
