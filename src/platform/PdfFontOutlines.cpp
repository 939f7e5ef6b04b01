/*
 * Completes embedded TrueType programs with the help of the installed font of the same PostScript
 * name. CharactersPastTheBasicPlane finds the characters of codes that have none: it lets Qt's PDF
 * writer embed likely glyphs of the installed font and compares the resulting outlines byte by
 * byte with the embedded ones. OutlinedFont takes a program whose glyf table is empty, draws its
 * characters as pixels and builds outlines from the runs of ink. Both give up with an empty result
 * when no installed font has the name.
 */
#include "platform/PdfFontOutlines.h"

#include "platform/TrueTypeTables.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QSet>
#include <QtEndian>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The PostScript name in a font's naming table.
QString PostScriptNameOf(const QByteArray& Names)
{
  const int Count = TrueTypeU16(Names, 2);
  const int Strings = TrueTypeU16(Names, 4);
  for (int n = 0; n < Count; ++n) {
    // The naming table has a 6-byte head followed by records of 12 bytes. A record holds its
    // platform at byte 0, the kind of name at 6, the length at 8 and the offset into the strings
    // at 10; kind 6 is the PostScript name.
    const qsizetype Record = 6 + 12 * qsizetype(n);
    if (TrueTypeU16(Names, Record + 6) != 6)
      continue;
    const QByteArray Text = Names.mid(Strings + TrueTypeU16(Names, Record + 10), TrueTypeU16(Names, Record + 8));
    // Names for platform 1 take one byte a character; the others are read as big-endian UTF-16.
    // The first PostScript name found decides.
    if (TrueTypeU16(Names, Record) == 1)
      return QString::fromLatin1(Text);
    QString Wide;
    for (qsizetype At = 0; At + 1 < Text.size(); At += 2)
      Wide += QChar(TrueTypeU16(Text, At));
    return Wide;
  }
  return {};
}

// Goes through the styles of each installed family and reads their naming tables until one
// matches, which can be slow with many fonts. Smoothing is off so that PixelsOf gets pixels that
// are either ink or paper.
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
  // The image covers the advance as well as ink that sticks out of it. With an advance of 8 and
  // ink from -1 to 8, Left is -1 and the width is 9 + 1 = 10. QRect's right and bottom are the
  // last pixels inside, hence the + 1.
  const int Left = std::min(0, Ink.left());
  const int Top = std::min(-Metrics.ascent(), Ink.top());
  const int Bottom = std::max(Metrics.descent(), Ink.bottom() + 1);
  QImage Image(std::max(Metrics.horizontalAdvance(Text), Ink.right() + 1) - Left, Bottom - Top,
               QImage::Format_Grayscale8);
  Image.fill(Qt::white);
  {
    // The block ends the painter before the image's rows are read.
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
      // Dark pixels side by side become one rectangle, moved back to start from the baseline: ink
      // in columns 3 to 5 with Left at -1 gives a rectangle at 2 with a width of 3.
      const int Start = X;
      while (X < Image.width() && Row[X] < 128)
        ++X;
      Path.addRect(Start + Left, Y + Top, X - Start, 1);
    }
  }
  return Path;
}

struct TGlyph {
  // Empty for a glyph without ink, which the font's locations then show as one of no length.
  QByteArray Data;
  int Points = 0;
  int Contours = 0;
  // In font units with y pointing up, so top() is the lowest point and bottom() the highest.
  QRect Box;
};

