#pragma once

// Enhanced metafiles written record by record by the tests, so that each
// drawing's expected pixels follow from the records it holds.

#include "support/WmfFiles.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QtEndian>

#include <cstring>
#include <initializer_list>

namespace EmfFiles {

inline void PutInt(QByteArray& Bytes, qint64 Value)
{
  WmfFiles::PutDoubleWord(Bytes, quint32(Value));
}

inline void PutFloat(QByteArray& Bytes, float Value)
{
  quint32 Bits = 0;
  std::memcpy(&Bits, &Value, sizeof Bits);
  PutInt(Bytes, Bits);
}

inline void PutRect(QByteArray& Bytes, const QRect& Rect)
{
  for (const int Value : {Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height()})
    PutInt(Bytes, Value);
}

// Region data holding Rects, as clip and fill records carry it.
inline QByteArray RegionData(const QList<QRect>& Rects)
{
  QByteArray Bytes;
  for (const qint64 Value : {32LL, 1LL, qint64(Rects.size()), qint64(16 * Rects.size())})
    PutInt(Bytes, Value);
  PutRect(Bytes, QRect(0, 0, 1, 1));
  for (const QRect& Rect : Rects)
    PutRect(Bytes, Rect);
  return Bytes;
}

// A reference device of 96 pixels per inch, so that a frame of 2646
// hundredths of a millimetre is 100 of its pixels and 100 of the screen's.
inline constexpr int FrameOf100Pixels = 2646;

class TEmfBuilder {
public:
  // A record whose parameter bytes (after type and size) are given whole.
  TEmfBuilder& Raw(quint32 Type, QByteArray Params)
  {
    while (Params.size() % 4 != 0)
      Params.append('\0');
    PutInt(FRecords, Type);
    PutInt(FRecords, 8 + Params.size());
    FRecords.append(Params);
    ++FCount;
    return *this;
  }
  TEmfBuilder& Ints(quint32 Type, std::initializer_list<qint64> Values)
  {
    QByteArray Params;
    for (const qint64 Value : Values)
      PutInt(Params, Value);
    return Raw(Type, Params);
  }
  // Bytes appended as they are, for damage no well-made record can carry.
  TEmfBuilder& Bytes(const QByteArray& Bytes)
  {
    FRecords.append(Bytes);
    return *this;
  }

