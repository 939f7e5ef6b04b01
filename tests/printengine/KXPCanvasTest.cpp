/*
 * Draws through the canvas of a fresh TKXPPreview and reads back the objects this leaves on the
 * active page, so no printer or painted image is involved. A parameterized test covers the drawing
 * calls one at a time, checking the kind of object and its box after conversion to hundredths of a
 * millimetre. The separate tests below it look at what a single box cannot show: state captured at
 * the moment of the call, copies of tables and pictures, and text measured by the canvas. They
 * cast an entry of Objects() to its concrete shape, and a wrong kind throws and fails the test.
 */
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextMetrics.h"
#include "support/PrintableBox.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Serves both as the clip passed in and as the value expected back, so a recorded clip has to
// match in all of its fields.
TKXPClipInfo LabelClip()
{
  return TKXPClipInfo{ctRectangle, 5, 5, 60, 30, 2, 2};
}

// Format is only a tag here: the pixels are the same red image whatever kind is named, and nothing
// is encoded. The default sides differ, 100 by 50, so that a test can tell which side a
// measurement came from.
TKXPPicture PictureOf(TKXPGraphicType Format, QSize Size = QSize(100, 50))
{
  QImage image(Size, QImage::Format_ARGB32);
  // A new QImage of a given size holds uninitialised pixels until it is filled.
  image.fill(Qt::red);
  return TKXPPicture{Format, image, nullptr};
}

// One row of the table below: Record must make exactly one recording call, and Box holds the left,
// top, right and bottom expected from it in hundredths of a millimetre.
struct TRecordingCase {
  const char* Call;
  std::function<void(TKXPCanvas&)> Record;
  int ShapeID;
  TBox Box;
};

class KXPCanvasRecordingTest : public testing::TestWithParam<TRecordingCase> {};

TEST_P(KXPCanvasRecordingTest, RecordsOnePrintableInHundredthsOfAMillimetre)
{
  TKXPPreview preview;
  GetParam().Record(preview.Canvas());
  const auto& objects = preview.ActivePage().Objects();
  // Has to be an assertion that stops the test, since front() on an empty page would be undefined.
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects.front()->ShapeID(), GetParam().ShapeID);
  EXPECT_EQ(BoxOf(*objects.front()), GetParam().Box);
  // The canvas hands out a plain pointer to the very object the page holds, not to a copy.
  EXPECT_EQ(preview.Canvas().LastObject(), objects.front().get());
}

// Lives at namespace scope so that the captureless lambdas below can use it.
const TKXPClipInfo none;

