#include "platform/PdfFontOutlines.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TTable {
  QByteArray Tag;
  QByteArray Data;
};

quint16 U16(const QByteArray& Data, qsizetype At)
{
  return At + 2 <= Data.size() ? qFromBigEndian<quint16>(Data.constData() + At) : 0;
}

quint32 U32(const QByteArray& Data, qsizetype At)
{
  return At + 4 <= Data.size() ? qFromBigEndian<quint32>(Data.constData() + At) : 0;
}

void Put16(QByteArray& Data, qsizetype At, quint16 Value)
{
  qToBigEndian(Value, Data.data() + At);
}

void Append16(QByteArray& Data, qint32 Value)
{
  char Bytes[2];
  qToBigEndian(static_cast<quint16>(Value), Bytes);
  Data.append(Bytes, 2);
}

void Append32(QByteArray& Data, quint32 Value)
{
  char Bytes[4];
  qToBigEndian(Value, Bytes);
  Data.append(Bytes, 4);
}

std::vector<TTable> ReadTables(const QByteArray& Font)
{
  std::vector<TTable> Tables;
  const int Count = U16(Font, 4);
  for (int n = 0; n < Count; ++n) {
    const qsizetype Entry = 12 + 16 * qsizetype(n);
    const quint32 Offset = U32(Font, Entry + 8);
    const quint32 Length = U32(Font, Entry + 12);
    if (Entry + 16 > Font.size() || qsizetype(Offset) + qsizetype(Length) > Font.size())
      return {};
    Tables.push_back({Font.mid(Entry, 4), Font.mid(Offset, Length)});
  }
  return Tables;
}

QByteArray* Find(std::vector<TTable>& Tables, const char* Tag)
{
  const auto Found = std::find_if(Tables.begin(), Tables.end(), [&](const TTable& T) { return T.Tag == Tag; });
  return Found == Tables.end() ? nullptr : &Found->Data;
}

// The PostScript name in a font's naming table.
QString PostScriptNameOf(const QByteArray& Names)
{
  const int Count = U16(Names, 2);
  const int Strings = U16(Names, 4);
  for (int n = 0; n < Count; ++n) {
    const qsizetype Record = 6 + 12 * qsizetype(n);
    if (U16(Names, Record + 6) != 6)
      continue;
    const QByteArray Text = Names.mid(Strings + U16(Names, Record + 10), U16(Names, Record + 8));
    if (U16(Names, Record) == 1)
      return QString::fromLatin1(Text);
    QString Wide;
    for (qsizetype At = 0; At + 1 < Text.size(); At += 2)
      Wide += QChar(U16(Text, At));
    return Wide;
  }
  return {};
}

std::optional<QFont> InstalledFont(const QString& PostScriptName)
{
  for (const QString& Family : QFontDatabase::families())
    for (const QString& Style : QFontDatabase::styles(Family)) {
      QFont Font = QFontDatabase::font(Family, Style, 16);
      Font.setStyleStrategy(QFont::NoAntialias);
      if (PostScriptNameOf(QRawFont::fromFont(Font).fontTable("name")) == PostScriptName)
        return Font;
    }
  return std::nullopt;
}

// Text drawn in a font of bitmaps as a path of its pixels, each row's runs of
// ink a rectangle, in pixels from the start of its baseline.
QPainterPath PixelsOf(const QFont& Font, const QString& Text)
{
  const QFontMetrics Metrics(Font);
  const QRect Ink = Metrics.boundingRect(Text);
  const int Left = std::min(0, Ink.left());
  const int Top = std::min(-Metrics.ascent(), Ink.top());
  const int Bottom = std::max(Metrics.descent(), Ink.bottom() + 1);
  QImage Image(std::max(Metrics.horizontalAdvance(Text), Ink.right() + 1) - Left, Bottom - Top,
               QImage::Format_Grayscale8);
  Image.fill(Qt::white);
  {
    QPainter Painter(&Image);
    Painter.setFont(Font);
    Painter.setPen(Qt::black);
    Painter.drawText(-Left, -Top, Text);
  }
  QPainterPath Path;
  for (int Y = 0; Y < Image.height(); ++Y) {
    const uchar* Row = Image.constScanLine(Y);
    for (int X = 0; X < Image.width();) {
      if (Row[X] >= 128) {
        ++X;
        continue;
      }
      const int Start = X;
      while (X < Image.width() && Row[X] < 128)
        ++X;
      Path.addRect(Start + Left, Y + Top, X - Start, 1);
    }
  }
  return Path;
}

struct TGlyph {
  QByteArray Data;
  int Points = 0;
  int Contours = 0;
  QRect Box;
};

