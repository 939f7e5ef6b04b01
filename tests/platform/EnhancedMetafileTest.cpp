/*
 * Builds enhanced metafiles record by record in memory, decodes them and compares chosen pixels,
 * ink counts or whole images with what the records ask for. Most tests run a table of cases: a
 * builder starts with a known pen and brush, the case adds its records, and the finished file goes
 * through DecodePicture. Other tests patch header bytes, play the picture's vectors at paper size
 * or into a PDF, or feed in damaged files, where what was drawn before the damage must remain. A
 * last test decodes a bitmap directly, without a metafile around it.
 */
#include "platform/PictureLoader.h"
#include "platform/metafile/DeviceIndependentBitmap.h"
#include "platform/metafile/MetafilePlayer.h"
#include "support/EmfFiles.h"
#include "support/MetafilePixels.h"
#include "support/Oracles.h"
#include "support/PeakMemory.h"
#include "support/PictureFiles.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace EmfFiles;
using WmfFiles::ColorRef;
using namespace MetafilePixels;
using PictureFiles::QuadBlue;
using PictureFiles::QuadGreen;
using PictureFiles::QuadRed;
using PictureFiles::QuadWhite;

// Colours in the byte order that records store; expectations pass them through Rgb() before
// comparing them with image pixels.
const quint32 Red = ColorRef(255, 0, 0);
const quint32 Green = ColorRef(0, 160, 0);
const quint32 Blue = ColorRef(0, 0, 255);
// This bit, joined to an index, selects one of the system's stock objects instead of one the file
// created.
constexpr quint32 Stock = 0x80000000;

// A red pen 4 units wide and a green brush, objects 1 and 2, chosen.
TEmfBuilder WithPenAndBrush()
{
  // Cases that need another pen or brush create it as object 3, which leaves these two in place.
  // The pen is centred on an outline, so it covers two units on either side.
  TEmfBuilder Builder;
  Builder.CreatePen(1, 0, 4, Red).CreateBrush(2, 0, Green).Select(1).Select(2);
  return Builder;
}

// Its long side runs where x + y is 100, so (20, 20) lies inside and (80, 80) outside.
const QList<QPoint> Triangle = {{0, 0}, {100, 0}, {0, 100}};
// Both rings run the same way round. At the centre the winding number is 2, which winding fill
// paints, while alternate fill counts two crossings and leaves a hole.
const QList<QList<QPoint>> Ring = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}};

TEST(EnhancedMetafile, ShapesPensAndBrushesDrawWhereTheirRecordsSay)
{
  struct TCase {
    const char* Name;
    std::function<void(TEmfBuilder&)> Draw;
    // Points of the 100 × 100 image with the colour wanted there; Clear stands where nothing may
    // have been painted.
    QList<TPixel> Pixels;
  } const Cases[] = {
      {"rectangle: brush inside, pen on the edge, nothing outside",
       [](TEmfBuilder& b) { b.Rectangle(10, 10, 60, 60); },
       {{{30, 30}, Rgb(Green)}, {{10, 30}, Rgb(Red)}, {{80, 80}, Clear}}},
      {"ellipse: filled centre, empty corner of its box",
       [](TEmfBuilder& b) { b.Ellipse(0, 0, 100, 100); },
       {{{50, 50}, Rgb(Green)}, {{3, 3}, Clear}}},
      {"polygon of 32-bit points",
       [](TEmfBuilder& b) { b.Poly(3, Triangle); },
       {{{20, 20}, Rgb(Green)}, {{80, 80}, Clear}}},
      {"polygon of 16-bit points",
       [](TEmfBuilder& b) { b.Poly(86, Triangle); },
       {{{20, 20}, Rgb(Green)}, {{80, 80}, Clear}}},
      {"poly-polygon leaves its inner ring a hole when filled alternately",
       [](TEmfBuilder& b) { b.PolyPoly(91, Ring); },
       {{{10, 10}, Rgb(Green)}, {{50, 50}, Clear}}},
      {"poly-polygon filled by winding covers its inner ring",
       [](TEmfBuilder& b) { b.SetPolyFillMode(2).PolyPoly(8, Ring); },
       {{{50, 50}, Rgb(Green)}}},
      {"a wide polyline is drawn with the pen and never filled",
       [](TEmfBuilder& b) {
         // Ten units wide, the line covers y from 45 to 55, so (50, 53) is pen. (80, 20) lies in
         // the triangle that would be painted if the open line were closed and filled.
         b.CreatePen(3, 0, 10, Blue).Select(3).Poly(87, {{0, 50}, {100, 50}, {100, 0}});
       },
       {{{50, 50}, Rgb(Blue)}, {{50, 53}, Rgb(Blue)}, {{80, 20}, Clear}}},
      {"line from the current position",
       [](TEmfBuilder& b) { b.CreatePen(3, 0, 6, Blue).Select(3).MoveTo(0, 20).LineTo(100, 20); },
       {{{50, 20}, Rgb(Blue)}, {{50, 40}, Clear}}},
      {"a Bézier bends towards its control points",
       [](TEmfBuilder& b) {
         // Halfway along, the curve is at x = (300 + 100) / 8 = 50 and y = (90 + 30 + 30 + 90) / 8
         // = 30. The straight line between its ends, at y = 90, must stay empty.
         b.CreatePen(3, 0, 6, Blue).Select(3).Poly(85, {{0, 90}, {0, 10}, {100, 10}, {100, 90}});
       },
       {{{50, 30}, Rgb(Blue)}, {{50, 90}, Clear}}},
      {"a geometric pen from the extended record, square-ended and dashed, its gaps in the background colour",
       [](TEmfBuilder& b) {
         // Dashes run from 0 to 20 and from 40 to 60. The point at x = 30 is the middle of the
         // gap, beyond the reach of square ends that add half the pen's width, 5, to a dash.
         b.ExtCreatePen(3, 0x00010000 | 0x0100 | 7, 10, Blue, {20, 20}).Select(3).MoveTo(0, 50).LineTo(100, 50);
       },
       {{{10, 50}, Rgb(Blue)}, {{30, 50}, qRgb(255, 255, 255)}, {{50, 50}, Rgb(Blue)}, {{30, 60}, Clear}}},
      {"stock objects: the null pen and the black brush",
       [](TEmfBuilder& b) { b.Select(Stock | 8).Select(Stock | 4).Rectangle(10, 10, 60, 60); },
       {{{30, 30}, qRgb(0, 0, 0)}, {{10, 30}, qRgb(0, 0, 0)}, {{61, 30}, Clear}}},
      {"a pie is its wedge only",
       [](TEmfBuilder& b) {
         // Going anticlockwise from the right to the top gives the upper right quarter. Taken the
         // other way round, the wedge would cover (30, 70) as well.
         b.Pie(QRect(0, 0, 100, 100), {100, 50}, {50, 0});
       },
       {{{70, 30}, Rgb(Green)}, {{30, 70}, Clear}}},
      {"an anisotropic window of 1000 units maps onto the viewport",
       [](TEmfBuilder& b) {
         // A thousand units map onto a hundred pixels, so 500 to 1000 becomes 50 to 100.
         b.SetMapMode(8).SetWindowExt(1000, 1000).SetViewportExt(100, 100).Rectangle(500, 500, 1000, 1000);
       },
       {{{75, 75}, Rgb(Green)}, {{25, 25}, Clear}}},
      {"an isotropic window keeps its units square",
       [](TEmfBuilder& b) { b.SetMapMode(7).SetWindowExt(100, 50).SetViewportExt(100, 100).Rectangle(0, 0, 100, 50); },
       {{{50, 40}, Rgb(Green)}, {{50, 60}, Clear}}},
      {"hundredths of a millimetre count upwards from the viewport origin",
       [](TEmfBuilder& b) { b.SetMapMode(3).SetViewportOrg(0, 100).Rectangle(0, 0, 1323, 1323); },
       {{{25, 75}, Rgb(Green)}, {{25, 25}, Clear}, {{75, 75}, Clear}}},
      {"a world transform turns and moves the drawing",
       [](TEmfBuilder& b) { b.SetWorldTransform(QTransform(0, 1, -1, 0, 100, 0)).Rectangle(0, 0, 40, 100); },
       {{{50, 20}, Rgb(Green)}, {{50, 80}, Clear}}},
      {"restoring the device context brings back the brush and transform saved",
       [](TEmfBuilder& b) {
         // Green at the centre needs both parts restored: the blue brush would show blue, and the
         // scale of 0.1 would shrink the rectangle to ten pixels.
         b.SaveDC()
             .CreateBrush(3, 0, Blue)
             .Select(3)
             .SetWorldTransform(QTransform::fromScale(0.1, 0.1))
             .RestoreDC(-1)
             .Rectangle(0, 0, 100, 100);
       },
       {{{50, 50}, Rgb(Green)}}},
      {"clip rectangles intersect and exclude, and restoring takes them back",
       [](TEmfBuilder& b) {
         // The clip leaves the square up to 50 without its corner up to 20. The second rectangle
         // lies wholly outside that clip, so it shows only if RestoreDC took the clip back.
         b.SaveDC()
             .IntersectClipRect(0, 0, 50, 50)
             .ExcludeClipRect(0, 0, 20, 20)
             .Rectangle(0, 0, 100, 100)
             .RestoreDC(-1)
             .CreateBrush(3, 0, Blue)
             .Select(3)
             .Rectangle(60, 60, 100, 100);
       },
       {{{35, 35}, Rgb(Green)}, {{10, 10}, Clear}, {{55, 55}, Clear}, {{80, 80}, Rgb(Blue)}}},
      {"a clip region in device pixels, and its reset",
       [](TEmfBuilder& b) {
         // The region keeps two bands, x below 30 and x from 70. Copying an empty region then
         // removes the clip, which lets the lower rectangle reach (50, 75).
         b.SelectClipRegion({QRect(0, 0, 30, 100), QRect(70, 0, 30, 100)}, 5)
             .Rectangle(0, 0, 100, 50)
             .SelectClipRegion({}, 5)
             .Rectangle(0, 50, 100, 100);
       },
       {{{10, 20}, Rgb(Green)}, {{50, 20}, Clear}, {{50, 75}, Rgb(Green)}}},
      {"a path filled with its figures closed",
       [](TEmfBuilder& b) {
         b.BeginPath().MoveTo(0, 0).LineTo(100, 0).LineTo(0, 100).CloseFigure().EndPath().FillPath();
       },
       {{{20, 20}, Rgb(Green)}, {{80, 80}, Clear}}},
      {"a path stroked and filled, lines and shapes together",
       [](TEmfBuilder& b) { b.BeginPath().Rectangle(50, 50, 90, 90).Poly(3, Triangle).EndPath().StrokeAndFillPath(); },
       {{{20, 20}, Rgb(Green)}, {{70, 70}, Rgb(Green)}, {{50, 70}, Rgb(Red)}, {{95, 10}, Clear}}},
      {"a figure a move begins inside a path is not joined to the figure before it",
       [](TEmfBuilder& b) {
         // A line joining the two figures would run from (100, 20) to (80, 80), and its midpoint
         // is (90, 50), the point that must stay clear.
         b.BeginPath().MoveTo(0, 20).LineTo(100, 20).MoveTo(80, 80).LineTo(20, 80).EndPath().StrokePath();
       },
       {{{50, 20}, Rgb(Red)}, {{50, 80}, Rgb(Red)}, {{90, 50}, Clear}}},
      {"a one-bit pattern without colours paints its clear bits in the text colour, its set ones in the "
       "background colour",
       [](TEmfBuilder& b) {
         // The brush takes its two colours from the text and background colours in force. Rows 9
         // and 17, like rows 13 and 21, are eight apart and must agree, which shows the pattern
         // repeating.
         b.CreateMonoBrush(3, WmfFiles::TablelessHalfSetPattern())
             .Select(3)
             .SetTextColor(Blue)
             .SetBkColor(Green)
             .Rectangle(0, 0, 100, 100);
       },
       {{{50, 9}, Rgb(Green)}, {{50, 13}, Rgb(Blue)}, {{50, 17}, Rgb(Green)}, {{50, 21}, Rgb(Blue)}}},
      {"a path as the clip",
       [](TEmfBuilder& b) {
         // The rectangle reaches ten units past the picture, so its red outline cannot show and
         // the corner at (3, 3) is left to the clip alone.
         b.BeginPath().Ellipse(0, 0, 100, 100).EndPath().SelectClipPath(5).Rectangle(-10, -10, 110, 110);
       },
       {{{50, 50}, Rgb(Green)}, {{3, 3}, Clear}}},
      {"a deleted object selected again changes nothing",
       [](TEmfBuilder& b) { b.CreateBrush(3, 0, Blue).Delete(3).Select(3).Rectangle(0, 0, 100, 100); },
       {{{50, 50}, Rgb(Green)}}},
      {"unknown records are skipped",
       [](TEmfBuilder& b) {
         // One record of an unknown type, then a comment that declares no data; the rectangle
         // after them shows that the reader found the next record.
         b.Ints(0x7777, {1, 2, 3}).Ints(70, {0}).Rectangle(0, 0, 100, 100);
       },
       {{{50, 50}, Rgb(Green)}}},
      {"a block transfer without a source paints with the brush",
       [](TEmfBuilder& b) { b.PatBlt(QRect(0, 0, 50, 50)); },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}}},
      {"a bitmap stretched onto its place keeps its quadrants",
       [](TEmfBuilder& b) { b.StretchDIBits(QRect(50, 50, 50, 50), PictureFiles::Quadrants(2, 2)); },
       {{{60, 60}, qRgb(255, 0, 0)},
        {{90, 60}, qRgb(0, 160, 0)},
        {{60, 90}, qRgb(0, 0, 255)},
        {{90, 90}, qRgb(255, 255, 255)},
        {{25, 25}, Clear}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new builder per case keeps the objects, clips and transforms of one case out of the next.
    TEmfBuilder Builder = WithPenAndBrush();
    Case.Draw(Builder);
    const QByteArray Bytes = Builder.File();
    const TPicture Picture = DecodePicture(Bytes);
    EXPECT_EQ(Picture.Format(), TPictureFormat::pfMetafile);
    // The picture keeps the file as it came, so saving it again loses nothing to decoding.
    EXPECT_EQ(Picture.Bytes(), Bytes);
    // The frame sets the size, whatever the drawing covers: shapes that run past it or fill a
    // corner of it give the same 100 × 100.
    EXPECT_EQ(QSize(Picture.Width(), Picture.Height()), QSize(100, 100));
    ExpectPixels(Picture.Image(), Case.Pixels);
  }
}

