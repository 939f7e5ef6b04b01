#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

// A PNG file decoded a row at a time straight to Size, each pixel the
// average of the file's pixels it covers, so that a picture far larger than
// it is needed never lies whole in memory: what is held besides the result
// is one of the file's rows and one row of sums. The result is premultiplied
// ARGB32, or RGB32 where every pixel is opaque; null, with Fault saying why,
// for a damaged file. An interlaced
// file brings its rows in passes over the whole picture and is not read.
QImage DecodePngScaled(QByteArrayView Bytes, QSize Size, QString& Fault);

// Whether the PNG file's rows come in passes (Adam7).
bool IsInterlacedPng(QByteArrayView Bytes);
