/*
 * Turns an image by walking the target's pixels and copying, for each one, the source pixel that
 * lands there, so the turn leaves no gaps between copied pixels. The two quarter-turn functions
 * give the target its size and a white ground, then call the general rotation.
 */
#include "designer/view/KXDBitmapRotation.h"

#include "platform/Rounding.h"

#include <QImage>

#include <cmath>
#include <numbers>

namespace {

void MakeTwentyFourBit(QImage& Image)
{
  if (Image.format() != QImage::Format_RGB888)
    Image = Image.convertToFormat(QImage::Format_RGB888);
}

// The target of a quarter turn: width and height of the source exchanged.
void ResizeForQuarterTurn(const QImage& Source, QImage& Target)
{
  Target = QImage(Source.height(), Source.width(), QImage::Format_RGB888);
  // A new QImage holds undefined pixels, and RotateBitmap2 can return without drawing; the fill
  // makes that result white.
  Target.fill(Qt::white);
}

} // namespace

void RotateBitmap(QImage& Source, QImage& Target, int CentreX, int CentreY, long double AngleDegrees)
{
  MakeTwentyFourBit(Source);
  MakeTwentyFourBit(Target);
  if (CentreX == -1)
    CentreX = Source.width() / 2;
  if (CentreY == -1)
    CentreY = Source.height() / 2;

  // The sign is reversed because the loop maps target pixels back to the source.
  const long double theta = -AngleDegrees * std::numbers::pi_v<long double> / 180.0L;
  const long double cosTheta = std::cos(theta);
  const long double sinTheta = std::sin(theta);
  for (int row = Target.height() - 1; row >= 0; --row) {
    uchar* targetLine = Target.scanLine(row);
    // Offsets are doubled plus one, so pixel centres are odd whole numbers and no half pixels
    // arise before the turn.
    const long double b = 2.0L * row - 2.0L * CentreY + 1.0L;
    for (int column = Target.width() - 1; column >= 0; --column) {
      const long double a = 2.0L * column - 2.0L * CentreX + 1.0L;
      const int64_t sx = Round(cosTheta * a - sinTheta * b);
      const int64_t sy = Round(sinTheta * a + cosTheta * b);
      // Integer division truncates toward zero, as the mapping is defined.
      const int64_t sourceX = CentreX + (sx - 1) / 2;
      const int64_t sourceY = CentreY + (sy - 1) / 2;
      uchar* pixel = targetLine + 3 * column;
      if (sourceX < 0 || sourceY < 0 || sourceX >= Source.width() || sourceY >= Source.height()) {
        pixel[0] = pixel[1] = pixel[2] = 0xFF;
        continue;
      }
      const uchar* sourcePixel = Source.constScanLine(static_cast<int>(sourceY)) + 3 * sourceX;
      pixel[0] = sourcePixel[0];
      pixel[1] = sourcePixel[1];
      pixel[2] = sourcePixel[2];
    }
  }
}

void RotateBitmap90(QImage& Source, QImage& Target)
{
  ResizeForQuarterTurn(Source, Target);
  // For a source 4 wide and 2 high the centre is (1, 1); target pixel (0, 0) gives a = b = -1, sx
  // = -1, sy = 1 and takes source pixel (0, 1), so the picture turns clockwise.
  RotateBitmap(Source, Target, Source.height() / 2, Source.height() / 2, 90);
}

void RotateBitmap2(QImage& BitmapOriginal, QImage& BitmapRotated, int CurrentLabel)
{
  ResizeForQuarterTurn(BitmapOriginal, BitmapRotated);
  if (CurrentLabel == 0 || CurrentLabel > 12)
    return;
  const bool turnsBack = CurrentLabel == 2 || CurrentLabel == 5 || CurrentLabel == 8 || CurrentLabel == 11;
  RotateBitmap(BitmapOriginal, BitmapRotated, BitmapOriginal.height() / 2, BitmapOriginal.height() / 2,
               turnsBack ? -90 : 90);
}