TEST(EnhancedMetafile, TextIsDrawnInItsFontFromItsAlignmentAndAdvances)
{
  struct TCase {
    const char* Name;
    int Align;
    QPoint At;
    int Advance;
    // The area that has to hold the ink, with a few pixels to spare. For "right" it ends at x =
    // 191, just past the reference point at 190.
    QRect Box;
  } const Cases[] = {
      {"top left", 0, {10, 10}, 0, {8, 8, 90, 36}},
      {"baseline", 24, {10, 60}, 0, {8, 30, 90, 36}},
      {"right", 2, {190, 10}, 0, {100, 8, 92, 36}},
      {"centre", 6, {100, 50}, 0, {50, 48, 100, 36}},
      {"advances spread the letters", 0, {10, 10}, 80, {8, 8, 110, 36}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TEmfBuilder Builder;
    // A negative height asks for characters 30 units high, not for a line height that includes the
    // space above them.
    Builder.CreateFont(1, -30, 700, QStringLiteral("Liberation Sans"))
        .Select(1)
        .SetTextColor(0)
        .SetBkMode(1)
        .SetTextAlign(Case.Align)
        .TextOut(Case.At.x(), Case.At.y(), QStringLiteral("HH"), Case.Advance);
    const TPicture Picture = DecodePicture(Builder.File(QRect(0, 0, 2 * FrameOf100Pixels, FrameOf100Pixels)));
    const auto [Inside, Outside] = DarkPixelsInsideAndOutside(Picture.Image(), Case.Box);
    EXPECT_GT(Inside, 100);
    // A misread alignment moves the letters out of their box, so a single dark pixel outside is an
    // error.
    EXPECT_EQ(Outside, 0);
  }
  // The second letter stands where its advance puts it, not where the font would.
  TEmfBuilder Spread;
  // With the first letter at x = 10 and an advance of 80, the second starts at 90. The columns
  // from 40 to 79 between them must stay empty.
  Spread.CreateFont(1, -30, 700, QStringLiteral("Liberation Sans")).Select(1).SetBkMode(1);
  Spread.TextOut(10, 10, QStringLiteral("HH"), 80);
  const QImage Image = DecodePicture(Spread.File(QRect(0, 0, 2 * FrameOf100Pixels, FrameOf100Pixels))).Image();
  EXPECT_GT(DarkPixelsInsideAndOutside(Image, QRect(90, 8, 30, 36)).first, 50);
  EXPECT_EQ(DarkPixelsInsideAndOutside(Image, QRect(40, 8, 40, 36)).first, 0);
}

// The glyph indexes a writer that shaped Text in Face itself would store.
QList<quint32> GlyphsOf(const QString& Face, const QString& Text)
{
  // Qt answers with another font when Face is not installed, so the indexes then belong to that
  // substitute. The test of a face not found makes use of this.
  QFont Font(Face);
  Font.setPixelSize(30);
  return QRawFont::fromFont(Font).glyphIndexesForString(Text);
}

const QString Sans = QStringLiteral("Liberation Sans");
const QRect TwoByOne(0, 0, 2 * FrameOf100Pixels, FrameOf100Pixels);

// Pixels that differ clearly between two drawings of the same size, so
// that edges smoothed a shade differently do not count.
int DifferentPixels(const QImage& a, const QImage& b)
{
  // The images must be of one size: the loops run over a alone and read b at the same places.
  int Count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      // The channel that differs most decides. Black against a grey of 90 is not counted, while
      // black against white, or opaque against clear, is.
      const int Most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
      Count += Most > 96 ? 1 : 0;
    }
  return Count;
}

