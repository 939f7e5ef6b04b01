/*
 * Checks what is recorded on preview pages for a sheet of labels: the stock's outlines, and the
 * design's content repeated on each label. The outline tests call RecordGridOutlines or
 * RecordMixedOutlines directly, while the walk tests let TKXLabelWalk lay out content and outlines
 * from a TKXPrintPlan. Results are read back from the pages' objects, told apart by ShapeType: 0
 * for content, 1 for outlines. Stocks are given in millimetres and recorded positions in
 * hundredths of a millimetre. The last test draws the page and looks at pixels, because clipping
 * shows only in the image.
 */
#include "BoxObject.h"
#include "PageSupport.h"
#include "designer/print/KXDLabelWalk.h"
#include "designer/view/KXDesigner.h"
#include "printengine/KXPPage.h"
#include "support/PrintableBox.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A4 with 2 labels across and 8 down, 99 x 33.75 mm each.
TKXSheetInfo TwoBySixteen()
{
  // The label size follows from the rest: (210 - 2 x 5 - 2) / 2 = 99 mm wide and (297 - 2 x 10 - 7
  // x 1) / 8 = 33.75 mm high. Changing a margin or a gap shifts nearly every expected number
  // below.
  TKXSheetInfo Info;
  Info.LabelName = "2x8";
  Info.SheetCode = "A4";
  Info.SheetWidth = 210;
  Info.SheetHeight = 297;
  // LabelRows is the number of labels across and LabelCols the number down. DistRows is likewise
  // the gap between neighbours across and DistCols the gap down.
  Info.LabelRows = 2;
  Info.LabelCols = 8;
  Info.LeftMargin = Info.RightMargin = 5;
  Info.TopMargin = Info.BottomMargin = 10;
  Info.DistRows = 2;
  Info.DistCols = 1;
  Info.RoundWidth = 1.5L;
  Info.RoundHeight = 1;
  return Info;
}

// Holds a designer and a preview, made anew for each test. A test calls Use to give the designer
// its stock before it records anything.
class SheetPrintTest : public testing::Test {
protected:
  // Returns void because ASSERT_EQ needs that. A failed assertion leaves Use, not the test that
  // called it.
  void Use(const TKXSheetInfo& Info, QPageLayout::Orientation Orientation = QPageLayout::Portrait)
  {
    Designer.SetPixelsPerInch(96);
    Designer.Page().FollowStoredOrientation();
    ASSERT_EQ(TakeSheet(Designer.Page(), Info, Orientation), QString());
  }

  // Printables of a page by their mark: 1 for the stock's shapes.
  static std::vector<const TKXPBaseObject*> Marked(const TKXPPage& Page, int ShapeType)
  {
    // The pointers belong to the page and are good only while it keeps its objects.
    std::vector<const TKXPBaseObject*> Found;
    for (const auto& Object : Page.Objects())
      if (Object->ShapeType() == ShapeType)
        Found.push_back(Object.get());
    return Found;
  }

  TKXDesigner Designer;
  TKXPPreview Preview;
};

