#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <complex>
#include <vector>

// The Fourier spectrum of a picture's red, green and blue, for cutting bands
// out of it and turning it back into a picture. Sides are padded to powers of
// two; a picture larger than the spectrum's budget is taken at a reduced size
// and its result stretched back.
class TKXImageSpectrum {
public:
  explicit TKXImageSpectrum(const QImage& Image);

  // The magnitudes on a log scale, the zero frequency in the middle.
  QImage Display() const;
  // Clears the frequencies shown inside Area of Display().
  void Clear(const QRect& Area);
  // The picture the spectrum now describes, at the size handed in.
  QImage Inverse() const;

private:
  using TPlane = std::vector<std::complex<float>>;
  // Index into a plane of the frequency Display() shows at (x, y).
  size_t IndexShown(int x, int y) const;

  QSize FSourceSize;
  int FWidth = 0;
  int FHeight = 0;
  QImage FAlpha;
  std::array<TPlane, 3> FPlanes;
};