// Text stored as glyph indexes draws as the same text stored as characters:
// alignment, advances, escapement, transforms, background, underline, the
// current position and paths all take it the same way.
TEST(EnhancedMetafile, GlyphIndexTextDrawsAsItsCharactersWould)
{
  struct TCase {
    const char* Name;
    std::function<void(TEmfBuilder&)> Setup;
    int Advance = 0;
    // In tenths of a degree: 900 turns the text a quarter round.
    int Escapement = 0;
    bool Underline = false;
    // The case's Setup begins the path; the lambda below ends and fills it once both lines of text
    // are in.
    bool AsPath = false;
  } const Cases[] = {
      {"top left, the font's advances", [](TEmfBuilder&) {}},
      {"baseline", [](TEmfBuilder& b) { b.SetTextAlign(24); }},
      {"right", [](TEmfBuilder& b) { b.SetTextAlign(2); }},
      {"centre", [](TEmfBuilder& b) { b.SetTextAlign(6); }},
      {"the record's advances", [](TEmfBuilder&) {}, 70},
      {"turned by its escapement", [](TEmfBuilder&) {}, 0, 900},
      {"under a world transform", [](TEmfBuilder& b) { b.SetWorldTransform(QTransform(1, 0.3, -0.3, 1, 20, 0)); }},
      {"on an opaque background", [](TEmfBuilder& b) { b.SetBkMode(2).Ints(25, {Green}); }},
      {"underlined", [](TEmfBuilder&) {}, 0, 0, true},
      {"from the current position, which it moves", [](TEmfBuilder& b) { b.SetTextAlign(1).MoveTo(5, 5); }},
      {"as a path, filled", [](TEmfBuilder& b) { b.CreateBrush(2, 0, Blue).Select(2).BeginPath(); }, 0, 0, false, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Builds one drawing twice over, the kind of text record being the sole difference, so
    // whatever differs in the images comes from the handling of glyph indexes.
    const auto Drawn = [&](bool ByGlyph) {
      TEmfBuilder Builder;
      Builder.CreateFont(1, -30, 400, Sans, Case.Escapement, Case.Underline).Select(1).SetBkMode(1);
      Case.Setup(Builder);
      // The second line shows the state the first left behind. Where the text follows the current
      // position, the given point is ignored and the second line goes on where the first ended.
      for (const int y : {40, 70}) {
        if (ByGlyph)
          Builder.GlyphTextOut(100, y, GlyphsOf(Sans, QStringLiteral("HiW")), Case.Advance);
        else
          Builder.TextOut(100, y, QStringLiteral("HiW"), Case.Advance);
      }
      if (Case.AsPath)
        Builder.EndPath().FillPath();
      return DecodePicture(Builder.File(TwoByOne)).Image();
    };
    const QImage Glyphs = Drawn(true);
    // Two blank images would agree as well, so there must be ink before the comparison means
    // something.
    EXPECT_GT(DarkPixelsInsideAndOutside(Glyphs, Glyphs.rect()).first, 100);
    EXPECT_LE(DifferentPixels(Glyphs, Drawn(false)), 20);
  }
}

// "HH" in glyph indexes, its letters 30 pixels high from (10, 10).
QByteArray GlyphHH()
{
  TEmfBuilder Builder;
  Builder.CreateFont(1, -30, 700, Sans).Select(1).SetBkMode(1).GlyphTextOut(10, 10, GlyphsOf(Sans, "HH"));
  return Builder.File(TwoByOne);
}

// Glyph-index text has ink where it stands and nowhere else, at zoom 100
// and from the vectors paper gets, played at four times the size.
TEST(EnhancedMetafile, GlyphIndexTextShowsOnThePageAndOnPaper)
{
  const TPicture Picture = DecodePicture(GlyphHH());
  // The letters start at (10, 10); two pixels to spare on the left and top allow for smoothed
  // edges.
  const QRect Text(8, 8, 50, 36);
  const auto [Inside, Outside] = DarkPixelsInsideAndOutside(Picture.Image(), Text);
  EXPECT_GT(Inside, 100);
  EXPECT_EQ(Outside, 0);
  // Ends the test here, since the vectors are dereferenced next.
  ASSERT_TRUE(Picture.Vector());
  const QImage Paper = OnPaperAtFourTimes(*Picture.Vector());
  const auto [PaperInside, PaperOutside] =
      DarkPixelsInsideAndOutside(Paper, QRect(Text.topLeft() * 4, Text.size() * 4));
  // Four times the size both ways is sixteen times the area, so the least amount of ink grows by
  // the same factor.
  EXPECT_GT(PaperInside, 16 * 100);
  EXPECT_EQ(PaperOutside, 0);
}

// On a 600 dpi PDF page glyph-index text stays vectors: the file holds no
// image, and read back at 96 dpi its ink is where the text stands.
TEST(EnhancedMetafile, GlyphIndexTextInAPdfStaysVectors)
{
  REQUIRE_PROGRAM("pdfimages", "poppler-utils");
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  const TPicture Picture = DecodePicture(GlyphHH());
  ASSERT_TRUE(Picture.Vector());
  QTemporaryDir Folder;
  const QString Pdf = Folder.filePath(QStringLiteral("glyphs.pdf"));
  {
    QPdfWriter Writer(Pdf);
    // Far finer than the 96 dpi of the picture, so text turned into pixels on the way would need
    // an image in the file.
    Writer.setResolution(600);
    // Without margins the picture's origin is the corner of the page, and the box used for the
    // screen holds for the page too.
    Writer.setPageMargins(QMarginsF());
    // A picture plays at the resolution of the device it is played on.
    QPainter Painter(&Writer);
    Painter.drawPicture(0, 0, *Picture.Vector());
  }
  // The block above has closed by now: the painter ended first and then the writer, which
  // completes the PDF before other programs read it.
  QProcess List;
  List.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf});
  ASSERT_TRUE(List.waitForFinished(30000));
  // The listing starts with a heading and a rule, two lines; an image would add a third.
  EXPECT_EQ(QString::fromUtf8(List.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size(), 2);
  QProcess Render;
  // At 96 dpi a pixel of the page is a pixel of the picture. With -singlefile the output is
  // page.png, without a page number in its name.
  Render.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"), Pdf,
                Folder.filePath(QStringLiteral("page"))});
  ASSERT_TRUE(Render.waitForFinished(30000));
  const QImage Page(Folder.filePath(QStringLiteral("page.png")));
  ASSERT_FALSE(Page.isNull());
  const auto [Inside, Outside] = DarkPixelsInsideAndOutside(Page, QRect(8, 8, 50, 36));
  EXPECT_GT(Inside, 100);
  EXPECT_EQ(Outside, 0);
}

// Indexes drawn from a font the writer did not name would be other letters:
// a stand-in installed for the named face draws them, any other font shows
// its missing-glyph box for each.
TEST(EnhancedMetafile, GlyphIndexesOfAFaceNotFoundShowAsBoxes)
{
  const auto Drawn = [](const QString& Face, const QList<quint32>& Glyphs) {
    TEmfBuilder Builder;
    Builder.CreateFont(1, -30, 400, Face).Select(1).SetBkMode(1);
    // No glyphs means the same word as characters, which gives the image to compare with.
    Glyphs.isEmpty() ? Builder.TextOut(10, 10, QStringLiteral("HiW")) : Builder.GlyphTextOut(10, 10, Glyphs);
    return DecodePicture(Builder.File(TwoByOne)).Image();
  };
  const QString StandIn = QStringLiteral("Arial");
  EXPECT_LE(DifferentPixels(Drawn(StandIn, GlyphsOf(StandIn, QStringLiteral("HiW"))), Drawn(StandIn, {})), 20);
  const QString Missing = QStringLiteral("No Such Face Qv9");
  // These indexes come from the font Qt puts in the face's place, so drawing them with it would
  // show real letters and hide the mismatch.
  const QImage Boxes = Drawn(Missing, GlyphsOf(Missing, QStringLiteral("HiW")));
  // Glyph 0 is a font's missing-glyph shape, so three of them are the boxes wanted.
  EXPECT_LE(DifferentPixels(Boxes, Drawn(Missing, {0, 0, 0})), 20);
  // Text stored as characters still draws as letters in a substitute font, so boxes and letters
  // must differ clearly.
  EXPECT_GT(DifferentPixels(Boxes, Drawn(Missing, {})), 100);
  EXPECT_GT(DarkPixelsInsideAndOutside(Boxes, QRect(8, 8, 80, 36)).first, 100);
}