  TEmfBuilder& SetMapMode(int Mode) { return Ints(17, {Mode}); }
  TEmfBuilder& SetWindowExt(int x, int y) { return Ints(9, {x, y}); }
  TEmfBuilder& SetWindowOrg(int x, int y) { return Ints(10, {x, y}); }
  TEmfBuilder& SetViewportExt(int x, int y) { return Ints(11, {x, y}); }
  TEmfBuilder& SetViewportOrg(int x, int y) { return Ints(12, {x, y}); }
  TEmfBuilder& SaveDC() { return Ints(33, {}); }
  TEmfBuilder& RestoreDC(int Which) { return Ints(34, {Which}); }
  TEmfBuilder& SetWorldTransform(const QTransform& t)
  {
    QByteArray Params;
    for (const double Value : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
      PutFloat(Params, float(Value));
    return Raw(35, Params);
  }
  TEmfBuilder& CreatePen(int Index, int Style, int Width, quint32 Colour)
  {
    return Ints(38, {Index, Style, Width, 0, Colour});
  }
  TEmfBuilder& ExtCreatePen(int Index, quint32 Style, int Width, quint32 Colour, QList<int> Dashes = {})
  {
    QByteArray Params;
    for (const qint64 Value : {qint64(Index), 0LL, 0LL, 0LL, 0LL, qint64(Style), qint64(Width), 0LL, qint64(Colour),
                               0LL, qint64(Dashes.size())})
      PutInt(Params, Value);
    for (const int Dash : Dashes)
      PutInt(Params, Dash);
    return Raw(95, Params);
  }
  TEmfBuilder& CreateBrush(int Index, int Style, quint32 Colour, int Hatch = 0)
  {
    return Ints(39, {Index, Style, Colour, Hatch});
  }
  // Escapement in tenths of a degree, anticlockwise.
  TEmfBuilder& CreateFont(int Index, int Height, int Weight, const QString& Face, int Escapement = 0,
                          bool Underline = false)
  {
    QByteArray Params;
    for (const qint64 Value :
         {qint64(Index), qint64(Height), 0LL, qint64(Escapement), 0LL, qint64(Weight), Underline ? 0x100LL : 0LL, 0LL})
      PutInt(Params, Value);
    for (int i = 0; i < 32; ++i)
      WmfFiles::PutWord(Params, i < Face.size() ? Face[i].unicode() : 0);
    return Raw(82, Params);
  }
  TEmfBuilder& Select(quint32 Index) { return Ints(37, {Index}); }
  TEmfBuilder& Delete(quint32 Index) { return Ints(40, {Index}); }
  TEmfBuilder& SetTextColor(quint32 Colour) { return Ints(24, {Colour}); }
  TEmfBuilder& SetBkColor(quint32 Colour) { return Ints(25, {Colour}); }
  // A monochrome pattern brush of Dib, an info header of 40 bytes and its
  // rows without a colour table.
  TEmfBuilder& CreateMonoBrush(int Index, const QByteArray& Dib)
  {
    QByteArray Params;
    for (const qint64 Value : {qint64(Index), 0LL, 32LL, 40LL, 72LL, qint64(Dib.size() - 40)})
      PutInt(Params, Value);
    return Raw(93, Params + Dib);
  }
  TEmfBuilder& SetBkMode(int Mode) { return Ints(18, {Mode}); }
  TEmfBuilder& SetTextAlign(int Align) { return Ints(22, {Align}); }
  TEmfBuilder& SetPolyFillMode(int Mode) { return Ints(19, {Mode}); }
  TEmfBuilder& MoveTo(int x, int y) { return Ints(27, {x, y}); }
  TEmfBuilder& LineTo(int x, int y) { return Ints(54, {x, y}); }
  TEmfBuilder& Rectangle(int l, int t, int r, int b) { return Ints(43, {l, t, r, b}); }
  TEmfBuilder& Ellipse(int l, int t, int r, int b) { return Ints(42, {l, t, r, b}); }
  TEmfBuilder& Pie(const QRect& Box, QPoint Start, QPoint End)
  {
    return Ints(47, {Box.left(), Box.top(), Box.right() + 1, Box.bottom() + 1, Start.x(), Start.y(), End.x(), End.y()});
  }
  TEmfBuilder& IntersectClipRect(int l, int t, int r, int b) { return Ints(30, {l, t, r, b}); }
  // Box's corners rounded by quarters of ellipses Corner units across.
  TEmfBuilder& RoundRect(const QRect& Box, int Corner)
  {
    return Ints(44, {Box.left(), Box.top(), Box.right() + 1, Box.bottom() + 1, Corner, Corner});
  }
  // The arc of the ellipse in Box between the radials through Start and
  // End, or the pie it closes.
  TEmfBuilder& ArcOrPie(const QRect& Box, QPoint Start, QPoint End, bool Pie)
  {
    return Ints(Pie ? 47 : 45,
                {Box.left(), Box.top(), Box.right() + 1, Box.bottom() + 1, Start.x(), Start.y(), End.x(), End.y()});
  }
  // The rectangle filled with the brush made as object 2.
  TEmfBuilder& FillRegion(const QRect& Rect)
  {
    const QByteArray Region = RegionData({Rect});
    QByteArray Params;
    PutRect(Params, QRect());
    PutInt(Params, Region.size());
    PutInt(Params, 2);
    return Raw(71, Params + Region);
  }
  TEmfBuilder& Polyline(const QList<QPoint>& Points) { return Poly(4, Points); }
  TEmfBuilder& PolyPolygon(const QList<QList<QPoint>>& Polygons) { return PolyPoly(8, Polygons); }
  TEmfBuilder& StretchDib(const QRect& Dest, const QImage& Image) { return StretchDIBits(Dest, Image); }
  TEmfBuilder& ExcludeClipRect(int l, int t, int r, int b) { return Ints(29, {l, t, r, b}); }
  TEmfBuilder& SelectClipRegion(const QList<QRect>& Rects, int Mode)
  {
    const QByteArray Region = Rects.isEmpty() ? QByteArray() : RegionData(Rects);
    QByteArray Params;
    PutInt(Params, Region.size());
    PutInt(Params, Mode);
    return Raw(75, Params + Region);
  }
  // The poly records: Type 2 to 6 with 32-bit points, 85 to 89 with 16-bit ones.
  TEmfBuilder& Poly(quint32 Type, const QList<QPoint>& Points)
  {
    const bool Short = Type >= 85;
    QByteArray Params;
    PutRect(Params, QRect());
    PutInt(Params, Points.size());
    AppendPoints(Params, Points, Short);
    return Raw(Type, Params);
  }
  // Type 7 or 8 with 32-bit points, 90 or 91 with 16-bit ones.
  TEmfBuilder& PolyPoly(quint32 Type, const QList<QList<QPoint>>& Polygons)
  {
    const bool Short = Type >= 85;
    QByteArray Params;
    PutRect(Params, QRect());
    qint64 Total = 0;
    for (const QList<QPoint>& Polygon : Polygons)
      Total += Polygon.size();
    PutInt(Params, Polygons.size());
    PutInt(Params, Total);
    for (const QList<QPoint>& Polygon : Polygons)
      PutInt(Params, Polygon.size());
    for (const QList<QPoint>& Polygon : Polygons)
      AppendPoints(Params, Polygon, Short);
    return Raw(Type, Params);
  }
  TEmfBuilder& BeginPath() { return Ints(59, {}); }
  TEmfBuilder& EndPath() { return Ints(60, {}); }
  TEmfBuilder& CloseFigure() { return Ints(61, {}); }
  TEmfBuilder& FillPath() { return Ints(62, {0, 0, 0, 0}); }
  TEmfBuilder& StrokePath() { return Ints(64, {0, 0, 0, 0}); }
  TEmfBuilder& StrokeAndFillPath() { return Ints(63, {0, 0, 0, 0}); }
  TEmfBuilder& SelectClipPath(int Mode) { return Ints(67, {Mode}); }
  // Wide text at a reference point, each character Advance logical units
  // after the one before it (none: the font's own advances).
  TEmfBuilder& TextOut(int x, int y, const QString& Text, int Advance = 0)
  {
    QList<quint16> Units;
    for (const QChar Char : Text)
      Units << Char.unicode();
    return ExtTextOut(x, y, Units, 0x0100, Advance);
  }
  // The same with glyph indexes of the selected font in place of characters.
  TEmfBuilder& GlyphTextOut(int x, int y, const QList<quint32>& Glyphs, int Advance = 0)
  {
    QList<quint16> Units;
    for (const quint32 Glyph : Glyphs)
      Units << quint16(Glyph);
    return ExtTextOut(x, y, Units, 0x0100 | 0x0010, Advance);
  }
  // A text record of 16-bit units with the given options and no box.
  TEmfBuilder& ExtTextOut(int x, int y, const QList<quint16>& Units, quint32 Options, int Advance)
  {
    constexpr int Fixed = 76; // record header and the fixed fields
    const int TextBytes = int(Units.size()) * 2;
    const int Padded = (TextBytes + 3) / 4 * 4;
    QByteArray Params;
    PutRect(Params, QRect());
    PutInt(Params, 1);   // graphics mode
    PutFloat(Params, 1); // scales
    PutFloat(Params, 1);
    PutInt(Params, x);
    PutInt(Params, y);
    PutInt(Params, Units.size());
    PutInt(Params, Fixed);
    PutInt(Params, Options);
    PutRect(Params, QRect());
    PutInt(Params, Advance > 0 ? Fixed + Padded : 0);
    for (const quint16 Unit : Units)
      WmfFiles::PutWord(Params, Unit);
    Params.append(QByteArray(Padded - TextBytes, '\0'));
    if (Advance > 0)
      for (qsizetype i = 0; i < Units.size(); ++i)
        PutInt(Params, Advance);
    return Raw(84, Params);
  }
  // A comment record carrying Data after its size.
  TEmfBuilder& Comment(const QByteArray& Data)
  {
    QByteArray Params;
    PutInt(Params, Data.size());
    return Raw(70, Params + Data);
  }
  // The image stretched onto Dest from bottom-up rows, as programs write it.
  TEmfBuilder& StretchDIBits(const QRect& Dest, const QImage& Image)
  {
    const QByteArray Dib = WmfFiles::Dib(Image);
    constexpr int Fixed = 80;
    QByteArray Params;
    PutRect(Params, QRect());
    for (const qint64 Value : {qint64(Dest.left()), qint64(Dest.top()), 0LL, 0LL, qint64(Image.width()),
                               qint64(Image.height()), qint64(Fixed), 40LL, qint64(Fixed + 40), qint64(Dib.size() - 40),
                               0LL, 0x00CC0020LL, qint64(Dest.width()), qint64(Dest.height())})
      PutInt(Params, Value);
    return Raw(81, Params + Dib);
  }
  // The same with the source's part, its bitmap in whatever kind of DIB
  // (info header first) and the raster operation given.
  TEmfBuilder& StretchDIBits(const QRect& Dest, const QRect& Source, const QByteArray& Dib, quint32 RasterOp)
  {
    constexpr int Fixed = 80;
    QByteArray Params;
    PutRect(Params, QRect());
    for (const qint64 Value :
         {qint64(Dest.left()), qint64(Dest.top()), qint64(Source.left()), qint64(Source.top()), qint64(Source.width()),
          qint64(Source.height()), qint64(Fixed), 40LL, qint64(Fixed + 40), qint64(Dib.size() - 40), 0LL,
          qint64(RasterOp), qint64(Dest.width()), qint64(Dest.height())})
      PutInt(Params, Value);
    return Raw(81, Params + Dib);
  }
  // A block transfer from a bitmap: Type 76 (plain), 77 (stretched), 78
  // (masked, by the monochrome Mask), 114 (alpha blend) or 116 (transparent
  // colour). Operation is the raster operation, the blend function or the
  // transparent colour. The source's extent is the destination's where the
  // record keeps none.
  TEmfBuilder& Blit(quint32 Type, const QRect& Dest, quint32 Operation, const QRect& Source, const QByteArray& Dib,
                    const QByteArray& Mask = {})
  {
    const bool Masked = Type == 78;
    const bool Stretched = Type == 77 || Type == 114 || Type == 116;
    const int Fixed = Masked ? 128 : Stretched ? 108 : 100;
    QByteArray Params;
    PutRect(Params, QRect());
    for (const qint64 Value : {qint64(Dest.left()), qint64(Dest.top()), qint64(Dest.width()), qint64(Dest.height()),
                               qint64(Operation), qint64(Source.left()), qint64(Source.top())})
      PutInt(Params, Value);
    for (const float Value : {1.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F})
      PutFloat(Params, Value);
    for (const qint64 Value : {0LL, 0LL, qint64(Fixed), 40LL, qint64(Fixed + 40), qint64(Dib.size() - 40)})
      PutInt(Params, Value);
    if (Stretched) {
      PutInt(Params, Source.width());
      PutInt(Params, Source.height());
    }
    if (Masked) {
      const qint64 MaskAt = Fixed + Dib.size();
      const qint64 MaskInfo = 48; // info header and two colours
      for (const qint64 Value : {0LL, 0LL, 0LL, MaskAt, MaskInfo, MaskAt + MaskInfo, qint64(Mask.size()) - MaskInfo})
        PutInt(Params, Value);
    }
    return Raw(Type, Params + Dib + Mask);
  }
  // A block transfer with no source, painting Dest with the brush.
  TEmfBuilder& PatBlt(const QRect& Dest)
  {
    QByteArray Params;
    PutRect(Params, QRect());
    for (const qint64 Value :
         {qint64(Dest.left()), qint64(Dest.top()), qint64(Dest.width()), qint64(Dest.height()), 0x00F00021LL, 0LL, 0LL})
      PutInt(Params, Value);
    for (const float Value : {1.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F})
      PutFloat(Params, Value);
    for (int i = 0; i < 6; ++i)
      PutInt(Params, 0);
    return Raw(76, Params);
  }

  // The file: header (Frame in hundredths of a millimetre), records, end.
  QByteArray File(const QRect& Frame = QRect(0, 0, FrameOf100Pixels, FrameOf100Pixels), int Handles = 16,
                  QSize DevicePixels = QSize(960, 960), QSize DeviceMM = QSize(254, 254)) const
  {
    QByteArray End;
    for (const qint64 Value : {14, 20, 0, 16, 20})
      PutInt(End, Value);
    constexpr int HeaderBytes = 88;
    QByteArray Header;
    PutInt(Header, 1);
    PutInt(Header, HeaderBytes);
    PutRect(Header, QRect());
    PutRect(Header, Frame);
    PutInt(Header, 0x464D4520);
    PutInt(Header, 0x10000);
    PutInt(Header, HeaderBytes + FRecords.size() + End.size());
    PutInt(Header, FCount + 2);
    WmfFiles::PutWord(Header, quint16(Handles));
    WmfFiles::PutWord(Header, 0);
    for (int i = 0; i < 3; ++i)
      PutInt(Header, 0);
    PutInt(Header, DevicePixels.width());
    PutInt(Header, DevicePixels.height());
    PutInt(Header, DeviceMM.width());
    PutInt(Header, DeviceMM.height());
    return Header + FRecords + End;
  }

private:
  static void AppendPoints(QByteArray& Params, const QList<QPoint>& Points, bool Short)
  {
    for (const QPoint& Point : Points)
      for (const int Value : {Point.x(), Point.y()})
        Short ? WmfFiles::PutWord(Params, quint16(Value)) : PutInt(Params, Value);
  }

  QByteArray FRecords;
  int FCount = 0;
};

} // namespace EmfFiles
