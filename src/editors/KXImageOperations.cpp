/*
 * The pixel operations of the picture editor: colour changes, blur and sharpening, histograms,
 * turning, scaling, cropping, pasting and selection by colour. Each takes its image by const
 * reference and returns a new one. Editable brings images to 32-bit ARGB first, which lets the
 * loops read a scan line as QRgb values. Colour changes go through EachPixel, directly or by way
 * of lookup tables, and so keep alpha.
 */
#include "editors/KXImageOperations.h"

#include <QColor>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ImageOperations {

namespace {

int Clamped(int Level)
{
  return std::clamp(Level, 0, 255);
}

// Applies Change to the colour of every pixel, alpha kept.
template <typename TChange> QImage EachPixel(const QImage& Image, TChange Change)
{
  // The conversion is what makes the cast of scan lines to QRgb valid; writing to Result detaches
  // it, so the caller's image keeps its pixels.
  QImage Result = Editable(Image);
  for (int y = 0; y < Result.height(); ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(y));
    for (int x = 0; x < Result.width(); ++x)
      Line[x] = (Change(Line[x]) & RGB_MASK) | (Line[x] & ~RGB_MASK);
  }
  return Result;
}

// Maps each channel through its own table of 256 levels.
QImage ThroughTables(const QImage& Image, const std::array<int, 256>& Red, const std::array<int, 256>& Green,
                     const std::array<int, 256>& Blue)
{
  return EachPixel(Image, [&](QRgb Pixel) { return qRgb(Red[qRed(Pixel)], Green[qGreen(Pixel)], Blue[qBlue(Pixel)]); });
}

std::array<int, 256> Identity()
{
  std::array<int, 256> Table{};
  for (int Level = 0; Level < 256; ++Level)
    Table[Level] = Level;
  return Table;
}

// Percent is a share of the full scale, not of Level: 100 moved by 20 gives 100 + 51 = 151, and
// moved by -50 it gives -27, clamped to 0.
int MovedByPercent(int Level, int Percent)
{
  return Clamped(Level + Percent * 255 / 100);
}

int TurnedHue(int Hue, int Degrees)
{
  // Qt reports -1 as the hue of a gray; it is passed on unturned so that grays stay gray.
  if (Hue < 0)
    return Hue;
  // The remainder of a negative number is negative in C++, so 360 is added before the second one:
  // hue 10 turned by -30 goes to -20 and then to 340.
  return ((Hue + Degrees) % 360 + 360) % 360;
}

// Spreads the levels by their cumulative counts, from 0 at the lowest used level to 255 at the
// highest. With 2, 1 and 1 pixels at levels 10, 20 and 30, First is 2 and Total 4, so they map to
// 0, 128 and 255. Levels below 10 come out negative and are clamped to 0.
std::array<int, 256> Equalized(const std::array<int, 256>& Counts, int Total)
{
  std::array<int, 256> Table{};
  int Below = 0;
  // Dereferenced without a check, so at least one count must be above zero; Equalize sees to that
  // by returning early for a null image.
  const int First = *std::find_if(Counts.begin(), Counts.end(), [](int Count) { return Count > 0; });
  for (int Level = 0; Level < 256; ++Level) {
    Below += Counts[Level];
    // When all pixels share one level the divisor would be zero, so the levels stay as they are.
    Table[Level] =
        Total == First ? Level : Clamped(static_cast<int>(std::lround(255.0 * (Below - First) / (Total - First))));
  }
  return Table;
}

// A box blur of Radius, running sums along rows then columns.
QImage Blurred(const QImage& Image, int Radius)
{
  // Expects an image already in a 32-bit format, as Sharpen passes it. Each pixel's window is
  // summed afresh, so the time grows with Radius.
  const int Width = Image.width();
  const int Height = Image.height();
  // Holds the row pass for the whole image, because the column pass needs averages from rows above
  // and below that must not be blurred twice.
  std::vector<std::array<int, 3>> Rows(static_cast<size_t>(Width) * Height);
  const auto At = [Width](int x, int y) { return static_cast<size_t>(y) * Width + x; };
  for (int y = 0; y < Height; ++y) {
    const auto* Line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    for (int x = 0; x < Width; ++x) {
      std::array<int, 3> Sum{};
      const int From = std::max(0, x - Radius);
      const int To = std::min(Width - 1, x + Radius);
      for (int i = From; i <= To; ++i) {
        Sum[0] += qRed(Line[i]);
        Sum[1] += qGreen(Line[i]);
        Sum[2] += qBlue(Line[i]);
      }
      // The window is cut off at the border and divided by its real size: at x = 0 with Radius 2
      // it covers 3 pixels. Dividing by 5 there would darken the edges.
      const int Count = To - From + 1;
      Rows[At(x, y)] = {Sum[0] / Count, Sum[1] / Count, Sum[2] / Count};
    }
  }
  QImage Result = Image.copy();
  for (int y = 0; y < Height; ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(y));
    const int From = std::max(0, y - Radius);
    const int To = std::min(Height - 1, y + Radius);
    for (int x = 0; x < Width; ++x) {
      std::array<int, 3> Sum{};
      for (int j = From; j <= To; ++j)
        for (int c = 0; c < 3; ++c)
          Sum[c] += Rows[At(x, j)][c];
      const int Count = To - From + 1;
      Line[x] = qRgba(Sum[0] / Count, Sum[1] / Count, Sum[2] / Count, qAlpha(Line[x]));
    }
  }
  return Result;
}

