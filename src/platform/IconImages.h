#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

// One image an icon file lists: its size and the bits each of its pixels
// holds (0 where the file does not say).
struct TIconImage {
  QSize Size;
  int BitsPerPixel = 0;
};

// The image of an icon file with Images that a picture takes: of the size
// nearest Asked (the larger of two as near), or of the largest when Asked is
// no size, and of that size the one with the most colours; -1 for none.
int IconImageIndex(const QList<TIconImage>& Images, QSize Asked = {});

// The bits per pixel of image Index of the icon file Bytes, as the image's
// own header gives them (a bitmap's or a PNG's), else as the file's list of
// images does; 0 where neither says.
int IconImageBitsPerPixel(const QByteArray& Bytes, int Index);