// A simple glyph of straight contours, every point on the curve, in font units.
TGlyph GlyphOf(const QPainterPath& Path, double Scale)
{
  TGlyph Glyph;
  std::vector<std::vector<QPoint>> Contours;
  for (const QPolygonF& Polygon : Path.toSubpathPolygons()) {
    std::vector<QPoint> Points;
    // Qt's y points down and a TrueType font's up, hence the minus sign.
    for (const QPointF& Point : Polygon)
      Points.emplace_back(static_cast<int>(std::lround(Point.x() * Scale)),
                          static_cast<int>(std::lround(-Point.y() * Scale)));
    // Qt repeats the first point to close a polygon, while a TrueType contour closes by itself.
    if (Points.size() > 1 && Points.front() == Points.back())
      Points.pop_back();
    // Fewer than three points enclose no area. The 1 by 1 rectangles make the box's right and
    // bottom equal the largest coordinates: points at 0 and 500 give left 0 and right 500.
    if (Points.size() >= 3) {
      for (const QPoint& Point : Points)
        Glyph.Box = Glyph.Box.isNull() ? QRect(Point, QSize(1, 1)) : Glyph.Box.united(QRect(Point, QSize(1, 1)));
      Contours.push_back(std::move(Points));
    }
  }
  if (Contours.empty())
    return Glyph;
  Glyph.Contours = static_cast<int>(Contours.size());
  AppendTrueType16(Glyph.Data, Glyph.Contours);
  AppendTrueType16(Glyph.Data, Glyph.Box.left());
  AppendTrueType16(Glyph.Data, Glyph.Box.top());
  AppendTrueType16(Glyph.Data, Glyph.Box.right());
  AppendTrueType16(Glyph.Data, Glyph.Box.bottom());
  // Each contour is given by the number of its last point, counted through the whole glyph: three
  // rectangles of four points give 3, 7 and 11.
  for (const auto& Contour : Contours) {
    Glyph.Points += static_cast<int>(Contour.size());
    AppendTrueType16(Glyph.Data, Glyph.Points - 1);
  }
  AppendTrueType16(Glyph.Data, 0); // no instructions
  // Flag 1 marks a point on the curve. With no other flag set, each coordinate is a 16-bit
  // difference, as the loop below writes it.
  Glyph.Data.append(QByteArray(Glyph.Points, '\x01'));
  // All x values come first, then all y values, each as the difference from the point before, even
  // across contours: x of 0, 100, 100, 0 is written as 0, 100, 0, -100. Before starts at zero
  // again for y.
  for (const bool Across : {true, false}) {
    int Before = 0;
    for (const auto& Contour : Contours)
      for (const QPoint& Point : Contour) {
        const int Value = Across ? Point.x() : Point.y();
        AppendTrueType16(Glyph.Data, Value - Before);
        Before = Value;
      }
  }
  // Padding to four bytes keeps the start of the next glyph aligned.
  while (Glyph.Data.size() % 4 != 0)
    Glyph.Data.append('\0');
  return Glyph;
}

// Each glyph of a TrueType program as Qt's writer gives it: its outline and
// its advance, which together tell it from any other glyph of its font.
std::vector<QByteArray> GlyphsOf(const QByteArray& Program)
{
  std::vector<TTrueTypeTable> Tables = ReadTrueTypeTables(Program);
  const QByteArray* Glyphs = FindTrueTypeTable(Tables, "glyf");
  const QByteArray* Locations = FindTrueTypeTable(Tables, "loca");
  const QByteArray* Head = FindTrueTypeTable(Tables, "head");
  const QByteArray* Maximums = FindTrueTypeTable(Tables, "maxp");
  const QByteArray* HorizontalHead = FindTrueTypeTable(Tables, "hhea");
  const QByteArray* Metrics = FindTrueTypeTable(Tables, "hmtx");
  if (!Glyphs || !Locations || !Head || !Maximums || !HorizontalHead || !Metrics)
    return {};
  // Byte 50 of head tells the form of the locations: 32-bit offsets, or 16-bit ones that hold half
  // the offset and are doubled here.
  const bool LongLocations = TrueTypeU16(*Head, 50) != 0;
  // hhea gives the number of full entries in hmtx; glyphs past them share the last advance. At
  // least 1 is assumed so that the index never turns negative.
  const int MetricCount = std::max(1, int(TrueTypeU16(*HorizontalHead, 34)));
  std::vector<QByteArray> Shapes;
  for (int Code = 0; Code < TrueTypeU16(*Maximums, 4); ++Code) {
    const qsizetype Start =
        LongLocations ? TrueTypeU32(*Locations, 4 * qsizetype(Code)) : 2 * TrueTypeU16(*Locations, 2 * Code);
    const qsizetype End =
        LongLocations ? TrueTypeU32(*Locations, 4 * qsizetype(Code + 1)) : 2 * TrueTypeU16(*Locations, 2 * Code + 2);
    QByteArray Shape = End > Start ? Glyphs->mid(Start, End - Start) : QByteArray();
    // The advance forms the last two bytes of a shape, where CharactersPastTheBasicPlane reads it
    // back. A glyph without an outline stays empty, but is still added so that a shape's index
    // remains its code.
    if (!Shape.isEmpty())
      Shape += Metrics->mid(4 * qsizetype(std::min(Code, MetricCount - 1)), 2);
    Shapes.push_back(Shape);
  }
  return Shapes;
}