TEST(EnhancedMetafile, TheFrameGivesTheNaturalSizeAt96PixelsPerInch)
{
  // 5080 × 2540 hundredths of a millimetre: two inches by one.
  const TPicture Picture = DecodePicture(WithPenAndBrush().File(QRect(0, 0, 5080, 2540)));
  // A frame of 2540 hundredths of a millimetre is an inch, hence 96 pixels; twice that gives 192.
  EXPECT_EQ(QSize(Picture.Width(), Picture.Height()), QSize(192, 96));
  // A frame left empty: the bounds, in the device's pixels, give the size.
  QByteArray Bounded = WithPenAndBrush().Rectangle(0, 0, 50, 50).File(QRect(0, 0, 0, 0));
  // Right and bottom belong to the bounds, so 0 to 79 is 80 pixels wide and 0 to 39 is 40 high.
  for (const auto& [Offset, Value] : QList<std::pair<int, int>>{{8, 0}, {12, 0}, {16, 79}, {20, 39}})
    qToLittleEndian<qint32>(Value, Bounded.data() + Offset);
  const TPicture FromBounds = DecodePicture(Bounded);
  EXPECT_EQ(QSize(FromBounds.Width(), FromBounds.Height()), QSize(80, 40));
}

// The header's bounds, in the reference device's pixels, inclusive.
QByteArray WithBounds(QByteArray File, const QRect& Bounds)
{
  // The bounds follow the record's type and size, four bytes each, so their four values start at
  // offset 8. File is a copy, and the caller's bytes stay as they were.
  for (const auto& [Offset, Value] :
       QList<std::pair<int, int>>{{8, Bounds.left()}, {12, Bounds.top()}, {16, Bounds.right()}, {20, Bounds.bottom()}})
    qToLittleEndian<qint32>(Value, File.data() + Offset);
  return File;
}

// Headers that other players read are placed, even when what they say of
// the reference device does not fit: by the frame where it can be measured,
// by the bounds where it cannot.
TEST(EnhancedMetafile, AHeaderWithAWrongDeviceStillPlacesThePicture)
{
  TEmfBuilder Builder = WithPenAndBrush();
  Builder.Rectangle(0, 0, 50, 50);
  const QRect Frame(0, 0, FrameOf100Pixels, FrameOf100Pixels);
  // In the last case the frame lies 10000 hundredths, or 100 millimetres, away from bounds that
  // start at 0, so following it would leave the picture empty.
  struct TCase {
    const char* Name;
    QByteArray File;
  } const Cases[] = {
      {"a device of no size is a screen of 96 pixels per inch", Builder.File(Frame, 16, QSize(0, 0), QSize(0, 0))},
      {"a device of no size is measured by the bounds against the frame",
       WithBounds(Builder.File(Frame, 16, QSize(0, 0)), QRect(0, 0, 100, 100))},
      {"a frame stored right to left and bottom to top",
       Builder.File(QRect(QPoint(FrameOf100Pixels, FrameOf100Pixels), QPoint(0, 0)))},
      {"a frame nowhere near the drawing's bounds gives way to them",
       WithBounds(Builder.File(Frame.translated(10000, 10000)), QRect(0, 0, 100, 100))},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TPicture Picture = DecodePicture(Case.File);
    // Whatever the header gets wrong, the result is the same: full size, with the rectangle in the
    // upper left quarter.
    EXPECT_EQ(QSize(Picture.Width(), Picture.Height()), QSize(100, 100));
    ExpectPixels(Picture.Image(), {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}});
  }
}

// The header as later writers keep it, with the reference device's size in
// micrometres after the pixel format's fields.
QByteArray WithMicrometres(QByteArray File, QSize Micrometres)
{
  constexpr int OldHeaderBytes = 88;
  QByteArray Added;
  // Three zeros say that there is no pixel format and then come the two sizes, 20 bytes that
  // lengthen the header from 88 to 108.
  for (const int Value : {0, 0, 0, Micrometres.width(), Micrometres.height()})
    PutInt(Added, Value);
  File.insert(OldHeaderBytes, Added);
  // The header's own size has to grow with it, because the next record is looked for where the
  // header ends. The file's total at offset 48 must match as well.
  qToLittleEndian<qint32>(OldHeaderBytes + Added.size(), File.data() + 4);
  qToLittleEndian<qint32>(qint32(File.size()), File.data() + 48);
  return File;
}

// A size in micrometres that disagrees with the one in millimetres gives way
// to the one the frame and bounds agree with, whether it is wrong in one
// ratio on both axes or not; the picture draws as with a header that is
// right throughout.
TEST(EnhancedMetafile, TheDeviceSizeTheFrameAndBoundsAgreeWithPlacesThePicture)
{
  TEmfBuilder Builder = WithPenAndBrush();
  // The ellipse is 40 wide and 60 high, so a picture stretched along one axis or shifted shows
  // against the reference.
  Builder.Rectangle(0, 0, 100, 100).CreateBrush(3, 0, Blue).Select(3).Ellipse(20, 20, 60, 80);
  const QRect Frame(0, 0, FrameOf100Pixels, FrameOf100Pixels);
  const QRect Bounds(0, 0, 100, 100);
  // The reference has no micrometres at all, just bounds and frame that agree.
  const QImage Right = DecodePicture(WithBounds(Builder.File(Frame), Bounds)).Image();
  struct TCase {
    const char* Name;
    QSize DeviceMM;
    QSize Micrometres;
  } const Cases[] = {
      {"micrometres that agree", {254, 254}, {254000, 254000}},
      {"micrometres 25 times too large on both axes", {254, 254}, {6350000, 6350000}},
      {"micrometres too large, more on one axis", {254, 254}, {6619244, 4390944}},
      {"millimetres wrong and micrometres right", {10, 10}, {254000, 254000}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TPicture Picture = DecodePicture(
        WithMicrometres(WithBounds(Builder.File(Frame, 16, QSize(960, 960), Case.DeviceMM), Bounds), Case.Micrometres));
    // DifferentPixels reads both images at the same places, so a wrong size has to stop the test
    // first.
    ASSERT_EQ(Picture.Image().size(), Right.size());
    EXPECT_LE(DifferentPixels(Picture.Image(), Right), 20);
    // Fixed points as well, so that a reference drawn wrongly in the same way does not pass.
    ExpectPixels(Picture.Image(), {{{90, 10}, Rgb(Green)}, {{40, 50}, Rgb(Blue)}, {{10, 90}, Rgb(Green)}});
  }
}

// Records that programs write and other players draw: none of them may
// leave the picture blank or put it elsewhere.
TEST(EnhancedMetafile, MappingsStatesAndClipsOtherPlayersDrawAreDrawn)
{
  struct TCase {
    const char* Name;
    std::function<void(TEmfBuilder&)> Draw;
    QList<TPixel> Pixels;
    // The number of handles the header declares. One case says 1 although the pen and brush are
    // objects 1 and 2, so the number cannot be taken as a limit.
    int Handles = 16;
  } const Cases[] = {
      {"pens and brushes at indexes past the header's count of handles",
       [](TEmfBuilder& b) { b.Rectangle(10, 10, 60, 60); },
       {{{30, 30}, Rgb(Green)}, {{10, 30}, Rgb(Red)}},
       1},
      {"extents set before the mapping mode",
       [](TEmfBuilder& b) {
         // The extents arrive while the mapping mode still ignores them and must be remembered:
         // once mode 8 is set, 500 to 1000 falls on 50 to 100.
         b.SetWindowExt(1000, 1000).SetViewportExt(100, 100).SetMapMode(8).Rectangle(500, 500, 1000, 1000);
       },
       {{{75, 75}, Rgb(Green)}, {{25, 25}, Clear}}},
      {"a window without a viewport takes logical units as pixels",
       [](TEmfBuilder& b) { b.SetMapMode(8).SetWindowExt(1000, 1000).Rectangle(0, 0, 50, 50); },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}}},
      {"an isotropic window without a viewport, the same",
       [](TEmfBuilder& b) { b.SetMapMode(7).SetWindowExt(200, 100).Rectangle(0, 0, 50, 50); },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}}},
      {"a viewport without a window takes logical units as pixels",
       [](TEmfBuilder& b) { b.SetMapMode(8).SetViewportExt(40, 40).Rectangle(0, 0, 50, 50); },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}}},
      {"restoring two saves back",
       [](TEmfBuilder& b) {
         // Going back two saves passes over the black stock brush and the blue one to the green.
         // Going back one would paint blue.
         b.SaveDC()
             .CreateBrush(3, 0, Blue)
             .Select(3)
             .SaveDC()
             .Select(Stock | 4)
             .RestoreDC(-2)
             .Rectangle(0, 0, 100, 100);
       },
       {{{50, 50}, Rgb(Green)}}},
      {"a singular world transform is refused and the one before it kept",
       [](TEmfBuilder& b) {
         // The second matrix has the determinant 1 × 4 − 2 × 2 = 0 and cannot be inverted. The
         // scale of one half stays, so the rectangle ends at 50.
         b.SetWorldTransform(QTransform::fromScale(0.5, 0.5))
             .SetWorldTransform(QTransform(1, 2, 2, 4, 0, 0))
             .Rectangle(0, 0, 100, 100);
       },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}}},
      {"a world transform of a very small scale is used",
       [](TEmfBuilder& b) {
         // 250000000 × 2e-7 is 50 pixels. The determinant is only 4e-14, so a test for singular
         // matrices that rounds small values to zero would wrongly refuse this one.
         b.SetWorldTransform(QTransform::fromScale(2e-7, 2e-7)).Rectangle(0, 0, 250000000, 250000000);
       },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}}},
      {"copying a region of no rectangles takes the clip away",
       [](TEmfBuilder& b) {
         // Written by hand because the region's header is present and counts no rectangles. If the
         // earlier clip stayed, paint would end at 10 and miss (50, 50).
         QByteArray Params;
         const QByteArray Region = RegionData({});
         PutInt(Params, Region.size());
         PutInt(Params, 5);
         b.IntersectClipRect(0, 0, 10, 10).Raw(75, Params + Region).Rectangle(0, 0, 100, 100);
       },
       {{{50, 50}, Rgb(Green)}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TEmfBuilder Builder = WithPenAndBrush();
    Case.Draw(Builder);
    ExpectPixels(DecodePicture(Builder.File(QRect(0, 0, FrameOf100Pixels, FrameOf100Pixels), Case.Handles)).Image(),
                 Case.Pixels);
  }
}

