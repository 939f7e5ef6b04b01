#include "printengine/KXPPreview.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>

namespace {

const TKXPClipInfo none;

// Straight word art with a 3D shade of Steps steps, 2 mm long, drawn at 96 dpi.
QImage ShadedArt(int Steps)
{
  TKXPPreview preview;
  preview.SetPageSize(60, 30, KXPMillimeters);
  preview.Header().SetVisible(false);
  preview.Footer().SetVisible(false);
  preview.Canvas().Font().Size = 16;
  preview.Canvas().WordArt(5, 5, 55, 25, "Shade", wtLine, 0, 0, adCW, true, clSilver, 315, 2, true, clNavy, Steps,
                           KXPMillimeters, none, none);
  return preview.ActivePage().Draw(96).convertToFormat(QImage::Format_RGB32);
}

int InkedPixels(const QImage& Image)
{
  int count = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      count += Image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
  return count;
}

// A shade of more steps than it has pixels draws each pixel step once, in the
// colour of the farthest step that lands there: a count stored as millions
// draws the same as one just past the pixel count, and quickly.
TEST(KXPWordArtShade, StepsBeyondThePixelsDrawTheSameShade)
{
  const QImage plain = ShadedArt(1);
  const QImage fine = ShadedArt(1000);
  EXPECT_GT(InkedPixels(fine), InkedPixels(plain));
  EXPECT_EQ(ShadedArt(std::numeric_limits<int>::max()).size(), fine.size());
  EXPECT_EQ(InkedPixels(ShadedArt(std::numeric_limits<int>::max())), InkedPixels(fine));
  // No count below two shades anything.
  for (int steps : {std::numeric_limits<int>::min(), -5, 0})
    EXPECT_EQ(ShadedArt(steps), plain) << steps;
}

} // namespace
