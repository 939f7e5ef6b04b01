#pragma once

#include <QImage>
#include <QPainterPath>

#include <array>

// The picture editor's operations on pixels. Each takes a picture and gives
// a new one; none touches its input. Pictures are worked on as 32-bit ARGB.
namespace ImageOperations {

// The picture in the form every operation works on.
QImage Editable(const QImage& Image);

QImage ToGray(const QImage& Image);
QImage Negative(const QImage& Image);
// Takes the red out of pixels where red stands far above green and blue,
// inside Area (the whole picture when Area is empty).
QImage RemoveRedEye(const QImage& Image, const QPainterPath& Area);

// Contrast about the middle grey, -100 (flat grey) to 100 (doubled).
QImage Contrast(const QImage& Image, int Amount);
// Adds the amounts to the red, green and blue of every pixel.
QImage Intensity(const QImage& Image, int Red, int Green, int Blue);
// Hue turned by HueDegrees; saturation and value (or lightness) moved by
// percentages of their range, -100 to 100.
QImage HueSaturationValue(const QImage& Image, int HueDegrees, int SaturationPercent, int ValuePercent);
QImage HueSaturationLightness(const QImage& Image, int HueDegrees, int SaturationPercent, int LightnessPercent);
// Brightens (Gamma above 1) or darkens the chosen channels.
struct TChannels {
  bool Red = true;
  bool Green = true;
  bool Blue = true;
};
QImage GammaCorrection(const QImage& Image, double Gamma, TChannels Channels);
// Unsharp masking: Width sets the strength, WindowSize the blurred neighbourhood.
QImage Sharpen(const QImage& Image, int Width, int WindowSize);
// Spreads each channel's levels evenly over 0 to 255.
QImage Equalize(const QImage& Image);

// Counts of the levels 0 to 255 of each channel and of grey.
struct THistogram {
  std::array<int, 256> Red{};
  std::array<int, 256> Green{};
  std::array<int, 256> Blue{};
  std::array<int, 256> Gray{};
};
THistogram HistogramOf(const QImage& Image);

// Turned by a free angle, counter-clockwise positive; the corners the picture
// no longer covers are white. Quarter and half turns move pixels exactly.
QImage Rotate(const QImage& Image, double DegreesAnticlockwise, bool Antialiased);
// The size Rotate gives, to check against the picture budget first.
QSize RotatedSize(const QSize& Size, double DegreesAnticlockwise);
QImage Resample(const QImage& Image, const QSize& Size);

// The part of the picture inside Area's bounds; outside Area it is white.
QImage Cropped(const QImage& Image, const QPainterPath& Area);
// Other stretched into Area's bounds, drawn only inside Area.
QImage Pasted(const QImage& Image, const QImage& Other, const QPainterPath& Area);
// The pixels connected to Seed whose colour is within Tolerance of its colour.
QPainterPath SimilarArea(const QImage& Image, const QPoint& Seed, int Tolerance);

} // namespace ImageOperations
