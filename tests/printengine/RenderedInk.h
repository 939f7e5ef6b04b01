#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// A white canvas to draw on, 96 pixels per inch.
inline QImage WhiteCanvas(int Width, int Height)
{
  QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// The bounding box of every pixel clearly darker than white.
inline QRect InkBounds(const QImage& Image)
{
  QRect bounds;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (qGray(Image.pixel(x, y)) < 160)
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// How many pixels are close to Color.
inline int PixelsNear(const QImage& Image, const QColor& Color)
{
  int count = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QColor pixel = Image.pixelColor(x, y);
      if (std::abs(pixel.red() - Color.red()) < 60 && std::abs(pixel.green() - Color.green()) < 60 &&
          std::abs(pixel.blue() - Color.blue()) < 60)
        ++count;
    }
  return count;
}