// A 32-bit top-down bitmap whose fourth bytes are Image's alpha, its
// colours multiplied by it.
QByteArray PremultipliedDib(const QImage& Image)
{
  QByteArray Bytes;
  // A negative height marks rows stored from the top down, so the loop below can write them in the
  // image's own order.
  for (const qint64 Value : {40LL, qint64(Image.width()), -qint64(Image.height())})
    PutInt(Bytes, Value);
  WmfFiles::PutWord(Bytes, 1);
  WmfFiles::PutWord(Bytes, 32);
  // Compression, sizes and colour counts are left zero, which completes the 40 bytes of the
  // header.
  Bytes.append(QByteArray(24, '\0'));
  const QImage Premultiplied = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      // For this format pixel() returns the stored values, already multiplied by alpha. Four bytes
      // a pixel keep the rows aligned without padding.
      const QRgb c = Premultiplied.pixel(x, y);
      Bytes.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(qAlpha(c)));
    }
  return Bytes;
}

// An info header naming a whole JPEG (4) or PNG (5) file that follows it.
QByteArray EmbeddedFileDib(const QImage& Image, quint32 Compression, const char* Format)
{
  const QByteArray File = PictureFiles::Encoded(Image, Format);
  QByteArray Bytes;
  for (const qint64 Value : {40LL, qint64(Image.width()), qint64(Image.height())})
    PutInt(Bytes, Value);
  WmfFiles::PutWord(Bytes, 1);
  // A bit count of 0 leaves the depth to the embedded file, whose length follows in the field for
  // the image's size.
  WmfFiles::PutWord(Bytes, 0);
  for (const qint64 Value : {qint64(Compression), qint64(File.size()), 0LL, 0LL, 0LL, 0LL})
    PutInt(Bytes, Value);
  return Bytes + File;
}

// The parameters of a transfer of Source's part of Dib onto the
// parallelogram of the given corners, through Mask where there is one.
QByteArray ParallelogramTransfer(QPoint UpperLeft, QPoint UpperRight, QPoint LowerLeft, const QRect& Source,
                                 const QByteArray& Dib, const QByteArray& Mask = {})
{
  // Offsets count from the start of the record: 8 bytes of type and size, 16 of bounds, 24 of
  // corners, 16 of source, 24 of transform and 13 values of 4 bytes make 140.
  constexpr qint64 Fixed = 140;
  constexpr qint64 MaskInfo = 48; // info header and two colours
  QByteArray Params;
  PutRect(Params, QRect());
  for (const QPoint& Corner : {UpperLeft, UpperRight, LowerLeft}) {
    PutInt(Params, Corner.x());
    PutInt(Params, Corner.y());
  }
  for (const int Value : {Source.left(), Source.top(), Source.width(), Source.height()})
    PutInt(Params, Value);
  for (const float Value : {1.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F})
    PutFloat(Params, Value);
  // The mask follows the bitmap directly. Dib must have a 40-byte header and no colour table,
  // since its pixels are said to begin 40 bytes in.
  const qint64 MaskAt = Fixed + Dib.size();
  for (const qint64 Value :
       {0LL, 0LL, Fixed, 40LL, Fixed + 40, qint64(Dib.size()) - 40, 0LL, 0LL, 0LL, Mask.isEmpty() ? 0 : MaskAt,
        Mask.isEmpty() ? 0 : MaskInfo, Mask.isEmpty() ? 0 : MaskAt + MaskInfo,
        Mask.isEmpty() ? 0 : qint64(Mask.size()) - MaskInfo})
    PutInt(Params, Value);
  return Params + Dib + Mask;
}

// The embedded PNG file of Dib (after its 40-byte header) made to declare
// Size × Size pixels, its header's checksum written anew.
QByteArray WithPngSize(QByteArray Dib, int Size)
{
  constexpr int Header = 40 + 8 + 8; // info header, signature, chunk length and type
  // Width and height are the first two values of a PNG header, stored with the high byte first.
  for (const int Offset : {Header, Header + 4})
    qToBigEndian<quint32>(quint32(Size), Dib.data() + Offset);
  quint32 Crc = 0xFFFFFFFF;
  // The checksum covers the chunk's type and its 13 bytes of data but not its length, so it starts
  // four bytes ahead of the width. With the old checksum a decoder could refuse the file before it
  // considered the size.
  for (qsizetype i = Header - 4; i < Header + 13; ++i) {
    Crc ^= quint8(Dib[i]);
    for (int Bit = 0; Bit < 8; ++Bit)
      Crc = (Crc >> 1) ^ (0xEDB88320 & (0 - (Crc & 1)));
  }
  qToBigEndian<quint32>(~Crc, Dib.data() + Header + 13);
  return Dib;
}

// A monochrome bottom-up bitmap, its bit 1 where Ones holds.
QByteArray MaskDib(int Width, int Height, const std::function<bool(int, int)>& Ones)
{
  // Rows are padded to four bytes: 100 pixels need (131 / 32) × 4 = 16 bytes, and 2 pixels need 4.
  const int Stride = (Width + 31) / 32 * 4;
  QByteArray Bytes;
  for (const qint64 Value : {40LL, qint64(Width), qint64(Height)})
    PutInt(Bytes, Value);
  WmfFiles::PutWord(Bytes, 1);
  WmfFiles::PutWord(Bytes, 1);
  // The last two values are the colour table, black for 0 and white for 1. They bring the part
  // before the pixels to 48 bytes, the MaskInfo of ParallelogramTransfer.
  for (const qint64 Value : {0LL, qint64(Stride * Height), 0LL, 0LL, 2LL, 0LL, 0LL, 0xFFFFFFLL})
    PutInt(Bytes, Value);
  for (int y = Height - 1; y >= 0; --y) {
    QByteArray Row(Stride, '\0');
    for (int x = 0; x < Width; ++x)
      if (Ones(x, y))
        Row[x / 8] = char(Row[x / 8] | (0x80 >> (x % 8)));
    Bytes.append(Row);
  }
  return Bytes;
}