// A simple glyph of straight contours, every point on the curve, in font units.
TGlyph GlyphOf(const QPainterPath& Path, double Scale)
{
  TGlyph Glyph;
  std::vector<std::vector<QPoint>> Contours;
  for (const QPolygonF& Polygon : Path.toSubpathPolygons()) {
    std::vector<QPoint> Points;
    for (const QPointF& Point : Polygon)
      Points.emplace_back(static_cast<int>(std::lround(Point.x() * Scale)),
                          static_cast<int>(std::lround(-Point.y() * Scale)));
    if (Points.size() > 1 && Points.front() == Points.back())
      Points.pop_back();
    if (Points.size() >= 3) {
      for (const QPoint& Point : Points)
        Glyph.Box = Glyph.Box.isNull() ? QRect(Point, QSize(1, 1)) : Glyph.Box.united(QRect(Point, QSize(1, 1)));
      Contours.push_back(std::move(Points));
    }
  }
  if (Contours.empty())
    return Glyph;
  Glyph.Contours = static_cast<int>(Contours.size());
  Append16(Glyph.Data, Glyph.Contours);
  Append16(Glyph.Data, Glyph.Box.left());
  Append16(Glyph.Data, Glyph.Box.top());
  Append16(Glyph.Data, Glyph.Box.right());
  Append16(Glyph.Data, Glyph.Box.bottom());
  for (const auto& Contour : Contours) {
    Glyph.Points += static_cast<int>(Contour.size());
    Append16(Glyph.Data, Glyph.Points - 1);
  }
  Append16(Glyph.Data, 0); // no instructions
  Glyph.Data.append(QByteArray(Glyph.Points, '\x01'));
  for (const bool Across : {true, false}) {
    int Before = 0;
    for (const auto& Contour : Contours)
      for (const QPoint& Point : Contour) {
        const int Value = Across ? Point.x() : Point.y();
        Append16(Glyph.Data, Value - Before);
        Before = Value;
      }
  }
  while (Glyph.Data.size() % 4 != 0)
    Glyph.Data.append('\0');
  return Glyph;
}

quint32 CheckSum(const QByteArray& Data)
{
  QByteArray Padded = Data;
  while (Padded.size() % 4 != 0)
    Padded.append('\0');
  quint32 Sum = 0;
  for (qsizetype At = 0; At < Padded.size(); At += 4)
    Sum += U32(Padded, At);
  return Sum;
}

QByteArray Assembled(const std::vector<TTable>& Tables, quint32 Version)
{
  QByteArray Font;
  Append32(Font, Version);
  const int Count = static_cast<int>(Tables.size());
  int Power = 1;
  int Log = 0;
  while (Power * 2 <= Count) {
    Power *= 2;
    ++Log;
  }
  Append16(Font, Count);
  Append16(Font, Power * 16);
  Append16(Font, Log);
  Append16(Font, Count * 16 - Power * 16);
  quint32 Offset = 12 + 16 * static_cast<quint32>(Count);
  for (const TTable& Table : Tables) {
    Font += Table.Tag;
    Append32(Font, CheckSum(Table.Data));
    Append32(Font, Offset);
    Append32(Font, static_cast<quint32>(Table.Data.size()));
    Offset += (static_cast<quint32>(Table.Data.size()) + 3) & ~3U;
  }
  for (const TTable& Table : Tables) {
    Font += Table.Data;
    while (Font.size() % 4 != 0)
      Font.append('\0');
  }
  return Font;
}

} // namespace

std::optional<QByteArray> OutlinedFont(const QByteArray& Embedded, const QString& PostScriptName,
                                       const std::map<int, QString>& Characters)
{
  std::vector<TTable> Tables = ReadTables(Embedded);
  QByteArray* Glyphs = Find(Tables, "glyf");
  QByteArray* Locations = Find(Tables, "loca");
  QByteArray* Head = Find(Tables, "head");
  QByteArray* Maximums = Find(Tables, "maxp");
  const QByteArray* HorizontalHead = Find(Tables, "hhea");
  const QByteArray* Metrics = Find(Tables, "hmtx");
  if (!Glyphs || !Glyphs->isEmpty() || !Locations || !Head || Head->size() < 54 || !Maximums || Maximums->size() < 6 ||
      !HorizontalHead || !Metrics)
    return std::nullopt;
  const std::optional<QFont> Installed = InstalledFont(PostScriptName);
  if (!Installed)
    return std::nullopt;
  const QFontMetricsF Sizes(*Installed);
  const int GlyphCount = U16(*Maximums, 4);
  const int MetricCount = std::max(1, int(U16(*HorizontalHead, 34)));

  QByteArray NewGlyphs;
  QByteArray NewLocations;
  QRect Box;
  int MostPoints = 0;
  int MostContours = 0;
  for (int Code = 0; Code < GlyphCount; ++Code) {
    Append32(NewLocations, static_cast<quint32>(NewGlyphs.size()));
    const auto Character = Characters.find(Code);
    if (Code == 0 || Character == Characters.end())
      continue;
    const double Advance = Sizes.horizontalAdvance(Character->second);
    const int Units = U16(*Metrics, 4 * qsizetype(std::min(Code, MetricCount - 1)));
    if (Advance <= 0)
      continue;
    const TGlyph Glyph = GlyphOf(PixelsOf(*Installed, Character->second), Units / Advance);
    NewGlyphs += Glyph.Data;
    MostPoints = std::max(MostPoints, Glyph.Points);
    MostContours = std::max(MostContours, Glyph.Contours);
    if (!Glyph.Box.isNull())
      Box = Box.isNull() ? Glyph.Box : Box.united(Glyph.Box);
  }
  Append32(NewLocations, static_cast<quint32>(NewGlyphs.size()));
  if (NewGlyphs.isEmpty())
    return std::nullopt;
  *Glyphs = NewGlyphs;
  *Locations = NewLocations;
  Put16(*Head, 36, static_cast<quint16>(Box.left()));
  Put16(*Head, 38, static_cast<quint16>(Box.top()));
  Put16(*Head, 40, static_cast<quint16>(Box.right()));
  Put16(*Head, 42, static_cast<quint16>(Box.bottom()));
  Put16(*Head, 50, 1); // long locations
  if (Maximums->size() >= 10) {
    Put16(*Maximums, 6, static_cast<quint16>(MostPoints));
    Put16(*Maximums, 8, static_cast<quint16>(MostContours));
  }
  return Assembled(Tables, U32(Embedded, 0));
}
