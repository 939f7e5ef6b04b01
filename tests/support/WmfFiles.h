#pragma once

// Windows metafiles written record by record by the tests, so that each
// drawing's expected pixels follow from the records it holds.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QtEndian>

#include <cstdint>
#include <initializer_list>

namespace WmfFiles {

inline void PutWord(QByteArray& Bytes, quint16 Value)
{
  char Data[2];
  qToLittleEndian<quint16>(Value, Data);
  Bytes.append(Data, 2);
}

inline void PutDoubleWord(QByteArray& Bytes, quint32 Value)
{
  PutWord(Bytes, quint16(Value & 0xFFFF));
  PutWord(Bytes, quint16(Value >> 16));
}

// A colour as metafiles keep it: 0x00BBGGRR.
inline quint32 ColorRef(int Red, int Green, int Blue)
{
  return quint32(Red) | (quint32(Green) << 8) | (quint32(Blue) << 16);
}

// An 8 by 8 one-bit bitmap kept without a colour table, as monochrome
// patterns are: info header, then its rows, the top four set, the bottom
// four clear.
inline QByteArray TablelessHalfSetPattern()
{
  QByteArray Dib;
  for (const quint32 Value : {40U, 8U, 8U})
    PutDoubleWord(Dib, Value);
  PutWord(Dib, 1); // planes
  PutWord(Dib, 1); // bits a pixel
  for (int i = 0; i < 6; ++i)
    PutDoubleWord(Dib, 0);
  // Bottom row first, each row padded to four bytes.
  for (int Row = 7; Row >= 0; --Row)
    PutDoubleWord(Dib, Row < 4 ? 0xFF : 0x00);
  return Dib;
}

// A 24-bit bottom-up device-independent bitmap of Image, info header first.
inline QByteArray Dib(const QImage& Image)
{
  QByteArray Bytes;
  const int Stride = (Image.width() * 3 + 3) / 4 * 4;
  PutDoubleWord(Bytes, 40);
  PutDoubleWord(Bytes, quint32(Image.width()));
  PutDoubleWord(Bytes, quint32(Image.height()));
  PutWord(Bytes, 1);
  PutWord(Bytes, 24);
  for (int i = 0; i < 6; ++i)
    PutDoubleWord(Bytes, i == 1 ? quint32(Stride * Image.height()) : 0);
  for (int y = Image.height() - 1; y >= 0; --y) {
    QByteArray Row;
    for (int x = 0; x < Image.width(); ++x) {
      const QRgb c = Image.pixel(x, y);
      Row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
    }
    Row.append(QByteArray(Stride - Row.size(), '\0'));
    Bytes.append(Row);
  }
  return Bytes;
}

// Records in the order they are added; the file is made with or without
// the placeable header.
class TWmfBuilder {
public:
  TWmfBuilder& Record(quint16 Function, std::initializer_list<int> Words)
  {
    QByteArray Params;
    for (const int Word : Words)
      PutWord(Params, quint16(Word));
    return Raw(Function, Params);
  }
  // A record whose parameter bytes are given whole (padded to whole words).
  TWmfBuilder& Raw(quint16 Function, QByteArray Params)
  {
    if (Params.size() % 2 != 0)
      Params.append('\0');
    PutDoubleWord(FRecords, quint32(3 + Params.size() / 2));
    PutWord(FRecords, Function);
    FRecords.append(Params);
    return *this;
  }
  // Bytes appended as they are, for damage no well-made record can carry.
  TWmfBuilder& Bytes(const QByteArray& Bytes)
  {
    FRecords.append(Bytes);
    return *this;
  }

