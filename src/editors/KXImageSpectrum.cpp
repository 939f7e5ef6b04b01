#include "editors/KXImageSpectrum.h"

#include "editors/KXImageOperations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Sides above this are taken at a reduced size: three planes of 2048 x 2048
// complex values already hold 100 MB.
constexpr int MaxSide = 2048;

int PowerOfTwoAtLeast(int Value)
{
  int Side = 1;
  while (Side < Value)
    Side *= 2;
  return Side;
}

// In-place radix-2 transform of Count values spaced Stride apart.
void Transform(std::complex<float>* Values, int Count, int Stride, bool Inverse)
{
  for (int i = 1, j = 0; i < Count; ++i) {
    int Bit = Count >> 1;
    for (; j & Bit; Bit >>= 1)
      j ^= Bit;
    j ^= Bit;
    if (i < j)
      std::swap(Values[i * Stride], Values[j * Stride]);
  }
  for (int Length = 2; Length <= Count; Length <<= 1) {
    const double Angle = 2 * std::numbers::pi / Length * (Inverse ? 1 : -1);
    const std::complex<double> Step(std::cos(Angle), std::sin(Angle));
    for (int Start = 0; Start < Count; Start += Length) {
      std::complex<double> Turn(1);
      for (int k = 0; k < Length / 2; ++k) {
        std::complex<float>& Even = Values[(Start + k) * Stride];
        std::complex<float>& Odd = Values[(Start + k + Length / 2) * Stride];
        const std::complex<float> Turned = Odd * std::complex<float>(Turn);
        Odd = Even - Turned;
        Even += Turned;
        Turn *= Step;
      }
    }
  }
  if (Inverse)
    for (int i = 0; i < Count; ++i)
      Values[i * Stride] /= static_cast<float>(Count);
}

void Transform2D(std::vector<std::complex<float>>& Plane, int Width, int Height, bool Inverse)
{
  for (int y = 0; y < Height; ++y)
    Transform(Plane.data() + static_cast<size_t>(y) * Width, Width, 1, Inverse);
  for (int x = 0; x < Width; ++x)
    Transform(Plane.data() + x, Height, Width, Inverse);
}

} // namespace

TKXImageSpectrum::TKXImageSpectrum(const QImage& Image) : FSourceSize(Image.size())
{
  QImage Work = ImageOperations::Editable(Image);
  if (Work.width() > MaxSide || Work.height() > MaxSide)
    Work = Work.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  FAlpha = Work;
  FWidth = PowerOfTwoAtLeast(std::max(1, Work.width()));
  FHeight = PowerOfTwoAtLeast(std::max(1, Work.height()));
  for (TPlane& Plane : FPlanes)
    Plane.assign(static_cast<size_t>(FWidth) * FHeight, {});
  for (int y = 0; y < Work.height(); ++y) {
    const auto* Line = reinterpret_cast<const QRgb*>(Work.constScanLine(y));
    for (int x = 0; x < Work.width(); ++x) {
      const size_t At = static_cast<size_t>(y) * FWidth + x;
      FPlanes[0][At] = static_cast<float>(qRed(Line[x]));
      FPlanes[1][At] = static_cast<float>(qGreen(Line[x]));
      FPlanes[2][At] = static_cast<float>(qBlue(Line[x]));
    }
  }
  for (TPlane& Plane : FPlanes)
    Transform2D(Plane, FWidth, FHeight, false);
}

size_t TKXImageSpectrum::IndexShown(int x, int y) const
{
  return static_cast<size_t>((y + FHeight / 2) % FHeight) * FWidth + (x + FWidth / 2) % FWidth;
}

QImage TKXImageSpectrum::Display() const
{
  QImage Shown(FWidth, FHeight, QImage::Format_RGB32);
  float Largest = 1;
  for (const TPlane& Plane : FPlanes)
    for (const std::complex<float>& Value : Plane)
      Largest = std::max(Largest, std::log1p(std::abs(Value)));
  for (int y = 0; y < FHeight; ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Shown.scanLine(y));
    for (int x = 0; x < FWidth; ++x) {
      const size_t At = IndexShown(x, y);
      const auto Level = [&](int c) {
        return static_cast<int>(255 * std::log1p(std::abs(FPlanes[static_cast<size_t>(c)][At])) / Largest);
      };
      Line[x] = qRgb(Level(0), Level(1), Level(2));
    }
  }
  return Shown;
}

void TKXImageSpectrum::Clear(const QRect& Area)
{
  const QRect Inside = Area & QRect(0, 0, FWidth, FHeight);
  for (int y = Inside.top(); y <= Inside.bottom(); ++y)
    for (int x = Inside.left(); x <= Inside.right(); ++x)
      for (TPlane& Plane : FPlanes)
        Plane[IndexShown(x, y)] = {};
}

QImage TKXImageSpectrum::Inverse() const
{
  std::array<TPlane, 3> Planes = FPlanes;
  for (TPlane& Plane : Planes)
    Transform2D(Plane, FWidth, FHeight, true);
  QImage Result = FAlpha.copy();
  const auto Level = [](const std::complex<float>& Value) {
    return std::clamp(static_cast<int>(std::lround(Value.real())), 0, 255);
  };
  for (int y = 0; y < Result.height(); ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(y));
    for (int x = 0; x < Result.width(); ++x) {
      const size_t At = static_cast<size_t>(y) * FWidth + x;
      Line[x] = qRgba(Level(Planes[0][At]), Level(Planes[1][At]), Level(Planes[2][At]), qAlpha(Line[x]));
    }
  }
  if (Result.size() != FSourceSize)
    return Result.scaled(FSourceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return Result;
}