// Boxes follow from the unit: 1 inch gives 2540 and 1 cm gives 1000. Values in KXPUnits are only
// rounded, halves going to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. ZipBarCode
// takes no unit and reads millimetres. Draw works out the far corner itself: 96 by 48 pixels at 96
// per inch is 2540 by 1270, doubled by the scale to 5080 by 2540 and added to the origin. TextOut
// knows only its starting point, so its far corner stays 0.
INSTANTIATE_TEST_SUITE_P(
    EveryCall, KXPCanvasRecordingTest,
    testing::Values(
        TRecordingCase{
            "Line", [](TKXPCanvas& C) { C.Line(10, 20, 30, 40, KXPMillimeters); }, 2, {1000, 2000, 3000, 4000}},
        TRecordingCase{"LineUnits", [](TKXPCanvas& C) { C.Line(12.5L, 13.5L, 1, 2, KXPUnits); }, 2, {12, 14, 1, 2}},
        TRecordingCase{
            "Rectangle", [](TKXPCanvas& C) { C.Rectangle(1, 1, 2, 2, KXPInches); }, 4, {2540, 2540, 5080, 5080}},
        TRecordingCase{"RectangleClip",
                       [](TKXPCanvas& C) { C.Rectangle(1, 2, 3, 4, KXPCentimeters, LabelClip(), none); },
                       4,
                       {1000, 2000, 3000, 4000}},
        TRecordingCase{"RoundRect",
                       [](TKXPCanvas& C) { C.RoundRect(1, 2, 3, 4, 5, 6, KXPMillimeters, 1); },
                       5,
                       {100, 200, 300, 400}},
        TRecordingCase{
            "Ellipse", [](TKXPCanvas& C) { C.Ellipse(1, 2, 3, 4, KXPMillimeters, 0); }, 3, {100, 200, 300, 400}},
        TRecordingCase{"GradRect",
                       [](TKXPCanvas& C) {
                         C.GradRect(1, 2, 3, 4, KXPMillimeters, clRed, clBlue, gdTopToBottom, 8, true, none, none);
                       },
                       24,
                       {100, 200, 300, 400}},
        TRecordingCase{"Table",
                       [](TKXPCanvas& C) {
                         TKXPTableList table;
                         table.SetRowCount(2);
                         // The table dies when this lambda returns, while the recorded object is
                         // examined afterwards.
                         C.Table(1, 2, 3, 4, table, KXPMillimeters, none, none);
                       },
                       25,
                       {100, 200, 300, 400}},
        TRecordingCase{
            "Arrow",
            [](TKXPCanvas& C) { C.Arrow(1, 2, 3, 4, KXPMillimeters, asArrow, 2, asEllipse, 3, ldLTRB, none, none); },
            22,
            {100, 200, 300, 400}},
        TRecordingCase{
            "ZipBarCodeAlwaysMillimetres",
            [](TKXPCanvas& C) { C.ZipBarCode(10, 10, 60, 25, "1234567", clBlack, clWhite, false, none, none); },
            21,
            {1000, 1000, 6000, 2500}},
        TRecordingCase{"TextOut", [](TKXPCanvas& C) { C.TextOut(1, 2, "x", KXPCentimeters); }, 1, {1000, 2000, 0, 0}},
        TRecordingCase{"WordArt",
                       [](TKXPCanvas& C) {
                         C.WordArt(1, 2, 30, 10, "Art", wtArc, 0, 0, adCW, true, clGray, 45, 0.5L, false, clSilver, 1,
                                   KXPMillimeters, none, none);
                       },
                       23,
                       {100, 200, 3000, 1000}},
        TRecordingCase{"WordArtEmptyTextTakesTop",
                       [](TKXPCanvas& C) {
                         // With a bottom of 0 and no text to measure, the bottom edge falls back
                         // to the top, 200, instead of staying at 0.
                         C.WordArt(1, 2, 30, 0, "", wtLine, 0, 0, adCW, false, clGray, 0, 0, false, clSilver, 1,
                                   KXPMillimeters, none, none);
                       },
                       23,
                       {100, 200, 3000, 200}},
        TRecordingCase{"StretchDraw",
                       [](TKXPCanvas& C) { C.StretchDraw(1, 2, 3, 4, PictureOf(gtPng), KXPMillimeters, 0); },
                       9,
                       {100, 200, 300, 400}},
        TRecordingCase{"DrawAtScale",
                       [](TKXPCanvas& C) { C.Draw(1, 2, PictureOf(gtBitmap, QSize(96, 48)), 2, KXPMillimeters); },
                       9,
                       {100, 200, 100 + 5080, 200 + 2540}},
        TRecordingCase{"Polygon",
                       [](TKXPCanvas& C) {
                         // Only the first point reaches the box, as its left and top; the right
                         // and bottom stay 0.
                         C.Polygon({{1, 2}, {3, 4}, {5, 0}}, KXPMillimeters);
                       },
                       7,
                       {100, 200, 0, 0}},
        TRecordingCase{"PolyBezier",
                       [](TKXPCanvas& C) {
                         C.PolyBezier({{1, 2}, {3, 4}}, KXPMillimeters);
                       },
                       8,
                       {100, 200, 0, 0}}),
    [](const testing::TestParamInfo<TRecordingCase>& Info) { return std::string(Info.param.Call); });

TEST(KXPCanvasTest, PrintablesKeepTheStateOfTheirCall)
{
  TKXPPreview preview;
  TKXPCanvas& canvas = preview.Canvas();
  canvas.Brush().Color = clRed;
  canvas.Pen().Width = 3;
  canvas.PenWidth = 0.5L;
  canvas.Rectangle(1, 1, 2, 2, KXPMillimeters, LabelClip(), TKXPClipInfo{ctEllipse, 1, 1, 2, 2, 0, 0});
  // Changed after the rectangle was recorded: its brush must still be red below, which fails if
  // the object refers to the canvas's brush instead of keeping its own.
  canvas.Brush().Color = clBlue;
  canvas.Line(0, 0, 1, 1, KXPMillimeters);
  const auto& objects = preview.ActivePage().Objects();
  const auto& rectangle = dynamic_cast<const TKXPRectangleShape&>(*objects.at(0));
  EXPECT_EQ(rectangle.Brush.Color, clRed);
  EXPECT_EQ(rectangle.Pen.Width, 3);
  EXPECT_EQ(rectangle.PenWidth, 0.5L);
  EXPECT_EQ(rectangle.OuterClip, LabelClip());
  EXPECT_EQ(rectangle.InnerClip.ClipType, ctEllipse);
  EXPECT_EQ(objects.at(1)->OuterClip.ClipType, ctNone);
}

