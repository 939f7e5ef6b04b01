/*
 * Checks the bitmap rotation functions pixel by pixel: each test turns a small numbered image and
 * compares target pixels with the source pixels they should come from, or with white where nothing
 * is drawn.
 */
#include "designer/view/KXDBitmapRotation.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A source whose every pixel has its own colour, so a wrong mapping shows.
QImage NumberedImage(int Width, int Height)
{
  QImage image(Width, Height, QImage::Format_RGB888);
  // Steps of ten stay within a colour channel up to 26 pixels a side, and the fixed blue of 7
  // keeps every pixel distinct from white.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      image.setPixelColor(x, y, QColor(x * 10, y * 10, 7));
  return image;
}

} // namespace

TEST(BitmapRotation, QuarterTurnMapsEveryPixelAndLeavesNoWhiteBorder)
{
  QImage source = NumberedImage(10, 20);
  QImage target;
  RotateBitmap90(source, target);

  ASSERT_EQ(target.size(), QSize(20, 10));
  // A clockwise turn: target (0, 0) comes from source (0, 19), and target (19, 9) from source (9,
  // 0).
  for (int row = 0; row < target.height(); ++row)
    for (int column = 0; column < target.width(); ++column)
      ASSERT_EQ(target.pixelColor(column, row), source.pixelColor(row, 19 - column)) << column << "," << row;
}

TEST(BitmapRotation, PixelsFromOutsideTheSourceAreWhite)
{
  QImage source = NumberedImage(4, 4);
  // QImage leaves new pixels uninitialised, so the white expected beyond the 4 x 4 source has to
  // be written by the call.
  QImage target(8, 8, QImage::Format_RGB888);
  RotateBitmap(source, target, -1, -1, 0);

  EXPECT_EQ(target.pixelColor(0, 0), source.pixelColor(0, 0));
  EXPECT_EQ(target.pixelColor(3, 3), source.pixelColor(3, 3));
  EXPECT_EQ(target.pixelColor(4, 0), QColor(Qt::white));
  EXPECT_EQ(target.pixelColor(7, 7), QColor(Qt::white));
}

TEST(BitmapRotation, MixedSheetLabelOutsideTheFirstTwelveIsNotDrawn)
{
  QImage source = NumberedImage(10, 20);
  // Both sides of each limit: 1 and 12 are drawn, while 0 and 13 still give a target of full size,
  // but white.
  for (const auto& [label, drawn] :
       {std::pair(0, false), std::pair(1, true), std::pair(12, true), std::pair(13, false)}) {
    QImage target;
    RotateBitmap2(source, target, label);
    ASSERT_EQ(target.size(), QSize(20, 10)) << label;
    EXPECT_EQ(target.pixelColor(0, 0), drawn ? source.pixelColor(0, 19) : QColor(Qt::white)) << label;
  }
}
