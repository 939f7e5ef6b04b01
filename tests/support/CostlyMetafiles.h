#pragma once

// Small metafiles whose records cost far more to draw than their bytes
// suggest: strokes that pass over the picture again and again, text whose
// glyphs all land on one spot, clips combined from many overlapping
// rectangles. Each is written to a given size, and each first paints a
// marker that must still show whatever the records after it cost.

#include "support/EmfFiles.h"
#include "support/MetafilePixels.h"
#include "support/WmfFiles.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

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
  };
}

} // namespace CostlyMetafiles