TEST_F(SheetPrintTest, RegularSheetRecordsEachLabelRowByRowWithItsHole)
{
  TKXSheetInfo Info = TwoBySixteen();
  Info.HoleStyle = TKXHoleStyle::hsEllipse;
  Info.HoleLeft = 10;
  Info.HoleTop = 5;
  Info.HoleWidth = 6;
  Info.HoleHeight = 4;
  Use(Info);
  // The last two arguments shift everything, in millimetres to the right and down.
  RecordGridOutlines(Preview, Designer.Page().Stock(), 0, 0);
  const auto Shapes = Marked(Preview.ActivePage(), 1);
  ASSERT_EQ(Shapes.size(), 32U);
  // Label, then its hole; the second label of the first row lies 99 + 2 mm to the right.
  EXPECT_EQ(Shapes.at(0)->ShapeID(), KXPShapeRoundRect);
  // A box reads left, top, right, bottom: 5 and 10 mm, then 5 + 99 = 104 and 10 + 33.75 = 43.75
  // mm.
  EXPECT_EQ(BoxOf(*Shapes.at(0)), (TBox{500, 1000, 10400, 4375}));
  EXPECT_EQ(Shapes.at(1)->ShapeID(), KXPShapeEllipse);
  // The hole is placed from its label's corner: 5 + 10 = 15 mm from the left and 10 + 5 = 15 mm
  // from the top, 6 x 4 mm in size.
  EXPECT_EQ(BoxOf(*Shapes.at(1)), (TBox{1500, 1500, 2100, 1900}));
  EXPECT_EQ(BoxOf(*Shapes.at(2)), (TBox{10600, 1000, 20500, 4375}));
  // Two objects a label make index 4 the third label, the first of the second row: its top is 10 +
  // 33.75 + 1 = 44.75 mm.
  EXPECT_EQ(BoxOf(*Shapes.at(4)), (TBox{500, 4475, 10400, 7850}));
  // Calling again records everything a second time.
  RecordGridOutlines(Preview, Designer.Page().Stock(), 2, -1);
  const auto Twice = Marked(Preview.ActivePage(), 1);
  ASSERT_EQ(Twice.size(), 64U);
  // Index 32 opens the second pass, shifted by 2 and -1 mm: left 5 + 2 = 7, top 10 - 1 = 9.
  EXPECT_EQ(BoxOf(*Twice.at(32)), (TBox{700, 900, 10600, 4275}));
}

TEST_F(SheetPrintTest, EachLabelStyleRecordsItsOwnShape)
{
  struct TCase {
    TKXSheetStyle Style;
    std::size_t Shapes;
    int Kind;
  };
  // The disc and free styles have no grid outline, so their Kind of 0 is never compared.
  const TCase Cases[] = {{TKXSheetStyle::stRectangle, 16, KXPShapeRoundRect},
                         {TKXSheetStyle::stEllipse, 16, KXPShapeEllipse},
                         {TKXSheetStyle::stCDDisc, 0, 0},
                         {TKXSheetStyle::stFree, 0, 0}};
  for (const TCase& Case : Cases) {
    TKXSheetInfo Info = TwoBySixteen();
    Info.LabelStyle = Case.Style;
    Use(Info);
    // Recording adds to the page, so each style needs an empty preview for its count.
    TKXPPreview Fresh;
    RecordGridOutlines(Fresh, Designer.Page().Stock(), 0, 0);
    const auto Shapes = Marked(Fresh.ActivePage(), 1);
    ASSERT_EQ(Shapes.size(), Case.Shapes) << static_cast<int>(Case.Style);
    if (!Shapes.empty()) {
      EXPECT_EQ(Shapes.front()->ShapeID(), Case.Kind);
    }
  }
}

TEST_F(SheetPrintTest, LandscapeSheetTurnsWithItsRightEdgeAtTheTop)
{
  Use(TwoBySixteen(), QPageLayout::Landscape);
  // Use turns the designer's page; the preview has an orientation of its own, set to match.
  Preview.SetOrientation(KXPLandscape);
  RecordGridOutlines(Preview, Designer.Page().Stock(), 0, 0);
  const auto Shapes = Marked(Preview.ActivePage(), 1);
  ASSERT_EQ(Shapes.size(), 16U);
  // The first label down the sheet lies at the page's left; the right column at the top.
  const TBox First = BoxOf(*Shapes.at(0));
  // Labels are still recorded in the upright sheet's order, so these two are the left and right
  // labels of its first row, which the turn puts one above the other. Both keep the 10 mm top
  // margin as X. The right one starts at the 5 mm right margin, the left one below it at 5 + 99 +
  // 2 = 106 mm.
  const TBox Second = BoxOf(*Shapes.at(1));
  EXPECT_EQ(First.X, 1000);
  EXPECT_EQ(Second.X, 1000);
  EXPECT_GT(First.Y, Second.Y);
  EXPECT_EQ(Second.Y, 500);
}