// The program Qt's writer embeds for Glyphs of Font drawn in that order: the
// glyph of each code from 1 on is the glyph drawn in that place.
QByteArray ProgramOfGlyphs(const QRawFont& Font, const QList<quint32>& Glyphs)
{
  QBuffer Written;
  Written.open(QIODevice::WriteOnly);
  {
    // The painter and then the writer end with this block, which completes the PDF before it is
    // read below.
    QPdfWriter Writer(&Written);
    QPainter Painter(&Writer);
    QGlyphRun Run;
    Run.setRawFont(Font);
    Run.setGlyphIndexes(Glyphs);
    // All glyphs are drawn on the same spot, since only the font the writer embeds for them is of
    // interest.
    Run.setPositions(QList<QPointF>(Glyphs.size(), QPointF(0, Font.ascent())));
    Painter.drawGlyphRun(QPointF(0, 0), Run);
  }
  QPDF Pdf;
  Pdf.setSuppressWarnings(true);
  // qpdf reads straight from the buffer's memory, so Written must outlive Pdf.
  Pdf.processMemoryFile("glyphs", Written.data().constData(), static_cast<size_t>(Written.size()));
  for (QPDFObjectHandle Object : Pdf.getAllObjects()) {
    if (!Object.isDictionary() || !Object.getKey("/Type").isNameAndEquals("/FontDescriptor"))
      continue;
    QPDFObjectHandle Program = Object.getKey("/FontFile2");
    if (!Program.isStream())
      continue;
    const std::shared_ptr<Buffer> Data = Program.getStreamData();
    return QByteArray(reinterpret_cast<const char*>(Data->getBuffer()), static_cast<qsizetype>(Data->getSize()));
  }
  return {};
}

// The characters past U+FFFF a font has, a glyph each, for those glyphs whose
// advance is one of Advances (in the units of Qt's embedded programs).
std::vector<std::pair<quint32, char32_t>> CandidatesPastTheBasicPlane(QRawFont Font, const QSet<int>& Advances)
{
  constexpr int EmbeddedUnits = 2048;
  // At a pixel size equal to the units per em, an advance in pixels is also one in font units.
  // Font is passed by value, so the caller's size does not change.
  Font.setPixelSize(EmbeddedUnits);
  std::vector<std::pair<quint32, char32_t>> Found;
  QSet<quint32> Seen;
  for (char32_t Character = 0x10000; Character <= 0x10FFFF; ++Character) {
    if (QChar::category(Character) == QChar::Other_NotAssigned || !Font.supportsCharacter(uint(Character)))
      continue;
    // A character counts only if it gives exactly one glyph other than 0, the glyph for missing
    // characters. A glyph that several characters share is kept for the lowest of them.
    const QList<quint32> Glyph = Font.glyphIndexesForString(QString::fromUcs4(&Character, 1));
    if (Glyph.size() != 1 || Glyph[0] == 0 || Seen.contains(Glyph[0]))
      continue;
    Seen.insert(Glyph[0]);
    const QList<QPointF> Advance = Font.advancesForGlyphIndexes(Glyph, QRawFont::UseDesignMetrics);
    const int Units = static_cast<int>(std::lround(Advance.value(0).x()));
    // One unit either way allows for rounding: an advance of 1229 passes if 1228, 1229 or 1230 is
    // sought. Sorting by advance first keeps down the number of glyphs that have to be drawn.
    if (Advances.contains(Units) || Advances.contains(Units - 1) || Advances.contains(Units + 1))
      Found.emplace_back(Glyph[0], Character);
  }
  return Found;
}

} // namespace

std::map<int, QString> CharactersPastTheBasicPlane(const QByteArray& Embedded, const QString& PostScriptName,
                                                   const std::map<int, QString>& Known)
{
  const std::vector<QByteArray> Shapes = GlyphsOf(Embedded);
  QHash<QByteArray, QList<int>> Unnamed;
  QSet<int> Advances;
  // Code 0 is the glyph for missing characters and is never named. Codes without an outline or
  // with a known character are passed over too.
  for (int Code = 1; Code < int(Shapes.size()); ++Code)
    if (!Shapes[Code].isEmpty() && Known.find(Code) == Known.end()) {
      Unnamed[Shapes[Code]] << Code;
      Advances.insert(TrueTypeU16(Shapes[Code], Shapes[Code].size() - 2));
    }
  // With nothing to name, the slow search through the installed fonts is spared.
  if (Unnamed.isEmpty())
    return {};
  const std::optional<QFont> Installed = InstalledFont(PostScriptName);
  if (!Installed)
    return {};
  const QRawFont Font = QRawFont::fromFont(*Installed);
  const std::vector<std::pair<quint32, char32_t>> Candidates = CandidatesPastTheBasicPlane(Font, Advances);
  // Drawn a few hundred at a time: the writer's work for a font grows with
  // the square of its glyphs.
  constexpr size_t PerDrawing = 512;
  // Glyphs alike in every point and advance cannot be told apart: each such
  // code is named by the first character found to look so.
  std::map<int, QString> Named;
  for (size_t First = 0; First < Candidates.size() && !Unnamed.isEmpty(); First += PerDrawing) {
    const size_t End = std::min(Candidates.size(), First + PerDrawing);
    QList<quint32> Glyphs;
    for (size_t n = First; n < End; ++n)
      Glyphs << Candidates[n].first;
    const std::vector<QByteArray> Drawn = GlyphsOf(ProgramOfGlyphs(Font, Glyphs));
    // Code 0 takes the first place in Drawn, so candidate First + k is found at k + 1: with First
    // at 512, candidate 512 is Drawn[1]. The second bound covers a program with fewer glyphs than
    // were drawn. take() removes a shape once named, so a later candidate cannot rename its codes.
    for (size_t n = First; n < End && n - First + 1 < Drawn.size(); ++n)
      for (const int Code : Unnamed.take(Drawn[n - First + 1]))
        Named[Code] = QString::fromUcs4(&Candidates[n].second, 1);
  }
  return Named;
}

