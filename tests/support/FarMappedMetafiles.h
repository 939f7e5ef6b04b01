#pragma once

// Small metafiles whose shapes reach far past the picture, each written as a
// Windows and as an enhanced metafile. Most come with a second file whose
// coordinates stop just outside the picture and which draws the same pixels,
// so that what the far one draws can be compared pixel for pixel.

#include "support/EmfFiles.h"
#include "support/MetafilePixels.h"
#include "support/PictureFiles.h"
#include "support/WmfFiles.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace FarMappedMetafiles {

using MetafilePixels::TPixel;

inline const quint32 PenColour = WmfFiles::ColorRef(0, 0, 255);
inline const quint32 BrushColour = WmfFiles::ColorRef(0, 160, 0);
// The picture is ten logical units square; the pixels below are those of a
// picture of 100 pixels.
inline constexpr int PictureUnits = 10;
inline constexpr int PixelsOfProbes = 100;
// Where a shape stops just outside the picture.
inline constexpr int Before = -1;
inline constexpr int After = 11;

// One shape with its pen and brush, in logical units.
struct TDrawing {
  enum TKind { dkPolyPolygon, dkPolyline, dkEllipse, dkRoundRect, dkArc, dkPie, dkRectangle, dkRegion, dkBitmap };
  TKind Kind = dkPolyPolygon;
  // A Windows pen style (0 solid, 1 dashed, 2 dotted, 5 none) and width.
  int PenStyle = 0;
  int PenWidth = 0;
  quint32 Pen = PenColour;
  // A Windows brush style (0 solid, 1 none, 2 hatched), colour and hatch.
  int BrushStyle = 0;
  quint32 Brush = BrushColour;
  int Hatch = 0;
  // The polygons of a poly-polygon; the one polyline; a box (two corners) and
  // for arcs and pies the points their radials pass through.
  QList<QList<QPoint>> Points;
  // At least this many bytes of the shape's record, repeated.
  int RepeatedBytes = 0;
};

struct TCase {
  QString Name;
  QByteArray Far;
  // Draws the same pixels with its coordinates inside; empty where no file
  // can (curves, repeated records).
  QByteArray Inside;
  // Pixels the far file must draw.
  QList<TPixel> Pixels;
};

namespace Detail {

// The drawing's shape added to either kind of builder.
template <typename TBuilder> void AddShape(TBuilder& b, const TDrawing& d)
{
  const QList<QPoint> First = d.Points.value(0);
  const QPoint a = First.value(0);
  const QPoint c = First.value(1);
  switch (d.Kind) {
  case TDrawing::dkPolyPolygon:
    b.PolyPolygon(d.Points);
    break;
  case TDrawing::dkPolyline:
    b.Polyline(First);
    break;
  case TDrawing::dkEllipse:
    b.Ellipse(a.x(), a.y(), c.x(), c.y());
    break;
  case TDrawing::dkRectangle:
    b.Rectangle(a.x(), a.y(), c.x(), c.y());
    break;
  case TDrawing::dkRoundRect:
    b.RoundRect(QRect(a, c - QPoint(1, 1)), 4);
    break;
  case TDrawing::dkArc:
  case TDrawing::dkPie:
    b.ArcOrPie(QRect(a, c - QPoint(1, 1)), First.value(2), First.value(3), d.Kind == TDrawing::dkPie);
    break;
  case TDrawing::dkRegion:
    b.FillRegion(QRect(a, c - QPoint(1, 1)));
    break;
  case TDrawing::dkBitmap:
    b.StretchDib(QRect(a, c - QPoint(1, 1)), PictureFiles::Quadrants(2, 2));
    break;
  }
}

inline QByteArray Wmf(const TDrawing& d, int Repeats, int PicturePixels)
{
  WmfFiles::TWmfBuilder b;
  b.SetWindowExt(PictureUnits, PictureUnits)
      .CreatePen(d.PenStyle, d.PenWidth, d.Pen)
      .CreateBrush(d.BrushStyle, d.Brush, d.Hatch)
      .Select(0)
      .Select(1);
  for (int i = 0; i < Repeats; ++i)
    AddShape(b, d);
  return b.Placeable(QRect(0, 0, PicturePixels, PicturePixels), 96);
}

inline QByteArray Emf(const TDrawing& d, int Repeats, int PicturePixels)
{
  EmfFiles::TEmfBuilder b;
  b.SetMapMode(8)
      .SetWindowExt(PictureUnits, PictureUnits)
      .SetViewportExt(PicturePixels, PicturePixels)
      .CreatePen(1, d.PenStyle, d.PenWidth, d.Pen)
      .CreateBrush(2, d.BrushStyle, d.Brush, d.Hatch)
      .Select(1)
      .Select(2);
  for (int i = 0; i < Repeats; ++i)
    AddShape(b, d);
  const int Frame = PicturePixels * EmfFiles::FrameOf100Pixels / 100;
  return b.File(QRect(0, 0, Frame, Frame), 16, QSize(960, 960), QSize(254, 254));
}

// The file, its shape's record repeated to at least RepeatedBytes.
template <typename TWriter> QByteArray Written(const TDrawing& d, TWriter Write)
{
  const QByteArray Once = Write(d, 1);
  if (d.RepeatedBytes <= 0)
    return Once;
  const qsizetype RecordBytes = Write(d, 2).size() - Once.size();
  return Write(d, int(d.RepeatedBytes / RecordBytes) + 1);
}

} // namespace Detail

