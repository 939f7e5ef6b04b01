#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

// What the fourth byte of a 32-bit pixel is: unused, or the pixel's alpha
// with its colour already multiplied by it, as alpha blends read it.
enum class TDibAlpha { daNone, daPremultiplied };

// A device-independent bitmap as metafiles embed it: an info header (core or
// later), its colour table and its rows, without a file header; or an info
// header followed by a whole JPEG or PNG file. Null when the header is
// damaged, the rows need more bytes than are there, or the picture is larger
// than MaxPixels; nothing is allocated before those checks. An embedded PNG
// is decoded at DecodedSize where that is valid and no larger than the
// file's own, averaged down as its rows are read.
QImage DecodeDeviceIndependentBitmap(QByteArrayView Bytes, qint64 MaxPixels, TDibAlpha Alpha = TDibAlpha::daNone,
                                     QSize DecodedSize = {});

// A one-bit bitmap kept without its colour table, its rows right after its
// header, as GDI keeps a monochrome pattern: its bits, 1 (white) for a set
// bit. Null for any other bitmap, and for one whose bytes leave room for the
// table.
QImage DecodeTablelessMonochrome(QByteArrayView Bytes, qint64 MaxPixels);

// A monochrome bitmap, as masks are given, white where its bits are 1 and
// black where they are 0, whatever colours its table gives them.
QImage DecodeMonochromeBitmap(QByteArrayView Bytes, qint64 MaxPixels);