QImage Solid(QRgb Colour)
{
  QImage Image(2, 2, QImage::Format_RGB32);
  Image.fill(Colour);
  return Image;
}

// Bitmaps drawn as Windows draws them: mirrored by a negative extent of the
// destination or of the mapping, never outside their place however large,
// with their transparent colour, mask or alpha left out.
TEST(EnhancedMetafile, BlockTransfersMirrorMaskAndBlendAsTheirRecordsSay)
{
  // Red and green above, blue and white below: four different corners, so a mirrored or turned
  // bitmap can be told from an upright one.
  const QImage Small = PictureFiles::Quadrants(2, 2);
  const QByteArray SmallDib = WmfFiles::Dib(Small);
  const QImage Large = PictureFiles::Quadrants(100, 100);
  const QByteArray LargeDib = WmfFiles::Dib(Large);
  constexpr quint32 SourceCopy = 0x00CC0020;
  // Copy where the mask is 1, leave the page where it is 0.
  constexpr quint32 CopyThroughMask = 0xAACC0020;
  struct TCase {
    const char* Name;
    std::function<void(TEmfBuilder&)> Draw;
    QList<TPixel> Pixels;
  } const Cases[] = {
      {"a destination of negative extents mirrors the bitmap both ways",
       [&](TEmfBuilder& b) { b.StretchDIBits(QRect(100, 100, -50, -50), Small.rect(), SmallDib, SourceCopy); },
       {{{60, 60}, QuadWhite}, {{90, 60}, QuadBlue}, {{60, 90}, QuadGreen}, {{90, 90}, QuadRed}, {{25, 25}, Clear}}},
      {"a window turned upside down turns the bitmap too",
       [&](TEmfBuilder& b) {
         // This mapping puts y on pixel row 100 − y. The place from 50 to 100 therefore lands on
         // the upper half, with the bitmap's first row at the bottom.
         b.SetMapMode(8).SetWindowOrg(0, 100).SetWindowExt(100, -100).SetViewportExt(100, 100);
         b.StretchDIBits(QRect(50, 50, 50, 50), Small.rect(), SmallDib, SourceCopy);
       },
       {{{60, 10}, QuadBlue}, {{90, 10}, QuadWhite}, {{60, 40}, QuadRed}, {{90, 40}, QuadGreen}, {{25, 75}, Clear}}},
      {"an upside-down destination in an upside-down window stands upright",
       [&](TEmfBuilder& b) {
         // The negative height starts the bitmap at y = 100, which is pixel row 0, and runs down
         // to row 50. The two reversals cancel out.
         b.SetMapMode(8).SetWindowOrg(0, 100).SetWindowExt(100, -100).SetViewportExt(100, 100);
         b.StretchDIBits(QRect(50, 100, 50, -50), Small.rect(), SmallDib, SourceCopy);
       },
       {{{60, 10}, QuadRed}, {{90, 10}, QuadGreen}, {{60, 40}, QuadBlue}, {{90, 40}, QuadWhite}}},
      {"a mirrored destination of two billion units shows the part that falls in the picture",
       [&](TEmfBuilder& b) {
         // The place runs from 1000000000 back to −1000000000, and the quadrants meet at 0. The
         // whole picture lies on the positive side, where mirroring has put the red one.
         b.StretchDIBits(QRect(1000000000, 1000000000, -2000000000, -2000000000), Small.rect(), SmallDib, SourceCopy);
       },
       {{{5, 5}, QuadRed}, {{95, 95}, QuadRed}}},
      {"a source without width draws nothing",
       [&](TEmfBuilder& b) { b.Blit(77, QRect(0, 0, 100, 100), SourceCopy, QRect(0, 0, 0, 2), SmallDib); },
       {{{50, 50}, Clear}}},
      {"a stretched block transfer mirrored by its source's negative width",
       [&](TEmfBuilder& b) { b.Blit(77, QRect(0, 0, 100, 100), SourceCopy, QRect(2, 0, -2, 2), SmallDib); },
       {{{25, 25}, QuadGreen}, {{75, 25}, QuadRed}, {{25, 75}, QuadWhite}}},
      {"a transparent transfer leaves out its transparent colour",
       [&](TEmfBuilder& b) { b.Blit(116, QRect(0, 0, 100, 100), 0xFFFFFF, Small.rect(), SmallDib); },
       {{{25, 25}, QuadRed}, {{25, 75}, QuadBlue}, {{75, 75}, Clear}}},
      {"a masked transfer copies where its mask is set",
       [&](TEmfBuilder& b) {
         // The mask is set in the left half, so red and blue are copied and the right half stays
         // untouched.
         b.Blit(78, QRect(0, 0, 100, 100), CopyThroughMask, Large.rect(), LargeDib,
                MaskDib(100, 100, [](int x, int) { return x < 50; }));
       },
       {{{25, 25}, QuadRed}, {{25, 75}, QuadBlue}, {{75, 25}, Clear}, {{75, 75}, Clear}}},
      {"an alpha blend shows each pixel as much as its alpha says",
       [&](TEmfBuilder& b) {
         QImage Half = Small;
         Half.setPixel(0, 1, qRgba(0, 0, 255, 0));
         Half.setPixel(1, 1, qRgba(255, 255, 255, 0));
         // The top byte 01 says to use the bitmap's own alpha, and FF is full constant opacity.
         // The lower two pixels have alpha 0 and must leave nothing.
         b.Blit(114, QRect(0, 0, 100, 100), 0x01FF0000, Small.rect(), PremultipliedDib(Half));
       },
       {{{25, 25}, QuadRed}, {{75, 25}, QuadGreen}, {{25, 75}, Clear}, {{75, 75}, Clear}}},
      {"an alpha blend of constant opacity mixes with what lies below",
       [&](TEmfBuilder& b) {
         b.Select(Stock | 8).Rectangle(0, 0, 100, 100);
         // The constant opacity is 128 of 255: blue becomes 255 × 128 / 255 = 128, and the green
         // below keeps 160 × 127 / 255, about 80.
         b.Blit(114, QRect(0, 0, 100, 100), 0x00800000, QRect(0, 0, 2, 2), WmfFiles::Dib(Solid(QuadBlue)));
       },
       {{{50, 50}, qRgb(0, 80, 128)}}},
      {"a transfer onto a parallelogram turns the bitmap a quarter round",
       [&](TEmfBuilder& b) {
         // The bitmap's upper left corner goes to the picture's upper right, and its upper right
         // to the lower right, which is a quarter turn clockwise.
         b.Raw(79, ParallelogramTransfer({100, 0}, {100, 100}, {0, 0}, Small.rect(), SmallDib));
       },
       {{{75, 25}, QuadRed}, {{75, 75}, QuadGreen}, {{25, 25}, QuadBlue}, {{25, 75}, QuadWhite}}},
      {"a transfer onto a parallelogram through a mask",
       [&](TEmfBuilder& b) {
         b.Raw(79, ParallelogramTransfer({0, 0}, {100, 0}, {0, 100}, Large.rect(), LargeDib,
                                         MaskDib(100, 100, [](int, int y) { return y < 50; })));
       },
       {{{25, 25}, QuadRed}, {{75, 25}, QuadGreen}, {{25, 75}, Clear}, {{75, 75}, Clear}}},
      {"a bitmap held as a PNG file",
       [&](TEmfBuilder& b) {
         b.StretchDIBits(QRect(0, 0, 100, 100), Small.rect(), EmbeddedFileDib(Small, 5, "PNG"), SourceCopy);
       },
       {{{25, 25}, QuadRed}, {{75, 25}, QuadGreen}, {{25, 75}, QuadBlue}, {{75, 75}, QuadWhite}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TEmfBuilder Builder = WithPenAndBrush();
    Case.Draw(Builder);
    ExpectPixels(DecodePicture(Builder.File()).Image(), Case.Pixels);
  }
}

// A bitmap held as a JPEG file, whose colours come back within the loss of
// its compression.
TEST(EnhancedMetafile, ABitmapHeldAsAJpegFileIsDrawn)
{
  // JPEG compresses blocks of 8 × 8 pixels. At 16 × 16 each quadrant fills one block, so no block
  // holds the edge between two colours.
  const QImage Quadrants = PictureFiles::Quadrants(16, 16);
  TEmfBuilder Builder;
  Builder.StretchDIBits(QRect(0, 0, 100, 100), Quadrants.rect(), EmbeddedFileDib(Quadrants, 4, "JPEG"), 0x00CC0020);
  const QImage Image = DecodePicture(Builder.File()).Image();
  for (const auto& [At, Want] : QList<std::pair<QPoint, QRgb>>{
           {{25, 25}, QuadRed}, {{75, 25}, QuadGreen}, {{25, 75}, QuadBlue}, {{75, 75}, QuadWhite}}) {
    SCOPED_TRACE(testing::Message() << "at " << At.x() << "," << At.y());
    const QRgb Got = Image.pixel(At);
    EXPECT_EQ(qAlpha(Got), 255);
    EXPECT_NEAR(qRed(Got), qRed(Want), 24);
    EXPECT_NEAR(qGreen(Got), qGreen(Want), 24);
    EXPECT_NEAR(qBlue(Got), qBlue(Want), 24);
  }
}

// Paper gets the drawing as vectors: played at four times the size, the
// edges stay sharp where pixels would have been blown up.
TEST(EnhancedMetafile, PaperGetsTheDrawingAsVectors)
{
  TEmfBuilder Builder = WithPenAndBrush();
  // The null pen leaves the edge of the brush exactly at 50, which is 200 on paper. (198, 100) and
  // (203, 100) lie close on either side of it, and an outline would cover the difference.
  Builder.Select(Stock | 8).Rectangle(0, 0, 50, 50);
  const TPicture Picture = DecodePicture(Builder.File());
  ASSERT_TRUE(Picture.Vector());
  const QImage Paper = OnPaperAtFourTimes(*Picture.Vector());
  ExpectPixels(Paper, {{{100, 100}, Rgb(Green)}, {{198, 100}, Rgb(Green)}, {{203, 100}, qRgb(255, 255, 255)}});
  // A picture loaded from stored bytes gets its vectors too, so paper does not depend on how the
  // picture arrived.
  const TPicture Stored = StoredPicture(TPictureFormat::pfMetafile, Picture.Bytes());
  EXPECT_TRUE(Stored.Vector());
  EXPECT_TRUE(Stored.Fault().isEmpty());
}

// An EMF+ record: type, flags, its size and its data's.
QByteArray EmfPlusRecord(quint16 Type, quint16 Flags, const QByteArray& Data = {}, qint64 DeclaredBytes = -1)
{
  QByteArray Record;
  WmfFiles::PutWord(Record, Type);
  WmfFiles::PutWord(Record, Flags);
  // The default of −1 writes the true size, 12 bytes of header plus the data. Another value lets a
  // case declare a size its bytes do not bear out.
  PutInt(Record, DeclaredBytes >= 0 ? DeclaredBytes : 12 + Data.size());
  PutInt(Record, Data.size());
  return Record + Data;
}

// The data of a comment record carrying EMF+ records after their signature.
QByteArray EmfPlusComment(const QList<QByteArray>& Records)
{
  QByteArray Data;
  PutInt(Data, 0x2B464D45);
  for (const QByteArray& Record : Records)
    Data += Record;
  return Data;
}

// EMF+ travels in comment records, which this player leaves alone: a file
// written both ways draws its ordinary records, and one that draws in
// nothing but EMF+ is refused with a message that says so, where it once
// loaded as an empty picture.
TEST(EnhancedMetafile, EmfPlusCommentsAreSkippedAndTheOrdinaryRecordsDraw)
{
  // Flag 1 marks a file that carries ordinary records as well; with 0 the drawing is in EMF+
  // alone.
  const auto Header = [](quint16 Flags) {
    QByteArray Data;
    for (const qint64 Value : {0xDBC01002LL, 1LL, 96LL, 96LL})
      PutInt(Data, Value);
    return EmfPlusRecord(0x4001, Flags, Data);
  };
  // A solid blue fill over the whole frame, which an EMF+ player would draw.
  QByteArray FillData;
  PutInt(FillData, 0xFF0000FF);
  PutInt(FillData, 1);
  for (const float Value : {0.0F, 0.0F, 100.0F, 100.0F})
    PutFloat(FillData, Value);
  const QByteArray Fill = EmfPlusRecord(0x400A, 0x8000, FillData);
  // In EMF+ this record announces that ordinary records follow which are to be played.
  const QByteArray GetDC = EmfPlusRecord(0x4004, 0);
  const QByteArray End = EmfPlusRecord(0x4002, 0);
  struct TCase {
    const char* Name;
    std::function<void(TEmfBuilder&)> Write;
    QList<TPixel> Pixels;
  } const Cases[] = {
      {"dual: EMF+ first, then the same drawing in ordinary records",
       [&](TEmfBuilder& b) {
         // If the comment's fill were drawn, (75, 75) would be blue instead of clear.
         b.Comment(EmfPlusComment({Header(1), Fill, GetDC})).Rectangle(0, 0, 50, 50).Comment(EmfPlusComment({End}));
       },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}}},
      {"EMF+ records claiming more than their comment holds",
       [&](TEmfBuilder& b) {
         b.Comment(EmfPlusComment({Header(1), EmfPlusRecord(0x400A, 0x8000, FillData, 0xFFFFFFF0)}));
         // Raw instead of Comment, so that the length at the front can claim 0x7FFFFFFF bytes. The
         // size of the outer record has to lead on to the rectangle.
         b.Raw(70, QByteArray::fromHex("ffffff7f") + EmfPlusComment({Fill}));
         b.Rectangle(0, 0, 50, 50);
       },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TEmfBuilder Builder = WithPenAndBrush();
    Case.Write(Builder);
    ExpectPixels(DecodePicture(Builder.File()).Image(), Case.Pixels);
  }
  TEmfBuilder OnlyEmfPlus = WithPenAndBrush();
  // The ordinary records here just create and select objects, so nothing outside the comment
  // draws.
  OnlyEmfPlus.Comment(EmfPlusComment({Header(0), Fill, End}));
  try {
    DecodePicture(OnlyEmfPlus.File());
    ADD_FAILURE() << "a picture drawn only in EMF+ loaded as an empty one";
  } catch (const EPictureError& Error) {
    EXPECT_EQ(Error.Message(), QStringLiteral("its drawing is in EMF+ records, a form this program does not draw"));
  }
}

QByteArray RecordOfSize(quint32 Type, quint32 Bytes, const QByteArray& Rest = {})
{
  QByteArray Record;
  PutInt(Record, Type);
  // Written as given and not checked against Rest, which is how a case declares a size of 0 or one
  // far past the end.
  PutInt(Record, Bytes);
  return Record + Rest;
}

TEST(EnhancedMetafile, ADamagedFileDrawsWhatComesBeforeTheDamage)
{
  QByteArray HugeDib;
  // A header for 100000 × 100000 pixels of three bytes, some 30 GB, with no pixels behind it.
  for (const qint64 Value : {40LL, 100000LL, 100000LL})
    PutInt(HugeDib, Value);
  WmfFiles::PutWord(HugeDib, 1);
  WmfFiles::PutWord(HugeDib, 24);
  HugeDib.append(QByteArray(24, '\0'));
  struct TCase {
    const char* Name;
    std::function<void(TEmfBuilder&)> Damage;
  } const Cases[] = {
      {"a record past the end", [](TEmfBuilder& b) { b.Bytes(RecordOfSize(43, 100000)); }},
      {"a record of no size", [](TEmfBuilder& b) { b.Bytes(RecordOfSize(43, 0)); }},
      {"a record cut inside its header", [](TEmfBuilder& b) { b.Bytes(QByteArray("\x2B\x00", 2)); }},
      {"a polygon counting more points than it holds",
       [](TEmfBuilder& b) {
         // After the bounds comes a count of 0x7FFFFFFF, followed by a single point.
         b.Ints(3, {0, 0, 0, 0, 0x7FFFFFFF, 1, 2});
       }},
      {"a poly-polygon counting more polygons than it holds",
       [](TEmfBuilder& b) {
         // At four bytes each, 0x40000000 counts come to 2^32 bytes, which is 0 in 32 bits; a
         // length checked in such arithmetic would seem to fit.
         b.Ints(8, {0, 0, 0, 0, 0x40000000, 4, 4});
       }},
      {"a poly-polygon whose counts add up past its total",
       [](TEmfBuilder& b) {
         // In 32 bits 0xFFFFFFFF + 4 wraps to 3, just the total declared, so the sum has to be
         // taken in a wider type or checked count by count.
         b.Ints(91, {0, 0, 0, 0, 2, 3, 0xFFFFFFFF, 4, 1, 2, 3, 4});
       }},
      {"text longer than its record, and strings past it",
       [](TEmfBuilder& b) {
         b.Ints(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFFF, 76, 0, 0, 0, 0, 0, 0});
         b.Ints(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 2, 0xFFFFFFF0, 0, 0, 0, 0, 0, 0xFFFFFFF0});
       }},
      {"objects made, selected and deleted far past the table",
       [](TEmfBuilder& b) {
         // An index taken as a table size would ask for hundreds of millions of entries. The
         // others name objects never made and a stock object that does not exist.
         b.CreateBrush(0xFFFFFFF, 0, Blue).Select(0xFFFFFFF).Delete(40000).Select(7).Select(Stock | 0x7FFF);
       }},
      {"saves without end and restores far back",
       [](TEmfBuilder& b) {
         // The saves are never matched, and the restores ask for more levels than there are, for a
         // positive level and for none.
         for (int i = 0; i < 5000; ++i)
           b.SaveDC();
         b.RestoreDC(-30000).RestoreDC(30000).RestoreDC(0);
       }},
      {"a bitmap declaring 100000 × 100000 pixels",
       [HugeDib](TEmfBuilder& b) {
         // The 18 values and the record's 8 bytes of type and size make 80, the offset given for
         // the bitmap. Its header is in place, and only the size it declares is impossible.
         QByteArray Params;
         for (const qint64 Value : {0LL, 0LL, 0LL, 0LL, 0LL, 0LL, 0LL, 0LL, 100LL, 100LL, 80LL, 40LL, 120LL,
                                    qint64(HugeDib.size() - 40), 0LL, 0x00CC0020LL, 100LL, 100LL})
           PutInt(Params, Value);
         b.Raw(81, Params + HugeDib);
       }},
      {"bitmap offsets outside the record",
       [](TEmfBuilder& b) {
         // 0xFFFFFFF0 + 40 wraps to 24 in 32 bits, which would look like an offset within the
         // record.
         b.Ints(81, {0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0xFFFFFFF0, 40, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0x00CC0020, 10, 10});
       }},
      {"zero extents and a transform that cannot be undone",
       [](TEmfBuilder& b) {
         // Zero extents and a scaling by zero over zero both lead to a division by zero, and a
         // matrix of zeros has no inverse.
         b.SetMapMode(8).SetWindowExt(0, 0).Ints(32, {0, 0, 0, 0}).SetWorldTransform(QTransform(0, 0, 0, 0, 0, 0));
       }},
      {"a clip region counting more rectangles than it holds",
       [](TEmfBuilder& b) {
         // 0x10000000 rectangles of 16 bytes come to 2^32, again 0 in 32 bits.
         b.Ints(75, {48, 1, 32, 1, 0x10000000, 0, 0, 0, 1, 1});
       }},
      {"a giant font", [](TEmfBuilder& b) { b.CreateFont(3, -2000000000, 0, "x").Select(3).TextOut(90, 90, "W"); }},
      {"glyph indexes counting past their record, and advances past it",
       [](TEmfBuilder& b) {
         b.Ints(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFFF, 76, 0x0110, 0, 0, 0, 0, 0});
         b.Ints(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 0xFFFFFFFF, 76, 0x0010, 0, 0, 0, 0, 80});
         b.Ints(84, {0, 0, 0, 0, 1, 0, 0, 60, 60, 2, 76, 0x2110, 0, 0, 0, 0, 0xFFFFFFF0, 0x00240024});
       }},
      {"a bitmap said to be a JPEG file with no file after its header",
       [](TEmfBuilder& b) {
         QByteArray Header = EmbeddedFileDib(QImage(), 4, "JPEG");
         b.StretchDIBits(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), Header, 0x00CC0020);
       }},
      {"a PNG file of a few bytes declaring 9000 × 9000 pixels",
       [](TEmfBuilder& b) {
         // Decoded in full it would take 9000 × 9000 × 4 bytes, about 324 MB, more than the memory
         // check after the loop is set for.
         b.StretchDIBits(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2),
                         WithPngSize(EmbeddedFileDib(Solid(0), 5, "PNG"), 9000), 0x00CC0020);
       }},
      {"a masked transfer whose source reaches far past its bitmap",
       [](TEmfBuilder& b) {
         // Source and place are 100000 units wide over a bitmap of 2 × 2. The place starts at (60,
         // 60), so it cannot cover the point checked below.
         b.Blit(78, QRect(60, 60, 100000, 100000), 0xAACC0020, QRect(0, 0, 100000, 100000),
                WmfFiles::Dib(PictureFiles::Quadrants(2, 2)), MaskDib(2, 2, [](int, int) { return true; }));
       }},
      {"glyph indexes past every glyph of the font, in a giant font",
       [](TEmfBuilder& b) {
         b.GlyphTextOut(60, 60, {65535, 40000}).CreateFont(3, -2000000000, 0, "x").Select(3);
         b.GlyphTextOut(90, 90, {43, 65535}, 1000000);
       }},
  };
  // Taken once before the loop, so the limit at the end holds for the cases together and one large
  // allocation is enough to break it.
  const long PeakBefore = PeakMemoryKB();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TEmfBuilder Builder = WithPenAndBrush();
    // Drawn before the damage, so its green must survive whatever follows; an exception from
    // decoding would fail the case as well.
    Builder.Rectangle(0, 0, 50, 50);
    Case.Damage(Builder);
    const TPicture Picture = DecodePicture(Builder.File());
    ExpectPixels(Picture.Image(), {{{25, 25}, Rgb(Green)}});
  }
  EXPECT_LT(PeakMemoryKB() - PeakBefore, MemoryAllowanceKB(200 * 1024));
}