// The drawings, each far and (where one draws the same) inside, with
// coordinates reaching Far units past the picture. Far less one is a whole
// number of every dash pattern's length, so a dashed line far and inside
// starts its pattern alike where the picture shows it.
struct TDrawingCase {
  const char* Name;
  TDrawing Far;
  std::optional<TDrawing> Inside;
  QList<TPixel> Pixels;
};

inline QList<TDrawingCase> Drawings(int Far)
{
  using MetafilePixels::Rgb;
  const QRgb Pen = Rgb(PenColour);
  const QRgb Brush = Rgb(BrushColour);
  const QRgb Clear = MetafilePixels::Clear;
  const int b = Before;
  const int a = After;
  const int f = -Far;
  const int F = Far;
  const auto Line = [](int Style, int Width, QList<QPoint> Points) {
    TDrawing d;
    d.Kind = TDrawing::dkPolyline;
    d.PenStyle = Style;
    d.PenWidth = Width;
    d.Points = {Points};
    return d;
  };
  const auto Shape = [](TDrawing::TKind Kind, QList<QPoint> Points, int BrushStyle = 0, int Hatch = 0) {
    TDrawing d;
    d.Kind = Kind;
    d.Points = {Points};
    d.BrushStyle = BrushStyle;
    d.Hatch = Hatch;
    return d;
  };
  TDrawing PolyPolygon = Shape(TDrawing::dkPolyPolygon, {});
  PolyPolygon.Points = {{{f, 2}, {F, 2}, {F, 4}, {f, 4}}, {{f, f}, {F, F}, {f, F}}};
  TDrawing PolyPolygonInside = PolyPolygon;
  PolyPolygonInside.Points = {{{b, 2}, {a, 2}, {a, 4}, {b, 4}}, {{b, b}, {a, a}, {b, a}}};
  // A pen as wide as the far coordinates, its edge crossing the picture, and
  // the band of its colour that it leaves there.
  const int Wide = 2 * (Far / 2);
  TDrawing WidePen = Line(0, Wide, {{f, 5 - Wide / 2}, {F, 5 - Wide / 2}});
  TDrawing WideBand = Shape(TDrawing::dkRectangle, {{b, b}, {a, 5}});
  WideBand.PenStyle = 5;
  WideBand.Brush = PenColour;
  TDrawing Repeated = Line(2, 0, {{f, 3}, {7, 3}, {7, F}});
  Repeated.RepeatedBytes = 64 * 1024;
  const QList<QPoint> Corner = {{f, 3}, {7, 3}, {7, F}};
  const QList<QPoint> CornerInside = {{b, 3}, {7, 3}, {7, a}};
  return {
      {"far poly-polygon", PolyPolygon, PolyPolygonInside, {{{50, 30}, Brush}, {{80, 60}, Clear}, {{20, 80}, Brush}}},
      {"far solid hairline", Line(0, 0, {{f, f}, {F, F}}), Line(0, 0, {{b, b}, {a, a}}), {}},
      {"far dotted hairline", Line(2, 0, Corner), Line(2, 0, CornerInside), {{{20, 60}, Clear}}},
      {"far dashed hairline", Line(1, 0, Corner), Line(1, 0, CornerInside), {{{20, 60}, Clear}}},
      {"far dashed pen", Line(1, 1, Corner), Line(1, 1, CornerInside), {{{20, 60}, Clear}}},
      {"far dotted pen", Line(2, 1, Corner), Line(2, 1, CornerInside), {{{20, 60}, Clear}}},
      {"very wide pen", WidePen, WideBand, {{{50, 20}, Pen}, {{50, 80}, Clear}}},
      {"far ellipse around the picture",
       Shape(TDrawing::dkEllipse, {{f, f}, {F, F}}),
       Shape(TDrawing::dkRectangle, {{b, b}, {a, a}}),
       {{{50, 50}, Brush}}},
      {"far ellipse through the picture",
       Shape(TDrawing::dkEllipse, {{f, 5}, {F, F}}),
       std::nullopt,
       {{{50, 30}, Clear}, {{50, 80}, Brush}}},
      {"far round rectangle",
       Shape(TDrawing::dkRoundRect, {{f, 3}, {F, F}}),
       Shape(TDrawing::dkRoundRect, {{b - 1, 3}, {a + 1, a + 1}}),
       {{{50, 10}, Clear}, {{50, 60}, Brush}}},
      {"far arc", Shape(TDrawing::dkArc, {{f, 5}, {F, F}, {F, 5}, {f, 5}}), std::nullopt, {{{50, 80}, Clear}}},
      {"far pie",
       Shape(TDrawing::dkPie, {{5 + f, 5 + f}, {5 + F, 5 + F}, {5, 5 + F}, {5 + F, 5}}),
       std::nullopt,
       {{{80, 80}, Brush}, {{20, 20}, Clear}}},
      {"far region", Shape(TDrawing::dkRegion, {{f, 2}, {F, 4}}), Shape(TDrawing::dkRegion, {{b, 2}, {a, 4}}), {}},
      {"far hatched rectangle",
       Shape(TDrawing::dkRectangle, {{f, f}, {F, F}}, 2, 5),
       Shape(TDrawing::dkRectangle, {{b, b}, {a, a}}, 2, 5),
       {}},
      {"far stretched bitmap",
       Shape(TDrawing::dkBitmap, {{5 + f / 2, 5 + f / 2}, {5 + F / 2, 5 + F / 2}}),
       std::nullopt,
       {{{20, 20}, PictureFiles::QuadRed},
        {{80, 20}, PictureFiles::QuadGreen},
        {{20, 80}, PictureFiles::QuadBlue},
        {{80, 80}, PictureFiles::QuadWhite}}},
      {"64 KB of a far dotted line", Repeated, std::nullopt, {{{20, 60}, Clear}}},
  };
}