TEST_F(SheetPrintTest, MixedSheetRecordsEachListedShapeAndItsPicture)
{
  QTemporaryDir Folder;
  QImage Picture(20, 10, QImage::Format_RGB32);
  Picture.fill(Qt::red);
  ASSERT_TRUE(Picture.save(Folder.filePath("shape.png")));
  TKXSheetInfo Info;
  Info.LabelName = "mixed";
  Info.SheetWidth = 210;
  Info.SheetHeight = 297;
  Info.MixLBLCnt = 3;
  Info.ImagePath = Folder.path() + "/";
  // Each list has one entry per shape, ended by a slash: here a rounded rectangle, an ellipse and
  // a picture. The rounding and image lists below hold a single entry, as there is one rounded
  // shape and one picture.
  Info.MixLBLInfo.Style = "1/3/4/";
  Info.MixLBLInfo.Left = "10/60/110/";
  Info.MixLBLInfo.Top = "20/20/20/";
  Info.MixLBLInfo.Width = "40/40/40/";
  Info.MixLBLInfo.Height = "30/30/30/";
  Info.MixLBLInfo.HRound = "1/";
  Info.MixLBLInfo.WRound = "2/";
  Info.MixLBLInfo.ImageName = "shape.png/";
  Use(Info);
  RecordMixedOutlines(Preview, Designer.Page().Stock(), 0, 0);
  const auto Shapes = Marked(Preview.ActivePage(), 1);
  ASSERT_EQ(Shapes.size(), 3U);
  EXPECT_EQ(Shapes.at(0)->ShapeID(), KXPShapeRoundRect);
  EXPECT_EQ(BoxOf(*Shapes.at(0)), (TBox{1000, 2000, 5000, 5000}));
  EXPECT_EQ(Shapes.at(1)->ShapeID(), KXPShapeEllipse);
  EXPECT_EQ(BoxOf(*Shapes.at(1)), (TBox{6000, 2000, 10000, 5000}));
  // The picture takes the label's full 40 x 30 mm, although its own 20 x 10 pixels have another
  // proportion.
  EXPECT_EQ(BoxOf(*Shapes.at(2)), (TBox{11000, 2000, 15000, 5000}));
  EXPECT_NE(dynamic_cast<const TKXPGraphicObject*>(Shapes.at(2)), nullptr);
}

// Adds one small object to the design, 1 mm right of and 2 mm below the label's corner, so each
// printed label leaves exactly one content object to count and locate.
class LabelWalkTest : public SheetPrintTest {
protected:
  void SetUp() override
  {
    Use(TwoBySixteen());
    auto* Box = static_cast<TBoxObject*>(Designer.AdoptObject(std::make_unique<TBoxObject>(Designer.Page())));
    Box->SetObjectBounds(1, 2, 10, 5);
  }

  // The corners of the content recorded on each page, in order.
  std::vector<std::vector<QPoint>> Walk(const TKXPrintPlan& Plan)
  {
    TKXPageContentSource Content(Designer.Page());
    TKXLabelWalk Walker(Designer.Page(), Content);
    // Tests call Walk several times on the same Preview and expect the pages of the last call
    // alone, so Record must start afresh and not append as RecordGridOutlines does.
    Walker.Record(Preview, Plan);
    std::vector<std::vector<QPoint>> Pages;
    for (int p = 1; p <= Preview.NumPages(); ++p) {
      Pages.emplace_back();
      for (const TKXPBaseObject* Object : Marked(Preview.GetPage(p), 0))
        Pages.back().push_back(QPoint(Object->X(), Object->Y()));
    }
    return Pages;
  }
};