TEST(KXPCanvasTest, ArrowAndTableKeepTheirOwnSettings)
{
  TKXPPreview preview;
  TKXPTableList table;
  table.SetRowCount(3);
  table.SetColCount(2);
  table.GetRowItem(1)->SizeFixed = true;
  table.GetRowItem(1)->CellSize = 10;
  preview.Canvas().Table(0, 0, 20, 30, table, KXPMillimeters, TKXPClipInfo(), TKXPClipInfo());
  // Shrinks the caller's table after the call; the recorded one must still have three rows.
  table.SetRowCount(1);
  preview.Canvas().Arrow(0, 0, 1, 1, KXPCentimeters, asSolidArrow, 0.3L, asEllipse, 0.2L, ldRBLT, TKXPClipInfo(),
                         TKXPClipInfo());
  const auto& objects = preview.ActivePage().Objects();
  const auto& recordedTable = dynamic_cast<const TKXPTableShape&>(*objects.at(0));
  EXPECT_EQ(recordedTable.RowCount(), 3);
  EXPECT_EQ(recordedTable.ColCount(), 2);
  EXPECT_EQ(recordedTable.TableInfo().GetRowItem(1)->CellSize, 10);
  const auto& arrow = dynamic_cast<const TKXPArrowObject&>(*objects.at(1));
  EXPECT_EQ(arrow.StartArrowStyle, asSolidArrow);
  // Arrow sizes are converted with the unit of the call, so 0.3 cm becomes 300.
  EXPECT_EQ(arrow.StartArrowSize.AsUnits(), 300);
  EXPECT_EQ(arrow.EndArrowSize.AsUnits(), 200);
  EXPECT_EQ(arrow.LineDirection, ldRBLT);
}

TEST(KXPCanvasTest, PicturesAreCopiedByKindAndWithCrossedSizes)
{
  TKXPPreview preview;
  TKXPCanvas& canvas = preview.Canvas();
  canvas.StretchDraw(0, 0, 1, 1, PictureOf(gtPng), KXPMillimeters, LabelClip(), TKXPClipInfo(), 0);
  canvas.StretchDraw(0, 0, 1, 1, PictureOf(gtPng), KXPMillimeters, 1);
  canvas.StretchDraw(0, 0, 1, 1, PictureOf(gtJpg), KXPMillimeters, 0);
  canvas.Draw(0, 0, PictureOf(gtGif), 1, KXPMillimeters);
  const auto& objects = preview.ActivePage().Objects();
  std::vector<TKXPGraphicType> kinds;
  for (const auto& object : objects)
    kinds.push_back(dynamic_cast<const TKXPGraphicObject&>(*object).AType);
  // The PNG drawn with clips stays a PNG, while the one drawn without them and with 1 as last
  // argument is held as a bitmap. The JPG keeps its kind, and the GIF passed to Draw becomes a
  // bitmap.
  EXPECT_EQ(kinds, (std::vector<TKXPGraphicType>{gtPng, gtBitmap, gtJpg, gtBitmap}));
  EXPECT_EQ(objects.at(1)->ShapeType(), 1);
  // The picture is 100 pixels wide and 50 high. At 96 pixels per inch, 100 pixels make 2646 and 50
  // make 1323, so the height reported here comes from the 100 pixel side.
  EXPECT_EQ(canvas.GraphicHeight(PictureOf(gtBitmap)).AsUnits, 2646);
  EXPECT_EQ(canvas.GraphicWidth(PictureOf(gtBitmap)).AsUnits, 1323);
}