bool IsQuarterTurn(double Degrees)
{
  // An exact comparison: 0, -90 and 270 qualify, 89.99 does not.
  return std::fmod(std::fabs(Degrees), 90.0) == 0;
}

} // namespace

QImage Editable(const QImage& Image)
{
  return Image.convertToFormat(QImage::Format_ARGB32);
}

QImage ToGray(const QImage& Image)
{
  return EachPixel(Image, [](QRgb Pixel) {
    const int Gray = qGray(Pixel);
    return qRgb(Gray, Gray, Gray);
  });
}

QImage Negative(const QImage& Image)
{
  return EachPixel(Image, [](QRgb Pixel) { return qRgb(255 - qRed(Pixel), 255 - qGreen(Pixel), 255 - qBlue(Pixel)); });
}

QImage RemoveRedEye(const QImage& Image, const QPainterPath& Area)
{
  QImage Result = Editable(Image);
  // An empty Area means the whole image; otherwise the bounds only narrow the loop and each pixel
  // is still tested.
  const QRect Bounds = Area.isEmpty() ? Result.rect() : Area.boundingRect().toAlignedRect() & Result.rect();
  for (int y = Bounds.top(); y <= Bounds.bottom(); ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(y));
    for (int x = Bounds.left(); x <= Bounds.right(); ++x) {
      // The half-pixel offset tests the centre of the pixel rather than its corner.
      if (!Area.isEmpty() && !Area.contains(QPointF(x + 0.5, y + 0.5)))
        continue;
      const int Red = qRed(Line[x]);
      const int Others = std::max(qGreen(Line[x]), qBlue(Line[x]));
      // Red must exceed one and a half times the stronger of the others, written in whole numbers.
      // For (200, 80, 60), 400 > 240 holds and red drops to (80 + 60) / 2 = 70.
      if (Red > 60 && Red * 2 > Others * 3)
        Line[x] = qRgba((qGreen(Line[x]) + qBlue(Line[x])) / 2, qGreen(Line[x]), qBlue(Line[x]), qAlpha(Line[x]));
    }
  }
  return Result;
}

QImage Contrast(const QImage& Image, int Amount)
{
  std::array<int, 256> Table{};
  // The factor runs from 0 to 2 around the middle level 128: at -100 every level becomes 128, at
  // 100 level 160 becomes 192 and level 192 reaches 256, clamped to 255.
  const double Factor = (100.0 + std::clamp(Amount, -100, 100)) / 100.0;
  for (int Level = 0; Level < 256; ++Level)
    Table[Level] = Clamped(static_cast<int>(std::lround((Level - 128) * Factor + 128)));
  return ThroughTables(Image, Table, Table, Table);
}

QImage Intensity(const QImage& Image, int Red, int Green, int Blue)
{
  return EachPixel(Image, [=](QRgb Pixel) {
    // Without the clamp qRgb would keep only the low byte, and 250 + 10 would wrap to 4.
    return qRgb(Clamped(qRed(Pixel) + Red), Clamped(qGreen(Pixel) + Green), Clamped(qBlue(Pixel) + Blue));
  });
}

QImage HueSaturationValue(const QImage& Image, int HueDegrees, int SaturationPercent, int ValuePercent)
{
  return EachPixel(Image, [=](QRgb Pixel) {
    const QColor Colour = QColor::fromRgb(Pixel).toHsv();
    return QColor::fromHsv(TurnedHue(Colour.hsvHue(), HueDegrees),
                           MovedByPercent(Colour.hsvSaturation(), SaturationPercent),
                           MovedByPercent(Colour.value(), ValuePercent))
        .rgb();
  });
}