TEST_F(LabelWalkTest, LabelsFillSheetsFromTheFirstLabelInTheChosenDirection)
{
  struct TCase {
    int Labels, Row, Col, Direction;
    std::vector<std::size_t> PerPage;
    QPoint First;
    QPoint Second;
  };
  // Label corners: across 5 + 101 k, down 10 + 34.75 k mm; content 1 and 2 mm inside.
  const TCase Cases[] = {
      {13, 0, 0, 1, {13}, {600, 1200}, {10700, 1200}},    {16, 0, 0, 1, {16}, {600, 1200}, {10700, 1200}},
      {20, 0, 0, 1, {16, 4}, {600, 1200}, {10700, 1200}}, {7, 0, 0, 2, {7}, {600, 1200}, {600, 4675}},
      {4, 2, 1, 1, {4}, {10700, 8150}, {600, 11625}},     {16, 7, 1, 1, {1, 15}, {10700, 25525}, {600, 1200}},
  };
  // Two cases to trace: row 2, column 1 starts at 5 + 101 + 1 = 107 and 10 + 2 x 34.75 + 2 = 81.5
  // mm, then wraps to the next row at 6 mm. Row 7, column 1 is the sheet's last label, so one
  // label prints there and 15 go on to a second sheet.
  for (const TCase& Case : Cases) {
    TKXPrintPlan Plan;
    Plan.LabelCount = Case.Labels;
    Plan.FirstLabelRow = Case.Row;
    Plan.FirstLabelCol = Case.Col;
    Plan.Direction = Case.Direction;
    const auto Pages = Walk(Plan);
    std::vector<std::size_t> PerPage;
    for (const auto& Page : Pages)
      PerPage.push_back(Page.size());
    EXPECT_EQ(PerPage, Case.PerPage) << Case.Labels << " labels from " << Case.Row << "," << Case.Col;
    // The pages are joined because the second label may already be on the next page, as in the
    // last case.
    std::vector<QPoint> All;
    for (const auto& Page : Pages)
      All.insert(All.end(), Page.begin(), Page.end());
    ASSERT_GE(All.size(), 2U);
    EXPECT_EQ(All.at(0), Case.First) << Case.Labels;
    EXPECT_EQ(All.at(1), Case.Second) << Case.Labels;
  }
}

TEST_F(LabelWalkTest, SheetsAreWholeAndOutlinesComeOncePerSheetAfterTheLabels)
{
  TKXPrintPlan Plan;
  Plan.Unit = TKXPrintUnit::BySheets;
  Plan.SheetCount = 3;
  const auto Pages = Walk(Plan);
  ASSERT_EQ(Pages.size(), 3U);
  for (int p = 1; p <= 3; ++p) {
    const auto& Objects = Preview.GetPage(p).Objects();
    // 16 labels with one content object each and 16 outlines. Content comes first and the outlines
    // last.
    ASSERT_EQ(Objects.size(), 32U);
    EXPECT_EQ(Objects.front()->ShapeType(), 0);
    EXPECT_EQ(Objects.back()->ShapeType(), 1);
    EXPECT_EQ(Marked(Preview.GetPage(p), 1).size(), 16U);
  }
  Plan.SinglePage = true;
  EXPECT_EQ(Walk(Plan).size(), 1U);
}

TEST_F(LabelWalkTest, PrinterOffsetsMoveContentAndOutlinesAlike)
{
  Designer.Page().SetPrinterOffsets(2, -1);
  TKXPrintPlan Plan;
  Plan.ApplyMargin = true;
  const auto Pages = Walk(Plan);
  ASSERT_EQ(Pages.size(), 1U);
  // Content moves from 6 and 12 mm to 6 + 2 = 8 and 12 - 1 = 11 mm; the outline moves by the same
  // amounts.
  EXPECT_EQ(Pages.front().front(), QPoint(800, 1100));
  EXPECT_EQ(BoxOf(*Marked(Preview.ActivePage(), 1).front()), (TBox{700, 900, 10600, 4275}));
}