std::optional<QByteArray> OutlinedFont(const QByteArray& Embedded, const QString& PostScriptName,
                                       const std::map<int, QString>& Characters)
{
  // The pointers below lead into Tables, so changes made through them reach the program put
  // together at the end. No table may be added or removed in between.
  std::vector<TTrueTypeTable> Tables = ReadTrueTypeTables(Embedded);
  QByteArray* Glyphs = FindTrueTypeTable(Tables, "glyf");
  QByteArray* Locations = FindTrueTypeTable(Tables, "loca");
  QByteArray* Head = FindTrueTypeTable(Tables, "head");
  QByteArray* Maximums = FindTrueTypeTable(Tables, "maxp");
  const QByteArray* HorizontalHead = FindTrueTypeTable(Tables, "hhea");
  const QByteArray* Metrics = FindTrueTypeTable(Tables, "hmtx");
  // A program that already has outlines is turned away. The sizes asked for cover the fields read
  // and written without a check further down.
  if (!Glyphs || !Glyphs->isEmpty() || !Locations || !Head || Head->size() < 54 || !Maximums || Maximums->size() < 6 ||
      !HorizontalHead || !Metrics)
    return std::nullopt;
  const std::optional<QFont> Installed = InstalledFont(PostScriptName);
  if (!Installed)
    return std::nullopt;
  const QFontMetricsF Sizes(*Installed);
  const int GlyphCount = TrueTypeU16(*Maximums, 4);
  const int MetricCount = std::max(1, int(TrueTypeU16(*HorizontalHead, 34)));

  QByteArray NewGlyphs;
  QByteArray NewLocations;
  QRect Box;
  int MostPoints = 0;
  int MostContours = 0;
  for (int Code = 0; Code < GlyphCount; ++Code) {
    // A location is written for each code, including those skipped below: a glyph without an
    // outline starts where the next one starts.
    AppendTrueType32(NewLocations, static_cast<quint32>(NewGlyphs.size()));
    const auto Character = Characters.find(Code);
    if (Code == 0 || Character == Characters.end())
      continue;
    const double Advance = Sizes.horizontalAdvance(Character->second);
    // The embedded advance sets the scale: 1024 units for a character 8 pixels wide make 128 units
    // a pixel. This fits the outline to the spacing the text already has, and hmtx can stay as it
    // is. An advance of zero is skipped, as it would be divided by.
    const int Units = TrueTypeU16(*Metrics, 4 * qsizetype(std::min(Code, MetricCount - 1)));
    if (Advance <= 0)
      continue;
    const TGlyph Glyph = GlyphOf(PixelsOf(*Installed, Character->second), Units / Advance);
    NewGlyphs += Glyph.Data;
    MostPoints = std::max(MostPoints, Glyph.Points);
    MostContours = std::max(MostContours, Glyph.Contours);
    if (!Glyph.Box.isNull())
      Box = Box.isNull() ? Glyph.Box : Box.united(Glyph.Box);
  }
  // One location more than there are glyphs marks the end of the last one.
  AppendTrueType32(NewLocations, static_cast<quint32>(NewGlyphs.size()));
  if (NewGlyphs.isEmpty())
    return std::nullopt;
  *Glyphs = NewGlyphs;
  *Locations = NewLocations;
  // Bytes 36 to 43 of head hold the box around all glyphs: lowest x, lowest y, highest x and
  // highest y.
  PutTrueType16(*Head, 36, static_cast<quint16>(Box.left()));
  PutTrueType16(*Head, 38, static_cast<quint16>(Box.top()));
  PutTrueType16(*Head, 40, static_cast<quint16>(Box.right()));
  PutTrueType16(*Head, 42, static_cast<quint16>(Box.bottom()));
  PutTrueType16(*Head, 50, 1); // long locations
  // The short form of maxp ends after the glyph count and has no room for the largest numbers of
  // points and contours.
  if (Maximums->size() >= 10) {
    PutTrueType16(*Maximums, 6, static_cast<quint16>(MostPoints));
    PutTrueType16(*Maximums, 8, static_cast<quint16>(MostContours));
  }
  // The first four bytes of the embedded program, its version, are carried over.
  return AssembleTrueType(Tables, TrueTypeU32(Embedded, 0));
}
