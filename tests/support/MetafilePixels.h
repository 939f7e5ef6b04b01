#pragma once

// Checks of the pixels a played metafile leaves, shared by the tests of
// both kinds of metafile.

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPicture>
#include <QPoint>
#include <QRect>

#include <utility>

#include <gtest/gtest.h>

namespace MetafilePixels {

inline const QRgb Clear = qRgba(0, 0, 0, 0);

struct TPixel {
  QPoint At;
  QRgb Want;
};

inline void ExpectPixels(const QImage& Image, const QList<TPixel>& Pixels)
{
  ASSERT_FALSE(Image.isNull());
  for (const TPixel& Pixel : Pixels) {
    SCOPED_TRACE(testing::Message() << "at " << Pixel.At.x() << "," << Pixel.At.y());
    const QRgb Got = Image.pixel(Pixel.At);
    EXPECT_EQ(qAlpha(Got), qAlpha(Pixel.Want));
    if (qAlpha(Pixel.Want) == 255) {
      EXPECT_NEAR(qRed(Got), qRed(Pixel.Want), 2);
      EXPECT_NEAR(qGreen(Got), qGreen(Pixel.Want), 2);
      EXPECT_NEAR(qBlue(Got), qBlue(Pixel.Want), 2);
    }
  }
}

// A metafile's colour, 0x00BBGGRR, as a pixel.
inline QRgb Rgb(quint32 Colour)
{
  return qRgb(int(Colour & 0xFF), int((Colour >> 8) & 0xFF), int((Colour >> 16) & 0xFF));
}

// Dark pixels of Image inside Box and outside it.
inline std::pair<int, int> DarkPixelsInsideAndOutside(const QImage& Image, const QRect& Box)
{
  int Inside = 0;
  int Outside = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QRgb c = Image.pixel(x, y);
      if (qAlpha(c) > 128 && qGray(c) < 100)
        ++(Box.contains(x, y) ? Inside : Outside);
    }
  return {Inside, Outside};
}

// A metafile's vectors played at four times their size onto white paper, as
// a printer of four times the screen's resolution would get them.
inline QImage OnPaperAtFourTimes(const QPicture& Vector)
{
  QImage Paper(Vector.boundingRect().size() * 4, QImage::Format_ARGB32_Premultiplied);
  Paper.fill(Qt::white);
  QPainter Painter(&Paper);
  Painter.scale(4, 4);
  Painter.drawPicture(0, 0, Vector);
  return Paper;
}

} // namespace MetafilePixels
