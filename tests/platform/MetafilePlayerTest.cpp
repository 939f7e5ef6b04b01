/*
 * Checks how Windows metafiles are played into pictures, by building small files record by record,
 * decoding them and sampling pixels at chosen points. Most tests are tables: a case adds records
 * to a builder, the builder wraps them in a placeable or bare header, DecodePicture turns the
 * bytes into a picture, and ExpectPixels compares the result. Object slots are numbered in the
 * order of creation, so a case's Select numbers depend on what its builder already made. The later
 * tests cover picture size, memory use, vector output and damaged files.
 */
#include "platform/PictureLoader.h"
#include "support/MetafilePixels.h"
#include "support/PeakMemory.h"
#include "support/PictureFiles.h"
#include "support/WmfFiles.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace WmfFiles;
using namespace MetafilePixels;
using PictureFiles::QuadBlue;
using PictureFiles::QuadGreen;
using PictureFiles::QuadRed;
using PictureFiles::QuadWhite;

// These are in the order the records store, red in the lowest byte. QImage pixels hold red above
// green and blue, so expected values go through Rgb first.
const quint32 Red = ColorRef(255, 0, 0);
const quint32 Green = ColorRef(0, 160, 0);
const quint32 Blue = ColorRef(0, 0, 255);

// A 100 × 100 logical picture at 96 units per inch: one unit, one pixel.
const QRect Frame(0, 0, 100, 100);
constexpr int Inch = 96;

// A red pen 4 units wide and a green brush, chosen as objects 0 and 1.
TWmfBuilder WithPenAndBrush()
{
  // The pen takes slot 0 and the brush slot 1, so the first object a case creates afterwards is
  // slot 2. Adding another object here would shift the slot numbers in the cases that build on it.
  TWmfBuilder Builder;
  Builder.CreatePen(0, 4, Red).CreateBrush(0, Green).Select(0).Select(1);
  return Builder;
}