  TWmfBuilder& SetWindowOrg(int x, int y) { return Record(0x020B, {y, x}); }
  TWmfBuilder& SetWindowExt(int x, int y) { return Record(0x020C, {y, x}); }
  TWmfBuilder& SetViewportOrg(int x, int y) { return Record(0x020D, {y, x}); }
  TWmfBuilder& SetViewportExt(int x, int y) { return Record(0x020E, {y, x}); }
  TWmfBuilder& SaveDC() { return Record(0x001E, {}); }
  TWmfBuilder& RestoreDC(int Which) { return Record(0x0127, {Which}); }
  TWmfBuilder& CreatePen(int Style, int Width, quint32 Colour)
  {
    return Record(0x02FA, {Style, Width, 0, int(Colour & 0xFFFF), int(Colour >> 16)});
  }
  TWmfBuilder& CreateBrush(int Style, quint32 Colour, int Hatch = 0)
  {
    return Record(0x02FC, {Style, int(Colour & 0xFFFF), int(Colour >> 16), Hatch});
  }
  TWmfBuilder& CreateFont(int Height, int Weight, const QByteArray& Face)
  {
    QByteArray Params;
    for (const int Word : {Height, 0, 0, 0, Weight, 0, 0, 0, 0})
      PutWord(Params, quint16(Word));
    Params.append(Face.left(31)).append(QByteArray(32 - qMin<qsizetype>(Face.size(), 31), '\0'));
    return Raw(0x02FB, Params);
  }
  TWmfBuilder& Select(int Index) { return Record(0x012D, {Index}); }
  TWmfBuilder& Delete(int Index) { return Record(0x01F0, {Index}); }
  TWmfBuilder& SetTextColor(quint32 Colour) { return Record(0x0209, {int(Colour & 0xFFFF), int(Colour >> 16)}); }
  TWmfBuilder& SetBkMode(int Mode) { return Record(0x0102, {Mode}); }
  TWmfBuilder& SetTextAlign(int Align) { return Record(0x012E, {Align}); }
  TWmfBuilder& SetPolyFillMode(int Mode) { return Record(0x0106, {Mode}); }
  TWmfBuilder& MoveTo(int x, int y) { return Record(0x0214, {y, x}); }
  TWmfBuilder& LineTo(int x, int y) { return Record(0x0213, {y, x}); }
  TWmfBuilder& Rectangle(int l, int t, int r, int b) { return Record(0x041B, {b, r, t, l}); }
  TWmfBuilder& Ellipse(int l, int t, int r, int b) { return Record(0x0418, {b, r, t, l}); }
  TWmfBuilder& IntersectClipRect(int l, int t, int r, int b) { return Record(0x0416, {b, r, t, l}); }
  // Box's corners rounded by quarters of ellipses Corner units across.
  TWmfBuilder& RoundRect(const QRect& Box, int Corner)
  {
    return Record(0x061C, {Corner, Corner, Box.bottom() + 1, Box.right() + 1, Box.top(), Box.left()});
  }
  // The arc of the ellipse in Box between the radials through Start and
  // End, or the pie it closes.
  TWmfBuilder& ArcOrPie(const QRect& Box, QPoint Start, QPoint End, bool Pie)
  {
    return Record(Pie ? 0x081A : 0x0817,
                  {End.y(), End.x(), Start.y(), Start.x(), Box.bottom() + 1, Box.right() + 1, Box.top(), Box.left()});
  }
  // A region of the one rectangle made, then painted with the brush.
  TWmfBuilder& FillRegion(const QRect& Rect)
  {
    const int l = Rect.left();
    const int t = Rect.top();
    const int r = Rect.right() + 1;
    const int b = Rect.bottom() + 1;
    return Record(0x06FF, {0, 6, 0, 0, 34, 1, 2, l, t, r, b, 2, t, b, l, r, 2}).Record(0x012B, {2});
  }
  TWmfBuilder& Polygon(const QList<QPoint>& Points) { return Record(0x0324, Points); }
  TWmfBuilder& Polyline(const QList<QPoint>& Points) { return Record(0x0325, Points); }
  TWmfBuilder& PolyPolygon(const QList<QList<QPoint>>& Polygons)
  {
    QByteArray Params;
    PutWord(Params, quint16(Polygons.size()));
    for (const QList<QPoint>& Polygon : Polygons)
      PutWord(Params, quint16(Polygon.size()));
    for (const QList<QPoint>& Polygon : Polygons)
      AppendPoints(Params, Polygon);
    return Raw(0x0538, Params);
  }
  TWmfBuilder& TextOut(int x, int y, const QByteArray& Text)
  {
    QByteArray Params;
    PutWord(Params, quint16(Text.size()));
    Params.append(Text);
    if (Params.size() % 2 != 0)
      Params.append('\0');
    PutWord(Params, quint16(y));
    PutWord(Params, quint16(x));
    return Raw(0x0521, Params);
  }
  TWmfBuilder& StretchDib(const QRect& Dest, const QImage& Image) { return StretchDib(Dest, Image, Image.rect()); }
  // Source counts its rows from the bitmap's bottom, as the record does.
  TWmfBuilder& StretchDib(const QRect& Dest, const QImage& Image, const QRect& Source)
  {
    QByteArray Params;
    PutDoubleWord(Params, 0x00CC0020);
    for (const int Word : {0, Source.height(), Source.width(), Source.top(), Source.left(), Dest.height(), Dest.width(),
                           Dest.top(), Dest.left()})
      PutWord(Params, quint16(Word));
    Params.append(Dib(Image));
    return Raw(0x0F43, Params);
  }

  // The bare metafile: header, records and the end record.
  QByteArray Bare(int ObjectCount = 8) const
  {
    QByteArray Body = FRecords;
    PutDoubleWord(Body, 3);
    PutWord(Body, 0);
    QByteArray File;
    PutWord(File, 1);
    PutWord(File, 9);
    PutWord(File, 0x0300);
    PutDoubleWord(File, quint32((18 + Body.size()) / 2));
    PutWord(File, quint16(ObjectCount));
    PutDoubleWord(File, 0);
    PutWord(File, 0);
    return File + Body;
  }
  // With the placeable header: Frame in logical units, Inch of them per inch.
  QByteArray Placeable(const QRect& Frame, int Inch, int ObjectCount = 8) const
  {
    QByteArray File;
    PutDoubleWord(File, 0x9AC6CDD7);
    PutWord(File, 0);
    for (const int Word : {Frame.left(), Frame.top(), Frame.left() + Frame.width(), Frame.top() + Frame.height(), Inch})
      PutWord(File, quint16(Word));
    PutDoubleWord(File, 0);
    quint16 Check = 0;
    for (int i = 0; i < 10; ++i)
      Check ^= qFromLittleEndian<quint16>(File.constData() + 2 * i);
    PutWord(File, Check);
    return File + Bare(ObjectCount);
  }

private:
  TWmfBuilder& Record(quint16 Function, const QList<QPoint>& Points)
  {
    QByteArray Params;
    PutWord(Params, quint16(Points.size()));
    AppendPoints(Params, Points);
    return Raw(Function, Params);
  }
  static void AppendPoints(QByteArray& Params, const QList<QPoint>& Points)
  {
    for (const QPoint& Point : Points) {
      PutWord(Params, quint16(Point.x()));
      PutWord(Params, quint16(Point.y()));
    }
  }

  QByteArray FRecords;
};

// A blue box as narrow as its number says, so a file that was chosen can be
// told from the others by its picture's width.
inline QByteArray NarrowBlueBox(int WidthPx)
{
  return TWmfBuilder()
      .CreateBrush(0, ColorRef(0, 128, 255))
      .Select(0)
      .Rectangle(0, 0, WidthPx, 30)
      .Placeable(QRect(0, 0, WidthPx, 30), 96);
}

} // namespace WmfFiles