TEST_F(LabelWalkTest, StoppingEndsTheWalkAfterTheSheetItIsOn)
{
  TKXPageContentSource Content(Designer.Page());
  TKXLabelWalk Walker(Designer.Page(), Content);
  std::vector<int> Done;
  // Answers false as soon as Labels reaches 3. The sheet is still finished with all 16 labels and
  // reported to OnSheetDone, and the other three sheets are not begun.
  Walker.OnSheet = [](int, int Labels) { return Labels < 3; };
  Walker.OnSheetDone = [&](int Sheet) { Done.push_back(Sheet); };
  TKXPrintPlan Plan;
  Plan.Unit = TKXPrintUnit::BySheets;
  Plan.SheetCount = 4;
  EXPECT_EQ(Walker.Record(Preview, Plan), 1);
  EXPECT_EQ(Done, std::vector<int>{1});
  EXPECT_EQ(Marked(Preview.ActivePage(), 0).size(), 16U);
}

// Each label of a mixed sheet is clipped by its own shape from the stock,
// not by the shape being edited: a box larger than every shape fills the
// wide first label and only the narrow, short second one.
TEST(MixedSheetWalk, EachLabelIsClippedByItsOwnShape)
{
  TKXDesigner Designer;
  Designer.SetPixelsPerInch(96);
  Designer.Page().FollowStoredOrientation();
  TKXSheetInfo Info;
  Info.LabelName = "two shapes";
  Info.SheetWidth = 210;
  Info.SheetHeight = 297;
  Info.MixLBLCnt = 2;
  Info.MixLBLInfo.Style = "1/1/";
  Info.MixLBLInfo.Left = "10/70/";
  Info.MixLBLInfo.Top = "20/20/";
  Info.MixLBLInfo.Width = "40/20/";
  Info.MixLBLInfo.Height = "30/15/";
  ASSERT_EQ(TakeSheet(Designer.Page(), Info), QString());
  auto* Box = static_cast<TBoxObject*>(Designer.AdoptObject(std::make_unique<TBoxObject>(Designer.Page())));
  // Reaches from -5 to 55 mm across and -5 to 45 mm down, past every edge of both labels, so
  // whatever is missing in the image was clipped.
  Box->SetObjectBounds(-5, -5, 60, 50);
  Box->SetBrush({clBlack, bsSolid});
  TKXPPreview Preview;
  // Header, footer and, through DrawSheet below, the outlines are left out, so black pixels come
  // from the box.
  Preview.Header().SetVisible(false);
  Preview.Footer().SetVisible(false);
  Preview.ClippingEnabled = Preview.ClippingOuter = true;
  Preview.SetPageSize(210, 297, KXPMillimeters);
  TKXPageContentSource Source(Designer.Page());
  TKXPrintPlan Plan;
  Plan.Unit = TKXPrintUnit::BySheets;
  Plan.DrawSheet = false;
  TKXLabelWalk(Designer.Page(), Source).Record(Preview, Plan);
  const QImage Page = Preview.GetPage(1).Draw(96);
  // Turns millimetres on the sheet into a pixel at the 96 dots per inch drawn above: 45 mm is 45 x
  // 96 / 25.4 = 170.08, pixel 170.
  auto Inked = [&Page](long double XMM, long double YMM) {
    return Page.pixelColor(static_cast<int>(XMM * 96 / 25.4L), static_cast<int>(YMM * 96 / 25.4L)) == QColor(Qt::black);
  };
  EXPECT_TRUE(Inked(10 + 35, 20 + 25)) << "inside the first, 40 x 30 label";
  EXPECT_TRUE(Inked(70 + 15, 20 + 10)) << "inside the second, 20 x 15 label";
  // The second label ends at 90 mm across and 35 mm down. Clipped by the first shape's 40 x 30 mm
  // instead, it would reach 110 and 50 mm, and both points checked here, (100, 25) and (80, 45),
  // would be black.
  EXPECT_FALSE(Inked(70 + 30, 20 + 5)) << "right of the second label";
  EXPECT_FALSE(Inked(70 + 10, 20 + 25)) << "below the second label";
}

} // namespace