// Less one, a whole number of 36 (the lengths of every dash pattern of a
// hairline and of a one-unit pen, in units), and as far as a Windows
// metafile's 16-bit coordinates reach.
inline constexpr int Far = 29989;

// The drawings, far and (where one draws the same) inside, as Windows and
// as enhanced metafiles of a picture PicturePixels square.
inline QList<TCase> Cases(int PicturePixels = PixelsOfProbes)
{
  QList<TCase> Result;
  for (const bool Enhanced : {false, true}) {
    const auto Kind = [&](const TDrawing& d, int Repeats) {
      return Enhanced ? Detail::Emf(d, Repeats, PicturePixels) : Detail::Wmf(d, Repeats, PicturePixels);
    };
    for (const TDrawingCase& Drawing : Drawings(Far)) {
      QList<TPixel> Pixels;
      for (const TPixel& Pixel : Drawing.Pixels)
        Pixels.append({Pixel.At * PicturePixels / PixelsOfProbes, Pixel.Want});
      Result.append({QString::fromLatin1(Drawing.Name) + (Enhanced ? QStringLiteral(".emf") : QStringLiteral(".wmf")),
                     Detail::Written(Drawing.Far, Kind),
                     Drawing.Inside ? Detail::Written(*Drawing.Inside, Kind) : QByteArray(), Pixels});
    }
  }
  return Result;
}

} // namespace FarMappedMetafiles