TEST(KXPCanvasTest, TextOutRightEndsAtX)
{
  TKXPPreview preview;
  preview.Canvas().TextOutRight(100, 10, "Right end", KXPMillimeters);
  const auto& text = dynamic_cast<const TKXPTextObject&>(*preview.ActivePage().Objects().front());
  EXPECT_EQ(text.X(), 10000 - preview.Canvas().TextWidth("Right end").AsUnits);
  EXPECT_EQ(text.Y(), 1000);
  EXPECT_EQ(text.Page(), 1);
  // Rules out a width of zero, with which the check of X would pass without any shift to the left.
  EXPECT_GT(preview.Canvas().TextWidth("Right end").AsUnits, 0);
}

TEST(KXPCanvasTest, TextBoxMeasuresWithoutRecordingWhenNotDrawn)
{
  TKXPPreview preview;
  TKXPCanvas& canvas = preview.Canvas();
  const long double oneLine = canvas.TextHeight(" ").AsUnits;
  // A bottom of 0 asks for automatic height, and empty text still measures as one line. The result
  // is in KXPUnits like AsUnits, so the tolerance of 30 is 0.3 mm.
  EXPECT_NEAR(static_cast<double>(canvas.TextBox(10, 10, 100, 0, "", taLeftJustify, false, KXPUnits)),
              static_cast<double>(oneLine), 30);
  EXPECT_TRUE(preview.ActivePage().Objects().empty());
  EXPECT_EQ(canvas.LastObject(), nullptr);
}

TEST(KXPCanvasTest, AutoHeightTextBoxHoldsEveryWrappedLine)
{
  TKXPPreview preview;
  TKXPCanvas& canvas = preview.Canvas();
  canvas.Font().Size = 10;
  const QString text = "alpha beta gamma delta epsilon zeta eta theta";
  // Measured only, in a box wide enough for the single word, so the LastObject() read below
  // belongs to the next call.
  const long double oneLine = canvas.TextBox(0, 0, 200, 0, "alpha", taLeftJustify, false, KXPMillimeters);
  const long double height = canvas.TextBox(10, 10, 30, 0, text, taLeftJustify, true, KXPMillimeters);
  EXPECT_GE(height, 3 * oneLine - 0.3L);
  const auto& box = dynamic_cast<const TKXPTextBoxObject&>(*canvas.LastObject());
  // The height comes back in millimetres and the box is kept in hundredths, starting at 1000,
  // hence the factor of 100.
  EXPECT_NEAR(box.Y2, 1000 + static_cast<double>(height) * 100, 1);

  // Drawn at printer resolution the box shows the same number of lines.
  const int lines = static_cast<int>(std::lround(static_cast<double>(height / oneLine)));
  // Lays the text out again at 600 dots per inch between the recorded edges, to show that the
  // breaks found while measuring also hold at a finer resolution.
  const TKXPTextBlock onPaper = LayoutTextBlock(text, box.Font, true, box.X(), box.X2, 0, 0, 600);
  EXPECT_EQ(onPaper.Lines.size(), lines);
  // Two device pixels of slack absorb the rounding of edges and line heights.
  EXPECT_LE(onPaper.Height(), UnitsToDevice(box.Y2 - box.Y(), 600) + 2);
}

TEST(KXPCanvasTest, FixedLineSpacingIsMeasuredAtThePitchItPrints)
{
  TKXPPreview preview;
  TKXPCanvas& canvas = preview.Canvas();
  canvas.Font().Size = 10;
  const QString threeLines = "one\ntwo\nthree";
  const long double plain = canvas.TextBox(0, 0, 80, 0, threeLines, taLeftJustify, tlTop, true, false, true, 0, 2,
                                           KXPMillimeters, TKXPClipInfo(), TKXPClipInfo(), kxpfsNone);
  const long double spaced = canvas.TextBox(0, 0, 80, 0, threeLines, taLeftJustify, tlTop, true, false, true, 1, 2,
                                            KXPMillimeters, TKXPClipInfo(), TKXPClipInfo(), kxpfsNone);
  // The two calls differ only in the 0 or 1 ahead of the spacing of 2 mm, and the spacing counts
  // only with 1. Three lines have two gaps between them, so the second box is 2 × 2 = 4 mm taller.
  EXPECT_NEAR(static_cast<double>(spaced - plain), 4.0, 0.3);
}

} // namespace