TEST(MetafilePlayer, ShapesPensAndBrushesDrawWhereTheirRecordsSay)
{
  struct TCase {
    const char* Name;
    std::function<void(TWmfBuilder&)> Draw;
    QList<TPixel> Pixels;
  } const Cases[] = {
      {"rectangle: brush inside, pen on the edge, nothing outside",
       [](TWmfBuilder& b) { b.Rectangle(10, 10, 60, 60); },
       {{{30, 30}, Rgb(Green)}, {{10, 30}, Rgb(Red)}, {{80, 80}, Clear}}},
      {"ellipse: filled centre, empty corner of its box",
       [](TWmfBuilder& b) { b.Ellipse(0, 0, 100, 100); },
       {{{50, 50}, Rgb(Green)}, {{3, 3}, Clear}}},
      {"an ellipse mapped far past the picture in a hairline fills the part inside it",
       [](TWmfBuilder& b) {
         // A window of 1 × 1 makes one unit 100 pixels, so the ellipse has a radius of 30000
         // pixels around the top left corner. The whole picture lies inside it, even the sampled
         // corner at (2, 97).
         b.SetBkMode(1).CreatePen(0, 0, Blue).Select(2).SetWindowExt(1, 1).Ellipse(-300, -300, 300, 300);
       },
       {{{50, 50}, Rgb(Green)}, {{2, 97}, Rgb(Green)}}},
      {"polygon",
       [](TWmfBuilder& b) {
         // The long edge runs where x + y = 100: (20, 20) sums to 40 and is inside, (80, 80) sums
         // to 160 and is outside.
         b.Polygon({{0, 0}, {100, 0}, {0, 100}});
       },
       {{{20, 20}, Rgb(Green)}, {{80, 80}, Clear}}},
      {"poly-polygon leaves its inner ring a hole when filled alternately",
       [](TWmfBuilder& b) {
         // No fill mode is set, so this also pins alternate filling as the default: a ray from
         // (50, 50) crosses two edges, an even count, which leaves the point unfilled.
         b.PolyPolygon({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
       },
       {{{10, 10}, Rgb(Green)}, {{50, 50}, Clear}}},
      {"poly-polygon filled by winding covers its inner ring",
       [](TWmfBuilder& b) {
         // Both rings run the same way round, so the centre has a winding number of 2 and is
         // filled. If the inner ring ran the other way, the numbers would cancel to 0 and leave a
         // hole.
         b.SetPolyFillMode(2).PolyPolygon(
             {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
       },
       {{{50, 50}, Rgb(Green)}}},
      {"a wide polyline is drawn with the pen and never filled",
       [](TWmfBuilder& b) {
         // The point (80, 20) lies inside the triangle that closing this line would make, as the
         // closing edge passes y = 10 at x = 80. It stays clear only if the line is not filled.
         // The pen covers about y 45 to 55, hence blue at y = 52.
         b.CreatePen(0, 10, Blue).Select(2).Polyline({{0, 50}, {100, 50}, {100, 0}});
       },
       {{{50, 50}, Rgb(Blue)}, {{50, 52}, Rgb(Blue)}, {{80, 20}, Clear}}},
      {"line from the current position",
       [](TWmfBuilder& b) { b.CreatePen(0, 6, Blue).Select(2).MoveTo(0, 20).LineTo(100, 20); },
       {{{50, 20}, Rgb(Blue)}, {{50, 40}, Clear}}},
      {"a null brush leaves the inside clear",
       [](TWmfBuilder& b) { b.CreateBrush(1, 0).Select(2).Rectangle(10, 10, 90, 90); },
       {{{50, 50}, Clear}, {{10, 50}, Rgb(Red)}}},
      {"a window of 1000 units maps onto the whole picture",
       [](TWmfBuilder& b) { b.SetWindowOrg(0, 0).SetWindowExt(1000, 1000).Rectangle(500, 500, 1000, 1000); },
       {{{75, 75}, Rgb(Green)}, {{25, 25}, Clear}}},
      {"a window origin shifts the drawing",
       [](TWmfBuilder& b) { b.SetWindowOrg(50, 0).Rectangle(50, 0, 100, 40); },
       {{{20, 20}, Rgb(Green)}, {{70, 20}, Clear}}},
      {"a negative window extent turns the picture upside down",
       [](TWmfBuilder& b) { b.SetWindowOrg(0, 100).SetWindowExt(100, -100).Rectangle(0, 100, 100, 80); },
       {{{50, 10}, Rgb(Green)}, {{50, 90}, Clear}}},
      {"a viewport extent twice the first halves the picture's scale",
       [](TWmfBuilder& b) { b.SetViewportExt(100, 100).SetViewportExt(50, 50).Rectangle(0, 0, 100, 100); },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}}},
      {"restoring the device context brings back the brush saved",
       [](TWmfBuilder& b) { b.SaveDC().CreateBrush(0, Blue).Select(2).RestoreDC(-1).Rectangle(0, 0, 100, 100); },
       {{{50, 50}, Rgb(Green)}}},
      {"restoring takes back a clip rectangle",
       [](TWmfBuilder& b) {
         // The first rectangle asks for the whole picture but is cut at 50, so (55, 55) stays
         // clear. The second lies wholly outside that clip and shows only if the restore removed
         // it.
         b.SaveDC()
             .IntersectClipRect(0, 0, 50, 50)
             .Rectangle(0, 0, 100, 100)
             .RestoreDC(-1)
             .CreateBrush(0, Blue)
             .Select(2)
             .Rectangle(60, 60, 100, 100);
       },
       {{{25, 25}, Rgb(Green)}, {{55, 55}, Clear}, {{80, 80}, Rgb(Blue)}}},
      {"a deleted object selected again changes nothing",
       [](TWmfBuilder& b) { b.CreateBrush(0, Blue).Delete(2).Select(2).Rectangle(0, 0, 100, 100); },
       {{{50, 50}, Rgb(Green)}}},
      {"unknown records are skipped",
       [](TWmfBuilder& b) {
         // The rectangle after them shows that the player steps over such records by their stated
         // size and goes on with the next one.
         b.Record(0x0999, {1, 2, 3}).Record(0x0626, {}).Rectangle(0, 0, 100, 100);
       },
       {{{50, 50}, Rgb(Green)}}},
      {"a one-bit pattern without colours paints its clear bits in the text colour, its set ones in the "
       "background colour",
       [](TWmfBuilder& b) {
         QByteArray Params;
         WmfFiles::PutWord(Params, 5); // a pattern of a device-independent bitmap
         WmfFiles::PutWord(Params, 0); // its colours in its table
         // The background colour is set by a raw record, low word first. Rows 9 and 17 must match,
         // as must 13 and 21, so the samples also show the pattern repeating down the shape.
         b.Raw(0x0142, Params + WmfFiles::TablelessHalfSetPattern())
             .Select(2)
             .SetTextColor(Blue)
             .Record(0x0201, {int(Green & 0xFFFF), int(Green >> 16)})
             .Rectangle(0, 0, 100, 100);
       },
       {{{50, 9}, Rgb(Green)}, {{50, 13}, Rgb(Blue)}, {{50, 17}, Rgb(Green)}, {{50, 21}, Rgb(Blue)}}},
      {"a bitmap stretched onto its place keeps its quadrants",
       [](TWmfBuilder& b) { b.StretchDib(QRect(50, 50, 50, 50), PictureFiles::Quadrants(2, 2)); },
       {{{60, 60}, qRgb(255, 0, 0)},
        {{90, 60}, qRgb(0, 160, 0)},
        {{60, 90}, qRgb(0, 0, 255)},
        {{90, 90}, qRgb(255, 255, 255)},
        {{25, 25}, Clear}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A fresh builder for each case keeps its objects, mapping and clip from reaching the next
    // one.
    TWmfBuilder Builder = WithPenAndBrush();
    Case.Draw(Builder);
    const QByteArray Bytes = Builder.Placeable(Frame, Inch);
    const TPicture Picture = DecodePicture(Bytes);
    EXPECT_EQ(Picture.Format(), TPictureFormat::pfMetafile);
    // The picture must keep the file exactly as it was given, besides the image drawn from it.
    EXPECT_EQ(Picture.Bytes(), Bytes);
    EXPECT_EQ(QSize(Picture.Width(), Picture.Height()), QSize(100, 100));
    ExpectPixels(Picture.Image(), Case.Pixels);
  }
}

// A bitmap is mirrored as Windows mirrors it, by a negative extent of its
// destination or of the window, and drawn only where the picture shows it
// however far its destination reaches.
TEST(MetafilePlayer, BitmapsAreMirroredByTheirExtentsAndKeptToThePicture)
{
  // Upright, the bitmap has red and green on top, blue and white below; the cases tell a mirroring
  // by where these land. Its rows count from the bottom in a source rectangle, so row 1 of column
  // 1 is the green pixel.
  const QImage Small = PictureFiles::Quadrants(2, 2);
  struct TCase {
    const char* Name;
    std::function<void(TWmfBuilder&)> Draw;
    QList<TPixel> Pixels;
  } const Cases[] = {
      {"a destination of negative extents mirrors the bitmap both ways",
       [&](TWmfBuilder& b) { b.StretchDib(QRect(100, 100, -50, -50), Small); },
       {{{60, 60}, QuadWhite}, {{90, 60}, QuadBlue}, {{60, 90}, QuadGreen}, {{90, 90}, QuadRed}, {{25, 25}, Clear}}},
      {"a window of negative extent turns the bitmap upside down",
       [&](TWmfBuilder& b) { b.SetWindowOrg(0, 100).SetWindowExt(100, -100).StretchDib(QRect(50, 50, 50, 50), Small); },
       {{{60, 10}, QuadBlue}, {{90, 10}, QuadWhite}, {{60, 40}, QuadRed}, {{90, 40}, QuadGreen}, {{25, 75}, Clear}}},
      {"an upside-down destination in an upside-down window stands upright",
       [&](TWmfBuilder& b) {
         // Two reversals cancel out: the window puts y = 100 at pixel row 0, and the destination
         // runs from there to y = 50, which is pixel row 50. Red therefore stays at the top left.
         b.SetWindowOrg(0, 100).SetWindowExt(100, -100).StretchDib(QRect(50, 100, 50, -50), Small);
       },
       {{{60, 10}, QuadRed}, {{90, 10}, QuadGreen}, {{60, 40}, QuadBlue}, {{90, 40}, QuadWhite}}},
      {"a mirrored destination sixty thousand pixels wide shows the part that falls in the picture",
       [&](TWmfBuilder& b) { b.SetWindowExt(1, 1).StretchDib(QRect(300, 300, -600, -600), Small); },
       {{{5, 5}, QuadRed}, {{95, 95}, QuadRed}}},
      {"a part of the bitmap, its rows counted from the bottom",
       [&](TWmfBuilder& b) { b.StretchDib(QRect(0, 0, 100, 100), Small, QRect(1, 1, 1, 1)); },
       {{{50, 50}, QuadGreen}}},
      {"a source without width draws nothing",
       [&](TWmfBuilder& b) { b.StretchDib(QRect(0, 0, 100, 100), Small, QRect(0, 0, 0, 2)); },
       {{{50, 50}, Clear}}},
      {"block transfers written without a bitmap paint their place with the brush",
       [&](TWmfBuilder& b) {
         // Raster operation, source corner, a reserved word, then the place.
         b.CreateBrush(0, Blue).Select(0);
         // The two operation words form 0x00F00021, the pattern copy, which needs no source. After
         // the zeros come height and width, then y and x, so this fills 50 × 50 pixels from (0,
         // 0).
         b.Record(0x0940, {0x0021, 0x00F0, 0, 0, 0, 50, 50, 0, 0});
         // The stretching form also carries a source size, hence two more zeros; its place is 50 ×
         // 50 at (50, 50). With both records drawn, the corner at (75, 25) must stay clear.
         b.Record(0x0B41, {0x0021, 0x00F0, 0, 0, 0, 0, 0, 50, 50, 50, 50});
       },
       {{{25, 25}, Rgb(Blue)}, {{75, 75}, Rgb(Blue)}, {{75, 25}, Clear}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TWmfBuilder Builder;
    Case.Draw(Builder);
    ExpectPixels(DecodePicture(Builder.Placeable(Frame, Inch)).Image(), Case.Pixels);
  }
}

// The mapping mode a record sets: a fixed one counts its units upwards from
// the window origin, whatever extents the file gives; an isotropic one keeps
// its units square. Objects made past the header's count are kept too, and
// an object made after a deletion takes the slot it freed.
TEST(MetafilePlayer, MappingModesAndObjectsPastTheHeadersCount)
{
  // Unlike the other tables, each case brings its own frame and units per inch, because a fixed
  // mapping mode is measured against real inches rather than stretched to the frame. A frame of
  // 1440 units at 1440 per inch is 96 pixels, so 720 twips come to 48.
  struct TCase {
    const char* Name;
    std::function<void(TWmfBuilder&)> Draw;
    QList<TPixel> Pixels;
    QRect Frame;
    int Inch;
    // The object count written into the header. One case lowers it to 1 although the builder makes
    // two objects, and both must still draw.
    int ObjectCount = 8;
  } const Cases[] = {
      {"twips count upwards",
       [](TWmfBuilder& b) { b.Record(0x0103, {6}).SetWindowOrg(0, 0).Rectangle(0, 0, 720, -720); },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}, {{25, 75}, Clear}},
       QRect(0, 0, 1440, 1440),
       1440},
      {"hundredths of a millimetre in a frame of twips, extents ignored",
       [](TWmfBuilder& b) {
         // Mode 3 has 2540 units per inch. With y = 2540 at the top and counting upwards, the
         // rectangle reaches down to 1270, half an inch or 48 pixels. If the 10 × 10 extents were
         // obeyed, the scale would be far off.
         b.Record(0x0103, {3}).SetWindowExt(10, 10).SetWindowOrg(0, 2540).Rectangle(0, 2540, 1270, 1270);
       },
       {{{25, 25}, Rgb(Green)}, {{75, 75}, Clear}},
       QRect(0, 0, 1440, 1440),
       1440},
      {"an isotropic window keeps its units square on the picture",
       [](TWmfBuilder& b) { b.Record(0x0103, {7}).SetWindowExt(100, 100).Rectangle(0, 0, 100, 100); },
       {{{25, 25}, Rgb(Green)}, {{75, 25}, Clear}},
       QRect(0, 0, 100, 50),
       Inch},
      {"pens and brushes past the header's count of objects",
       [](TWmfBuilder& b) { b.Rectangle(10, 10, 60, 60); },
       {{{30, 30}, Rgb(Green)}, {{10, 30}, Rgb(Red)}},
       Frame,
       Inch,
       1},
      {"a deleted object's slot takes the next object made",
       [](TWmfBuilder& b) { b.Delete(0).CreateBrush(0, Blue).Select(0).Rectangle(10, 10, 60, 60); },
       {{{30, 30}, Rgb(Blue)}, {{10, 30}, Rgb(Red)}},
       Frame,
       Inch},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // In the case that deletes slot 0, the pen is still selected at that moment. Its edge is
    // expected in red all the same, so deleting an object must not take it out of the drawing
    // state.
    TWmfBuilder Builder = WithPenAndBrush();
    Case.Draw(Builder);
    ExpectPixels(DecodePicture(Builder.Placeable(Case.Frame, Case.Inch, Case.ObjectCount)).Image(), Case.Pixels);
  }
}

TEST(MetafilePlayer, TextIsDrawnInItsFontAndColourFromItsAlignment)
{
  // At is the reference point passed to the text record, and Box the area that must hold all the
  // ink. The same letters hang below the point for top alignment, stand on it for baseline, end at
  // it for right and spread to both sides for centre.
  struct TCase {
    const char* Name;
    int Align;
    QPoint At;
    QRect Box;
  } const Cases[] = {
      {"top left", 0, {10, 10}, {8, 8, 90, 36}},
      {"baseline", 24, {10, 60}, {8, 30, 90, 36}},
      {"right", 2, {190, 10}, {100, 8, 92, 36}},
      {"centre", 6, {100, 50}, {50, 48, 100, 36}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TWmfBuilder Builder;
    // A negative height gives the size of the characters themselves rather than of the line. "HH"
    // has no part below the baseline, so the boxes can be tight.
    Builder.CreateFont(-30, 700, "Liberation Sans")
        .Select(0)
        .SetTextColor(0)
        .SetBkMode(1)
        .SetTextAlign(Case.Align)
        .TextOut(Case.At.x(), Case.At.y(), "HH");
    const TPicture Picture = DecodePicture(Builder.Placeable(QRect(0, 0, 200, 100), Inch));
    const auto [Inside, Outside] = DarkPixelsInsideAndOutside(Picture.Image(), Case.Box);
    // The lower bound proves that letters were drawn at all; an empty picture would pass the check
    // for ink outside.
    EXPECT_GT(Inside, 100);
    EXPECT_EQ(Outside, 0);
  }
}

TEST(MetafilePlayer, ABareMetafileTakesItsSizeFromItsWindow)
{
  TWmfBuilder Builder = WithPenAndBrush();
  // Without a placeable header no frame is given, so the window extent decides the size, one unit
  // to one pixel.
  Builder.SetWindowOrg(0, 0).SetWindowExt(40, 20).Rectangle(0, 0, 40, 20);
  const TPicture Picture = DecodePicture(Builder.Bare());
  EXPECT_EQ(QSize(Picture.Width(), Picture.Height()), QSize(40, 20));
  ExpectPixels(Picture.Image(), {{{20, 10}, Rgb(Green)}});

  // Twips: 1440 units an inch, so 2880 units are 192 pixels.
  TWmfBuilder Twips;
  Twips.Record(0x0103, {6}).SetWindowExt(2880, 1440);
  const TPicture Sized = DecodePicture(Twips.Bare());
  EXPECT_EQ(QSize(Sized.Width(), Sized.Height()), QSize(192, 96));
}

TEST(MetafilePlayer, APlaceableFrameInTwipsGivesTheSizeAt96PixelsPerInch)
{
  // One inch by half an inch. No window is set, so the size comes from the header alone.
  const TPicture Picture = DecodePicture(WithPenAndBrush().Placeable(QRect(0, 0, 1440, 720), 1440));
  EXPECT_EQ(QSize(Picture.Width(), Picture.Height()), QSize(96, 48));
}

// A few bytes can declare a frame of 80 megapixels: the picture keeps that
// size, while its pixels stay within the metafile image budget.
TEST(MetafilePlayer, AHugeFrameKeepsItsSizeButNotItsPixels)
{
  TWmfBuilder Builder = WithPenAndBrush();
  // The window stretches over the whole frame, so the rectangle fills its left half at whatever
  // scale the image is made. The samples are therefore taken at a quarter and three quarters of
  // the image's own width.
  Builder.SetWindowExt(100, 100).Rectangle(0, 0, 50, 100);
  const long PeakBefore = PeakMemoryKB();
  const TPicture Picture = DecodePicture(Builder.Placeable(QRect(0, 0, 20000, 4000), Inch));
  // At four bytes a pixel the full frame would need about 305 MB, so drawing it at full size even
  // for a moment breaks this limit.
  EXPECT_LT(PeakMemoryKB() - PeakBefore, MemoryAllowanceKB(64 * 1024));
  EXPECT_EQ(QSize(Picture.Width(), Picture.Height()), QSize(20000, 4000));
  const QImage& Image = Picture.Image();
  EXPECT_LE(qint64(Image.width()) * Image.height(), MaxMetafileImagePixels);
  ExpectPixels(Image, {{{Image.width() / 4, Image.height() / 2}, Rgb(Green)},
                       {{Image.width() * 3 / 4, Image.height() / 2}, Clear}});
}

// Paper gets the drawing as vectors: played at four times the size, the
// edges stay sharp where pixels would have been blown up.
TEST(MetafilePlayer, PaperGetsTheDrawingAsVectors)
{
  TWmfBuilder Builder = WithPenAndBrush();
  // Pen style 5 draws no line, so no red edge hides where the fill ends. That edge, at 50 units,
  // falls at 200 on paper: 199 is green and 201 is bare paper.
  Builder.CreatePen(5, 0, 0).Select(2).Rectangle(0, 0, 50, 50);
  const TPicture Picture = DecodePicture(Builder.Placeable(Frame, Inch));
  ASSERT_TRUE(Picture.Vector());
  EXPECT_EQ(Picture.Vector()->boundingRect(), QRect(0, 0, 100, 100));
  const QImage Paper = OnPaperAtFourTimes(*Picture.Vector());
  ExpectPixels(Paper, {{{100, 100}, Rgb(Green)}, {{199, 100}, Rgb(Green)}, {{201, 100}, qRgb(255, 255, 255)}});
  // A stored metafile keeps its vectors as well as its bytes.
  const TPicture Stored = StoredPicture(TPictureFormat::pfMetafile, Picture.Bytes());
  EXPECT_TRUE(Stored.Vector());
  EXPECT_TRUE(Stored.Fault().isEmpty());
}

// Writes a record header by hand, a size in 16-bit words and then the function, so that the stated
// size can disagree with the bytes that follow.
QByteArray WithRecordSize(quint32 Words, quint16 Function, const QByteArray& Params = {})
{
  QByteArray Bytes;
  PutDoubleWord(Bytes, Words);
  PutWord(Bytes, Function);
  return Bytes + Params;
}

TEST(MetafilePlayer, ADamagedFileDrawsWhatComesBeforeTheDamage)
{
  // A complete 40-byte bitmap header of 24 bits per pixel with no pixels behind it. Its 100000 ×
  // 100000 pixels are ten thousand million, more than a 32-bit count can hold.
  QByteArray HugeDib;
  PutDoubleWord(HugeDib, 40);
  PutDoubleWord(HugeDib, 100000);
  PutDoubleWord(HugeDib, 100000);
  PutWord(HugeDib, 1);
  PutWord(HugeDib, 24);
  HugeDib.append(QByteArray(24, '\0'));
  QByteArray HugeStretch;
  // A plain source copy, followed by the colour usage, the source size and corner, and the
  // destination size and corner. All of these are valid, so only the bitmap's own header is at
  // fault.
  PutDoubleWord(HugeStretch, 0x00CC0020);
  for (const int Word : {0, 100, 100, 0, 0, 100, 100, 0, 0})
    PutWord(HugeStretch, quint16(Word));
  HugeStretch.append(HugeDib);

  struct TCase {
    const char* Name;
    std::function<void(TWmfBuilder&)> Damage;
  } const Cases[] = {
      {"a record past the end", [](TWmfBuilder& b) { b.Bytes(WithRecordSize(100000, 0x041B)); }},
      {"a record of no size", [](TWmfBuilder& b) { b.Bytes(WithRecordSize(0, 0x041B)); }},
      {"a record cut inside its header", [](TWmfBuilder& b) { b.Bytes(QByteArray("\x10\x00", 2)); }},
      {"a polygon counting more points than it holds",
       [](TWmfBuilder& b) {
         // 30000 points need 60000 words, but only one point follows.
         b.Record(0x0324, {30000, 1, 2});
       }},
      {"a poly-polygon counting more polygons than it holds",
       [](TWmfBuilder& b) {
         b.Record(0x0538, {60000, 4});
       }},
      {"text longer than its record",
       [](TWmfBuilder& b) {
         b.Record(0x0521, {5000, 0x4141});
       }},
      {"extended text longer than its record",
       [](TWmfBuilder& b) {
         // Option bits 6 announce a rectangle of four words before the text, yet just two words
         // remain.
         b.Record(0x0A32, {0, 0, 5000, 6, 0, 0});
       }},
      {"objects selected and deleted far past the table",
       [](TWmfBuilder& b) { b.Select(65535).Delete(40000).Select(7); }},
      {"more objects made than the table holds",
       [](TWmfBuilder& b) {
         for (int i = 0; i < 50; ++i)
           b.CreateBrush(0, Blue);
       }},
      {"saves without end and restores far back",
       [](TWmfBuilder& b) {
         for (int i = 0; i < 5000; ++i)
           b.SaveDC();
         // The three restores go further back than the 5000 saves, name a level never reached, and
         // name level 0, which no save produces.
         b.RestoreDC(-30000).RestoreDC(30000).RestoreDC(0);
       }},
      {"a bitmap declaring 100000 × 100000 pixels", [HugeStretch](TWmfBuilder& b) { b.Raw(0x0F43, HugeStretch); }},
      {"a zero window extent",
       [](TWmfBuilder& b) {
         // Both records offer a zero as a divisor: the extent itself, and the scaling record with
         // its zero denominators.
         b.SetWindowExt(0, 0).Record(0x0410, {0, 0, 0, 0});
       }},
      {"a giant font", [](TWmfBuilder& b) { b.CreateFont(-32768, 0, "x").Select(2).TextOut(90, 90, "W"); }},
  };
  const long PeakBefore = PeakMemoryKB();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TWmfBuilder Builder = WithPenAndBrush();
    // The sound drawing comes before the damage, and its pixel at (25, 25) is what each case must
    // still show. A new case must not validly paint over that point.
    Builder.Rectangle(0, 0, 50, 50);
    Case.Damage(Builder);
    const TPicture Picture = DecodePicture(Builder.Placeable(Frame, Inch));
    ExpectPixels(Picture.Image(), {{{25, 25}, Rgb(Green)}});
  }
  // The peak was read once before the loop, so this bounds the growth over all cases together.
  EXPECT_LT(PeakMemoryKB() - PeakBefore, MemoryAllowanceKB(200 * 1024));
}

TEST(MetafilePlayer, HeadersThatCannotBeUsedGiveTheLoadersMessage)
{
  // A placeable header takes 22 bytes and the plain header after it 18, so 30 bytes end inside the
  // second one.
  QByteArray CutPlaceable = WithPenAndBrush().Placeable(Frame, Inch).left(30);
  QByteArray EmptyFrame = WithPenAndBrush().Placeable(QRect(10, 10, 0, 40), Inch);
  // Sound in itself, but neither a frame nor a window extent says how large the picture is.
  QByteArray NoSize = WithPenAndBrush().Bare();
  QByteArray WildHeader = WithPenAndBrush().Bare();
  WildHeader[2] = char(0xFF); // a header of 255 words
  // At one unit per inch, 30000 units are 2880000 pixels a side. The file is intact, so the fault
  // must speak of its size.
  const TPicture Huge =
      StoredPicture(TPictureFormat::pfMetafile, WithPenAndBrush().Placeable(QRect(0, 0, 30000, 30000), 1));
  EXPECT_FALSE(Huge.IsDecoded());
  EXPECT_TRUE(Huge.Fault().contains(QStringLiteral("more than a label can use")));
  for (const QByteArray& Bytes : {CutPlaceable, EmptyFrame, NoSize, WildHeader}) {
    try {
      DecodePicture(Bytes);
      // Reached only if decoding did not throw; it names the bytes, since the loop sets no trace.
      ADD_FAILURE() << "decoded " << Bytes.toHex().toStdString();
    } catch (const EPictureError& Error) {
      EXPECT_FALSE(Error.Message().isEmpty());
    }
    // The same bytes taken as a stored picture must not throw: the picture keeps them and merely
    // stays undecoded.
    const TPicture Stored = StoredPicture(TPictureFormat::pfMetafile, Bytes);
    EXPECT_EQ(Stored.Bytes(), Bytes);
    EXPECT_FALSE(Stored.IsDecoded());
  }
}

} // namespace
