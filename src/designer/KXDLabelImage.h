#pragma once

#include "platform/Colors.h"

#include <QImage>
#include <QSize>

#include <functional>

class QPainter;

// What lies under a label image's objects: a fill, then a picture stretched
// over the whole image when there is one.
struct TKXLabelImageBackground {
  TColor Color = clWhite;
  QImage Picture;
};

// Paints one label image of Size pixels: the background, then DrawObjects
// with the label's corner at the image's corner. A turned page shows its
// label turned, so Turned draws into Work with width and height exchanged and
// turns that a quarter into the image.
QImage RenderLabelImage(QSize Size, const TKXLabelImageBackground& Background, bool Turned, QImage& Work,
                        const std::function<void(QPainter&)>& DrawObjects);