TEST(EnhancedMetafile, HeadersThatCannotBeUsedGiveTheLoadersMessage)
{
  const QByteArray Good = WithPenAndBrush().File();
  QByteArray HeaderPastEnd = Good;
  // Offset 4 holds the header's size, here far past the end of the file; the next one, 44, is
  // shorter than the header's fields.
  qToLittleEndian<quint32>(0x7FFFFFF0, HeaderPastEnd.data() + 4);
  QByteArray ShortHeader = Good;
  qToLittleEndian<quint32>(44, ShortHeader.data() + 4);
  // The frame is empty and no bounds are written in to take its place, so there is nothing to
  // measure the picture by.
  const QByteArray NoSize = WithPenAndBrush().File(QRect(0, 0, 0, 0));
  // 100000 × 100000 pixels at 96 per inch.
  const QByteArray Huge = WithPenAndBrush().File(QRect(0, 0, 2645834, 2645834));
  for (const QByteArray& Bytes : {HeaderPastEnd, ShortHeader, NoSize, Huge, Good.left(60)}) {
    try {
      DecodePicture(Bytes);
      ADD_FAILURE() << "decoded " << Bytes.left(120).toHex().toStdString();
    } catch (const EPictureError& Error) {
      EXPECT_FALSE(Error.Message().isEmpty());
    }
    // Loading stored bytes does not throw: the picture keeps them unchanged and reports that it is
    // not decoded, so a record with a bad picture can still be read and saved.
    const TPicture Stored = StoredPicture(TPictureFormat::pfMetafile, Bytes);
    EXPECT_EQ(Stored.Bytes(), Bytes);
    EXPECT_FALSE(Stored.IsDecoded());
  }
  EXPECT_TRUE(StoredPicture(TPictureFormat::pfMetafile, Huge).Fault().contains(QStringLiteral("more than a label")));
}

} // namespace

