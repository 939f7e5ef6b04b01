#pragma once

// Small metafiles whose records cost far more to draw than their bytes
// suggest: strokes that pass over the picture again and again, text whose
// glyphs all land on one spot, clips combined from many overlapping
// rectangles. Each is written to a given size, and each first paints a
// marker that must still show whatever the records after it cost.

#include "support/EmfFiles.h"
#include "support/MetafilePixels.h"
#include "support/WmfFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>

#include <cmath>

namespace CostlyMetafiles {

using MetafilePixels::TPixel;

inline const quint32 MarkerColour = WmfFiles::ColorRef(0, 160, 0);
inline const quint32 InkColour = WmfFiles::ColorRef(0, 0, 255);
// The picture is this many logical units square and this many pixels; the
// marker fills the top left tenth of it.
inline constexpr int Units = 100;
inline constexpr int PicturePixels = 1000;
inline constexpr int EmfFrame = PicturePixels * EmfFiles::FrameOf100Pixels / 100;

struct TCase {
  QString Name;
  QByteArray File;
  // Pixels of the picture at its own size that it must show.
  QList<TPixel> Pixels;
};

// The zigzag's points: x alternating between the picture's edges, y walking
// down and up again, so that every segment crosses the whole picture.
inline QList<QPoint> Zigzag(int Count)
{
  QList<QPoint> Points;
  for (int i = 0; i < Count; ++i)
    Points << QPoint(i % 2 == 0 ? 0 : Units, (i * 7) % (2 * Units) < Units ? (i * 7) % Units : Units - (i * 7) % Units);
  return Points;
}

// Rectangles that overlap their neighbours, each a few units from the last.
inline QList<QRect> OverlappingRects(int Count, int Seed)
{
  QList<QRect> Rects;
  for (int i = 0; i < Count; ++i) {
    const int x = (Seed * 13 + i * 17) % (Units - 20);
    const int y = (Seed * 29 + i * 11) % (Units - 20);
    Rects << QRect(x, y, 10 + (i * 7) % 20, 10 + (i * 3) % 20);
  }
  return Rects;
}

namespace Detail {

template <typename TBuilder> TBuilder& Marker(TBuilder& b)
{
  return b.Rectangle(0, 0, Units / 10, Units / 10);
}

inline QList<TPixel> MarkerPixels()
{
  return {{{PicturePixels / 20, PicturePixels / 20}, MetafilePixels::Rgb(MarkerColour)}};
}

inline WmfFiles::TWmfBuilder WmfStart(int PenStyle, int PenWidth)
{
  WmfFiles::TWmfBuilder b;
  b.SetWindowExt(Units, Units)
      .CreatePen(5, 0, 0)
      .CreateBrush(0, MarkerColour)
      .CreatePen(PenStyle, PenWidth, InkColour)
      .CreateBrush(1, 0)
      .Select(0)
      .Select(1);
  Marker(b).Select(2).Select(3);
  return b;
}

inline QByteArray WmfFile(const WmfFiles::TWmfBuilder& b)
{
  return b.Placeable(QRect(0, 0, PicturePixels, PicturePixels), 96);
}

inline EmfFiles::TEmfBuilder EmfStart(int PenStyle, int PenWidth)
{
  EmfFiles::TEmfBuilder b;
  b.SetMapMode(8)
      .SetWindowExt(Units, Units)
      .SetViewportExt(PicturePixels, PicturePixels)
      .CreatePen(1, 5, 0, 0)
      .CreateBrush(2, 0, MarkerColour)
      .Select(1)
      .Select(2);
  Marker(b).CreatePen(3, PenStyle, PenWidth, InkColour).CreateBrush(4, 1, 0).Select(3).Select(4);
  return b;
}

inline QByteArray EmfFile(const EmfFiles::TEmfBuilder& b)
{
  return b.File(QRect(0, 0, EmfFrame, EmfFrame), 16, QSize(960, 960), QSize(254, 254));
}

// Wide text of Count glyphs whose advances are all 0.
inline EmfFiles::TEmfBuilder& StackedText(EmfFiles::TEmfBuilder& b, int x, int y, int Count)
{
  constexpr int Fixed = 76;
  QByteArray Params;
  EmfFiles::PutRect(Params, QRect());
  EmfFiles::PutInt(Params, 1);
  EmfFiles::PutFloat(Params, 1);
  EmfFiles::PutFloat(Params, 1);
  for (const qint64 Value : {qint64(x), qint64(y), qint64(Count), qint64(Fixed), 0x0100LL})
    EmfFiles::PutInt(Params, Value);
  EmfFiles::PutRect(Params, QRect());
  const int TextBytes = (2 * Count + 3) / 4 * 4;
  EmfFiles::PutInt(Params, Fixed + TextBytes);
  for (int i = 0; i < Count; ++i)
    WmfFiles::PutWord(Params, quint16('A' + i % 26));
  Params.append(QByteArray(TextBytes - 2 * Count, '\0'));
  Params.append(QByteArray(4 * Count, '\0'));
  return b.Raw(84, Params);
}

// Repeats Add on a copy of Start until the file holds at least Bytes.
template <typename TBuilder, typename TAdd, typename TFile>
QByteArray Repeated(const TBuilder& Start, int Bytes, TAdd Add, TFile File)
{
  TBuilder b = Start;
  for (int i = 0; File(b).size() < Bytes; ++i)
    Add(b, i);
  return File(b);
}

// One gradient fill of Shapes rectangles, each from the picture's corner
// below the marker to the opposite one, shaded across.
inline EmfFiles::TEmfBuilder& GradientShapes(EmfFiles::TEmfBuilder& b, int Shapes)
{
  QByteArray Params;
  EmfFiles::PutRect(Params, QRect());
  for (const qint64 Value : {2LL, qint64(Shapes), 0LL})
    EmfFiles::PutInt(Params, Value);
  for (const QPoint Corner : {QPoint(Units / 5, Units / 5), QPoint(Units, Units)}) {
    EmfFiles::PutInt(Params, Corner.x());
    EmfFiles::PutInt(Params, Corner.y());
    for (const quint16 Channel : {quint16(0xFF00), quint16(Corner.x() * 600), quint16(0), quint16(0)})
      WmfFiles::PutWord(Params, Channel);
  }
  for (int i = 0; i < Shapes; ++i) {
    EmfFiles::PutInt(Params, 0);
    EmfFiles::PutInt(Params, 1);
  }
  return b.Raw(118, Params);
}

// A bitmap of one pixel.
inline QByteArray PixelDib()
{
  QImage Pixel(1, 1, QImage::Format_RGB32);
  Pixel.fill(QColor(200, 40, 90));
  return WmfFiles::Dib(Pixel);
}

// A device-independent bitmap whose pixels are a PNG file of Side pixels
// square, all of one colour.
inline QByteArray PngDib(int Side)
{
  QImage Plain(Side, Side, QImage::Format_RGB32);
  Plain.fill(QColor(90, 40, 200));
  QByteArray Png;
  QBuffer Buffer(&Png);
  Buffer.open(QIODevice::WriteOnly);
  Plain.save(&Buffer, "PNG", 0);
  QByteArray Dib;
  for (const quint32 Value : {40U, quint32(Side), quint32(Side)})
    WmfFiles::PutDoubleWord(Dib, Value);
  WmfFiles::PutWord(Dib, 1);
  WmfFiles::PutWord(Dib, 0);
  for (const quint32 Value : {5U, quint32(Png.size()), 0U, 0U, 0U, 0U})
    WmfFiles::PutDoubleWord(Dib, Value);
  return Dib + Png;
}

// A monochrome pattern brush of 8 pixels square.
inline EmfFiles::TEmfBuilder& PatternBrush(EmfFiles::TEmfBuilder& b, int Index)
{
  QImage Checks(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      Checks.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(20, 20, 120) : qRgb(240, 240, 200));
  const QByteArray Dib = WmfFiles::Dib(Checks);
  QByteArray Params;
  for (const qint64 Value : {qint64(Index), 0LL, 24LL, 40LL, 64LL, qint64(Dib.size() - 40)})
    EmfFiles::PutInt(Params, Value);
  return b.Raw(94, Params + Dib);
}

// Text in fourteen writing systems, which no one font holds: each font
// made for it has Qt look for the others among the system's fonts.
inline QString ManyScripts()
{
  return QStringLiteral(u"Aa \u0391\u03b2 \u0416\u0436 \u0627\u0628 \u05d0\u05d1 \u0905\u0906 \u0e01\u0e02 "
                        u"\u4e2d\u6587 \uac00\ub098 \u0531\u0561 \u10d0\u10d1 \u1200\u1208 \u0b85\u0b86 "
                        u"\u0985\u0986");
}

// A star of Points points around the picture's middle, below the marker.
inline QList<QPoint> Star(int Points)
{
  QList<QPoint> Result;
  for (int i = 0; i < Points; ++i) {
    const double Angle = i * 2 * 3.14159265358979 / Points;
    const double Radius = i % 2 == 0 ? 40 : 15;
    Result << QPoint(int(Units * 0.6 + Radius * std::cos(Angle)), int(Units * 0.6 + Radius * std::sin(Angle)));
  }
  return Result;
}

} // namespace Detail

// Every kind of costly file, each about Bytes long.
inline QList<TCase> Cases(int Bytes)
{
  using namespace Detail;
  const QList<TPixel> Marked = MarkerPixels();
  // A polyline's points take 4 bytes each in a Windows metafile.
  const int ZigzagPoints = qMax(2, (Bytes - 100) / 4);
  const auto Zigzagged = [&](int Style) {
    WmfFiles::TWmfBuilder b = WmfStart(Style, 1);
    return WmfFile(b.Polyline(Zigzag(ZigzagPoints)));
  };
  const auto EmfZigzagged = [&](int Style) {
    EmfFiles::TEmfBuilder b = EmfStart(Style, 1);
    return EmfFile(b.Poly(87, Zigzag(ZigzagPoints)));
  };
  const auto Text = [&](int Count, bool Repeat) {
    EmfFiles::TEmfBuilder Start = EmfStart(5, 0);
    Start.CreateFont(5, -Units, 400, QStringLiteral("Liberation Sans")).Select(5).SetTextColor(InkColour).SetBkMode(1);
    if (!Repeat)
      return EmfFile(StackedText(Start, Units / 2, Units / 2, qMax(1, (Bytes - 400) / 6)));
    return Repeated(
        Start, Bytes, [&](EmfFiles::TEmfBuilder& b, int) { StackedText(b, Units / 2, Units / 2, Count); }, EmfFile);
  };
  const auto LargeText = [&] {
    EmfFiles::TEmfBuilder Start = EmfStart(5, 0);
    Start.CreateFont(5, -Units / 2, 400, QStringLiteral("Liberation Sans"))
        .Select(5)
        .SetTextColor(InkColour)
        .SetBkMode(1);
    return Repeated(
        Start, Bytes,
        [&](EmfFiles::TEmfBuilder& b, int i) {
          b.TextOut(-(i % 7) * 10, Units / 5 + (i % 5) * 10, QStringLiteral("WMWMWMWM"));
        },
        EmfFile);
  };
  // The region records come in sets of overlapping rectangles combined with
  // the clip; the marker is drawn before them, the ink after.
  const auto Regions = [&](int Mode, int PerRecord) {
    return Repeated(
        EmfStart(5, 0), Bytes,
        [&](EmfFiles::TEmfBuilder& b, int i) { b.SelectClipRegion(OverlappingRects(PerRecord, i), Mode); }, EmfFile);
  };
  const auto EmfExclusions = [&] {
    return Repeated(
        EmfStart(5, 0), Bytes,
        [](EmfFiles::TEmfBuilder& b, int i) {
          const QRect r = OverlappingRects(1, i).first();
          b.ExcludeClipRect(r.left(), r.top(), r.right(), r.bottom());
        },
        EmfFile);
  };
  const auto WmfExclusions = [&] {
    return Repeated(
        WmfStart(5, 0), Bytes,
        [](WmfFiles::TWmfBuilder& b, int i) {
          const QRect r = OverlappingRects(1, i).first();
          b.Record(0x0415, {r.bottom(), r.right(), r.top(), r.left()});
        },
        WmfFile);
  };
  const auto DashedEllipses = [&] {
    return Repeated(
        WmfStart(1, 1), Bytes, [](WmfFiles::TWmfBuilder& b, int) { b.Ellipse(0, 0, Units, Units); }, WmfFile);
  };
  const auto Gradients = [&] {
    EmfFiles::TEmfBuilder b = EmfStart(5, 0);
    return EmfFile(GradientShapes(b, qMax(1, (Bytes - 250) / 8)));
  };
  const auto MixedScriptFonts = [&] {
    const QString Faces[] = {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                             QStringLiteral("DejaVu Sans"), QStringLiteral("No Such Face")};
    return Repeated(
        EmfStart(5, 0), Bytes,
        [&](EmfFiles::TEmfBuilder& b, int i) {
          b.CreateFont(5, -(3 + i % 40), 400 + 300 * (i / 40 % 2), Faces[i / 80 % 4])
              .Select(5)
              .TextOut(Units / 5, Units / 5 + i % 70, ManyScripts());
        },
        EmfFile);
  };
  // A bitmap of one pixel stretched over all but the marker, by Operation.
  const auto Transfers = [&](quint32 Type, QList<quint32> Operations) {
    const QByteArray Dib = PixelDib();
    const QRect Below(Units / 5, Units / 5, Units - Units / 5, Units - Units / 5);
    return Repeated(
        EmfStart(5, 0), Bytes,
        [&](EmfFiles::TEmfBuilder& b, int i) {
          const quint32 Operation = Operations[i % Operations.size()];
          if (Type == 81)
            b.StretchDIBits(Below, QRect(0, 0, 1, 1), Dib, Operation);
          else
            b.Blit(Type, Below, Operation, QRect(0, 0, 1, 1), Dib);
        },
        EmfFile);
  };
  const auto RotatedPattern = [&] {
    EmfFiles::TEmfBuilder Start = EmfStart(5, 0);
    PatternBrush(Start, 6).Select(6).SetWorldTransform(QTransform().rotate(17));
    return Repeated(
        Start, Bytes, [](EmfFiles::TEmfBuilder& b, int) { b.Rectangle(Units / 5, Units / 5, Units, Units); }, EmfFile);
  };
  const auto StarClips = [&] {
    const int Points = qBound(8, (Bytes - 250) / 8 / 2 * 2, 400);
    return Repeated(
        EmfStart(5, 0), Bytes,
        [&](EmfFiles::TEmfBuilder& b, int i) {
          b.BeginPath().Poly(3, Star(Points)).EndPath().SelectClipPath(i % 2 == 0 ? 5 : 1);
          b.Rectangle(Units / 5, Units / 5, Units, Units);
        },
        EmfFile);
  };
  const auto LargeEmbeddedBitmap = [&] {
    // Deflate packs a plain picture about a thousand times.
    const int Side = qBound(16, int(std::sqrt(double(Bytes) * 250)), 4000);
    const QByteArray Dib = PngDib(Side);
    EmfFiles::TEmfBuilder b = EmfStart(5, 0);
    return EmfFile(
        b.StretchDIBits(QRect(Units / 5, Units / 5, Units / 2, Units / 2), QRect(0, 0, Side, Side), Dib, 0x00CC0020));
  };
  return {
      {QStringLiteral("dashed zigzag"), Zigzagged(1), Marked},
      {QStringLiteral("solid zigzag"), Zigzagged(0), Marked},
      {QStringLiteral("enhanced dashed zigzag"), EmfZigzagged(1), Marked},
      {QStringLiteral("stacked text"), Text(0, false), Marked},
      {QStringLiteral("stacked text records"), Text(40, true), Marked},
      {QStringLiteral("large text"), LargeText(), Marked},
      {QStringLiteral("difference regions"), Regions(4, 40), Marked},
      {QStringLiteral("xor regions"), Regions(3, 40), Marked},
      {QStringLiteral("enhanced clip exclusions"), EmfExclusions(), Marked},
      {QStringLiteral("clip exclusions"), WmfExclusions(), Marked},
      {QStringLiteral("dashed ellipses"), DashedEllipses(), Marked},
      {QStringLiteral("gradient shapes"), Gradients(), Marked},
      {QStringLiteral("fonts of many writing systems"), MixedScriptFonts(), Marked},
      {QStringLiteral("inverting transfers"), Transfers(81, {0x00660046, 0x008800C6, 0x00EE0086}), Marked},
      {QStringLiteral("transparent transfers"), Transfers(116, {WmfFiles::ColorRef(255, 255, 255)}), Marked},
      {QStringLiteral("rotated pattern brush"), RotatedPattern(), Marked},
      {QStringLiteral("many-point clips"), StarClips(), Marked},
      {QStringLiteral("large embedded bitmap"), LargeEmbeddedBitmap(), Marked},
  };
}

} // namespace CostlyMetafiles