QImage HueSaturationLightness(const QImage& Image, int HueDegrees, int SaturationPercent, int LightnessPercent)
{
  return EachPixel(Image, [=](QRgb Pixel) {
    const QColor Colour = QColor::fromRgb(Pixel).toHsl();
    return QColor::fromHsl(TurnedHue(Colour.hslHue(), HueDegrees),
                           MovedByPercent(Colour.hslSaturation(), SaturationPercent),
                           MovedByPercent(Colour.lightness(), LightnessPercent))
        .rgb();
  });
}

QImage GammaCorrection(const QImage& Image, double Gamma, TChannels Channels)
{
  std::array<int, 256> Table{};
  // Levels 0 and 255 stay fixed. A Gamma above 1 brightens, as level 64 at Gamma 2 becomes 128;
  // the floor of 0.01 keeps the division from meeting zero or a negative value.
  for (int Level = 0; Level < 256; ++Level)
    Table[Level] = Clamped(static_cast<int>(std::lround(255.0 * std::pow(Level / 255.0, 1.0 / std::max(Gamma, 0.01)))));
  const std::array<int, 256> Same = Identity();
  return ThroughTables(Image, Channels.Red ? Table : Same, Channels.Green ? Table : Same, Channels.Blue ? Table : Same);
}

// Pushes each channel away from its blurred surroundings. Width is the strength in tenths: at 5, a
// level of 120 among an average of 100 becomes 120 + 0.5 * 20 = 130. Zero or less changes nothing.
QImage Sharpen(const QImage& Image, int Width, int WindowSize)
{
  const QImage Source = Editable(Image);
  // Half the window is the radius, so a WindowSize of 5 blurs over 5 pixels; the smallest radius
  // is 1.
  const QImage Blur = Blurred(Source, std::max(1, WindowSize / 2));
  const double Amount = std::max(Width, 0) / 10.0;
  QImage Result = Source.copy();
  for (int y = 0; y < Result.height(); ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(y));
    const auto* Soft = reinterpret_cast<const QRgb*>(Blur.constScanLine(y));
    for (int x = 0; x < Result.width(); ++x) {
      const auto Sharper = [Amount](int Level, int Around) {
        return Clamped(static_cast<int>(std::lround(Level + Amount * (Level - Around))));
      };
      Line[x] = qRgba(Sharper(qRed(Line[x]), qRed(Soft[x])), Sharper(qGreen(Line[x]), qGreen(Soft[x])),
                      Sharper(qBlue(Line[x]), qBlue(Soft[x])), qAlpha(Line[x]));
    }
  }
  return Result;
}

THistogram HistogramOf(const QImage& Image)
{
  // Alpha plays no part, so transparent pixels are counted by the colour they hold.
  THistogram Counts;
  const QImage Source = Editable(Image);
  for (int y = 0; y < Source.height(); ++y) {
    const auto* Line = reinterpret_cast<const QRgb*>(Source.constScanLine(y));
    for (int x = 0; x < Source.width(); ++x) {
      ++Counts.Red[qRed(Line[x])];
      ++Counts.Green[qGreen(Line[x])];
      ++Counts.Blue[qBlue(Line[x])];
      ++Counts.Gray[qGray(Line[x])];
    }
  }
  return Counts;
}

QImage Equalize(const QImage& Image)
{
  if (Image.isNull())
    return Image;
  const THistogram Counts = HistogramOf(Image);
  const int Total = Image.width() * Image.height();
  // Each channel is spread by its own counts, so the balance between the colours can shift.
  return ThroughTables(Image, Equalized(Counts.Red, Total), Equalized(Counts.Green, Total),
                       Equalized(Counts.Blue, Total));
}

QSize RotatedSize(const QSize& Size, double DegreesAnticlockwise)
{
  // The angle is negated because Qt turns clockwise for positive values. The aligned rectangle
  // rounds outwards: 100 by 100 turned by 45 degrees gives 142 by 142.
  return QTransform().rotate(-DegreesAnticlockwise).mapRect(QRectF(QPointF(0, 0), QSizeF(Size))).toAlignedRect().size();
}