// An 8-bit bitmap whose pixels name colours past its two-colour table
// decodes with the missing colours black, and draws stretched without
// reading past the table.
TEST(DeviceIndependentBitmapTest, PixelsPastTheColourTableAreBlack)
{
  QByteArray Bytes;
  for (const qint64 Value : {40LL, 8LL, -8LL})
    PutInt(Bytes, Value);
  WmfFiles::PutWord(Bytes, 1);
  WmfFiles::PutWord(Bytes, 8);
  for (const qint64 Value : {0LL, 0LL, 0LL, 0LL, 2LL, 0LL})
    PutInt(Bytes, Value);
  // Table entries are blue, green, red and a spare byte, so the first is red and the second green.
  Bytes.append(QByteArray::fromHex("0000ff00"
                                   "00ff0000"));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      Bytes.append(char(x < 4 ? y % 2 : 200));
  const QImage Decoded = DecodeDeviceIndependentBitmap(Bytes, 1 << 20);
  ASSERT_FALSE(Decoded.isNull());
  EXPECT_EQ(Decoded.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(Decoded.pixel(0, 1), qRgb(0, 255, 0));
  EXPECT_EQ(Decoded.pixel(7, 7), qRgb(0, 0, 0));
  QImage Page(64, 64, QImage::Format_ARGB32);
  Page.fill(Qt::white);
  // The stretch is sevenfold, so (50, 50) shows source pixel (7, 7), one of those past the table.
  // The temporary painter ends with the statement, before Page is read.
  QPainter(&Page).drawImage(QRectF(0, 0, 56, 56), Decoded, QRectF(0, 0, 8, 8));
  EXPECT_EQ(Page.pixel(50, 50), qRgb(0, 0, 0));
}