QImage Rotate(const QImage& Image, double DegreesAnticlockwise, bool Antialiased)
{
  const QImage Source = Editable(Image);
  const QTransform Turn = QTransform().rotate(-DegreesAnticlockwise);
  // Quarter turns only move pixels, so they skip the painter and its resampling and leave no
  // corners to fill.
  if (IsQuarterTurn(DegreesAnticlockwise))
    return Source.transformed(Turn);
  // Adds the shift that brings the turned image back to the origin, since a bare rotation moves
  // part of it to negative coordinates.
  const QTransform Placed = QImage::trueMatrix(Turn, Source.width(), Source.height());
  QImage Result(RotatedSize(Source.size(), DegreesAnticlockwise), QImage::Format_ARGB32);
  Result.fill(Qt::white);
  QPainter Painter(&Result);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, Antialiased);
  Painter.setRenderHint(QPainter::Antialiasing, Antialiased);
  QPainterPath Covered;
  Covered.addPolygon(Placed.map(QPolygonF(QRectF(Source.rect()))));
  // Set before the painter's transform, because Covered is already in the result's coordinates and
  // would otherwise be turned twice.
  Painter.setClipPath(Covered);
  // Copies the source pixels with their alpha instead of blending them over the white fill.
  Painter.setCompositionMode(QPainter::CompositionMode_Source);
  Painter.setTransform(Placed);
  Painter.drawImage(0, 0, Source);
  return Result;
}

QImage Resample(const QImage& Image, const QSize& Size)
{
  return Editable(Image).scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Cropped(const QImage& Image, const QPainterPath& Area)
{
  const QRect Bounds = Area.boundingRect().toAlignedRect() & Image.rect();
  // An area that misses the image gives back the whole image, not an empty one.
  if (Bounds.isEmpty())
    return Editable(Image);
  QImage Result(Bounds.size(), QImage::Format_ARGB32);
  Result.fill(Qt::white);
  QPainter Painter(&Result);
  Painter.setCompositionMode(QPainter::CompositionMode_Source);
  // The path moves with the crop so that it lies over the same pixels as before; what is inside
  // the bounds but outside the path stays white.
  Painter.setClipPath(Area.translated(-Bounds.topLeft()));
  Painter.drawImage(QPoint(0, 0), Editable(Image), Bounds);
  return Result;
}

QImage Pasted(const QImage& Image, const QImage& Other, const QPainterPath& Area)
{
  QImage Result = Editable(Image);
  if (Other.isNull() || Area.isEmpty())
    return Result;
  QPainter Painter(&Result);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  Painter.setClipPath(Area);
  // Other is stretched to the bounding rectangle regardless of its proportions, and its
  // transparent parts let Image show through.
  Painter.drawImage(Area.boundingRect(), Other);
  return Result;
}

// A flood fill from Seed over left, right, upper and lower neighbours, with an explicit stack
// instead of recursion. A Seed outside the image gives an empty path.
QPainterPath SimilarArea(const QImage& Image, const QPoint& Seed, int Tolerance)
{
  QPainterPath Found;
  if (!Image.rect().contains(Seed))
    return Found;
  const QImage Source = Editable(Image);
  const QRgb Start = Source.pixel(Seed);
  // The differences of the three channels are added up and measured against the seed, not the
  // neighbour, so a gradient cannot drift away from it. With Tolerance 30 a seed of (100, 100,
  // 100) accepts (110, 110, 110) but not (111, 110, 110).
  const auto Similar = [&](QRgb Pixel) {
    return std::abs(qRed(Pixel) - qRed(Start)) + std::abs(qGreen(Pixel) - qGreen(Start)) +
               std::abs(qBlue(Pixel) - qBlue(Start)) <=
           Tolerance;
  };
  std::vector<bool> Seen(static_cast<size_t>(Source.width()) * Source.height());
  const auto Index = [&](QPoint At) { return static_cast<size_t>(At.y()) * Source.width() + At.x(); };
  std::vector<QPoint> Pending{Seed};
  Seen[Index(Seed)] = true;
  QRegion Region;
  while (!Pending.empty()) {
    // Several pixels of one run may be waiting at once; the later ones find the same run again,
    // which the union with Region absorbs.
    const QPoint At = Pending.back();
    Pending.pop_back();
    // One run along the row at a time keeps the region small.
    int Left = At.x();
    while (Left > 0 && Similar(Source.pixel(Left - 1, At.y())))
      --Left;
    int Right = At.x();
    while (Right + 1 < Source.width() && Similar(Source.pixel(Right + 1, At.y())))
      ++Right;
    Region += QRect(Left, At.y(), Right - Left + 1, 1);
    for (int x = Left; x <= Right; ++x) {
      Seen[Index(QPoint(x, At.y()))] = true;
      for (const int y : {At.y() - 1, At.y() + 1}) {
        const QPoint Next(x, y);
        if (y < 0 || y >= Source.height() || Seen[Index(Next)] || !Similar(Source.pixel(Next)))
          continue;
        // Marked when pushed, not when popped, so no pixel enters the stack twice.
        Seen[Index(Next)] = true;
        Pending.push_back(Next);
      }
    }
  }
  Found.addRegion(Region);
  // Merges the rectangles of the region into outlines, so that the selection has no inner borders.
  return Found.simplified();
}

} // namespace ImageOperations
