#include "PageSupport.h"
#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDesigner.h"
#include "platform/Exceptions.h"
#include "support/AnsweringMessagePresenter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TKXSheetInfo RegularStock(long double Width, long double Height, int Across, int Down)
{
  TKXSheetInfo Info;
  Info.LabelName = "Test stock";
  Info.SheetWidth = Width;
  Info.SheetHeight = Height;
  Info.LabelRows = Across;
  Info.LabelCols = Down;
  return Info;
}

// A page sized like a host's, at 96 pixels per inch, with a stock applied.
struct TSheetFixture : testing::Test {
  TSheetFixture()
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(800, 600);
    Designer.Page().FollowStoredOrientation();
  }

  void Apply(const TKXSheetInfo& Info, QPageLayout::Orientation Orientation = QPageLayout::Portrait)
  {
    ASSERT_EQ(TakeSheet(Designer.Page(), Info, Orientation), QString());
  }

  TKXDesigner Designer;
};

TEST(SheetRecord, LabelSizesFromRegularStocks)
{
  const struct {
    TKXSheetInfo Info;
    long double Width;
    long double Height;
  } Cases[] = {
      {[] {
         TKXSheetInfo I = RegularStock(210, 297, 2, 8);
         I.LeftMargin = I.TopMargin = I.RightMargin = I.BottomMargin = 10;
         I.DistRows = 5;
         return I;
       }(),
       92.5L, 34.625L},
      {[] {
         TKXSheetInfo I = RegularStock(215.9L, 279.4L, 3, 10);
         I.LeftMargin = I.RightMargin = 4.7625L;
         I.TopMargin = I.BottomMargin = 12.7L;
         I.DistRows = 3.175L;
         return I;
       }(),
       66.675L, 25.4L},
      {RegularStock(100, 50, 1, 1), 100, 50},
  };
  for (const auto& Case : Cases) {
    EXPECT_NEAR(static_cast<double>(LabelWidthOf(Case.Info)), static_cast<double>(Case.Width), 1e-9);
    EXPECT_NEAR(static_cast<double>(LabelHeightOf(Case.Info)), static_cast<double>(Case.Height), 1e-9);
  }
}

TEST(SheetRecord, StockWithoutLabelsIsRefusedWithTheReason)
{
  TKXDesigner Designer;
  const TKXSheetInfo Empty = RegularStock(210, 297, 0, 8);
  EXPECT_EQ(LabelWidthOf(Empty), 0);
  EXPECT_TRUE(TakeSheet(Designer.Page(), Empty).contains("Test stock"));
  EXPECT_EQ(Designer.Page().Stock().SheetInfo.LabelRows, 0);
  EXPECT_EQ(Designer.Page().Stock().SheetInfo.SheetWidth, 0);
}

TEST(SheetRecord, StockWhoseLabelsHaveNoSizeIsRefused)
{
  const auto Mixed = [](const char* Width, const char* Height, int Count) {
    TKXSheetInfo I = RegularStock(210, 297, 0, 0);
    I.MixLBLCnt = Count;
    I.MixLBLInfo.Width = Width;
    I.MixLBLInfo.Height = Height;
    return I;
  };
  const struct {
    const char* Name;
    TKXSheetInfo Info;
  } Cases[] = {
      {"margins wider than the sheet",
       [] {
         TKXSheetInfo I = RegularStock(215.9L, 279.4L, 3, 10);
         I.LeftMargin = I.RightMargin = 200;
         return I;
       }()},
      {"no sheet size", RegularStock(0, 0, 3, 10)},
      {"mixed without shape rows", Mixed("", "", 3)},
      {"mixed with fewer shapes than labels", Mixed("90/90/", "40/40/", 3)},
      {"mixed shape of no height", Mixed("90/90/", "40/0/", 2)},
      {"mixed shape size unreadable", Mixed("90/9x/", "40/40/", 2)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TKXDesigner Designer;
    EXPECT_EQ(TakeSheet(Designer.Page(), Case.Info),
              "The label stock \"Test stock\" has labels without a size and cannot be used.");
    EXPECT_EQ(Designer.Page().Stock().SheetInfo.SheetWidth, 0);
  }
  EXPECT_TRUE(SheetInfoError(Mixed("90/90/", "40/40/", 2)).isEmpty());
}

TEST(SheetRecord, LargeStocksKeepAFlagPerLabel)
{
  TKXDesigner Designer;
  ASSERT_EQ(TakeSheet(Designer.Page(), RegularStock(1000, 1000, 40, 40)), QString());
  EXPECT_GE(Designer.Page().LabelSlots(), 1601u);
}

// Every label of a sheet is drawn and walked, so counts no sheet holds are
// damage; the largest real stocks stay far below the limits.
TEST(SheetRecord, CountsNoSheetHoldsAreDamage)
{
  TKXSheetInfo ManyShapes = RegularStock(1000, 1000, 0, 0);
  ManyShapes.MixLBLCnt = 1001;
  const struct {
    const char* Name;
    TKXSheetInfo Info;
  } Cases[] = {
      {"1,048,586 across", RegularStock(100000, 1000, 1048586, 1)},
      {"1,001 down", RegularStock(1000, 100000, 1, 1001)},
      {"101 by 100", RegularStock(1000, 1000, 101, 100)},
      {"1,001 shapes", ManyShapes},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_TRUE(SheetInfoError(Case.Info).contains("it is damaged")) << SheetInfoError(Case.Info).toStdString();
  }
  EXPECT_TRUE(SheetInfoError(RegularStock(1000, 1000, 100, 100)).isEmpty());
}

TEST(SheetRecord, OneShapeOfAMixedRecord)
{
  TKXMixLBLInfo Lists;
  Lists.Width = "60/45/";
  Lists.Height = "30/20/";
  Lists.Style = "2/4/";
  Lists.Left = "5/70/";
  Lists.HoleStyle = "0/3/";
  Lists.HoleLeft = "4/6/";
  Lists.HoleWidth = "9/8/";
  Lists.ImageName = "a.png/b.png/";
  Lists.Top = "60";
  Lists.WRound = " 2 /";

  const TKXMixLBLInfo First = SetOneMixLblInfo(Lists, 1);
  EXPECT_EQ(First.Width, "60");
  EXPECT_EQ(First.HoleLeft, "0");
  EXPECT_EQ(First.HoleWidth, "0");
  EXPECT_EQ(First.Top, "0");
  EXPECT_EQ(First.ImageName, "a.png");

  const TKXMixLBLInfo Second = SetOneMixLblInfo(Lists, 2);
  EXPECT_EQ(Second.Width, "45");
  EXPECT_EQ(Second.Style, "4");
  EXPECT_EQ(Second.HoleLeft, "6");
  EXPECT_EQ(Second.HoleTop, "0");

  const TKXMixLBLInfo Third = SetOneMixLblInfo(Lists, 3);
  EXPECT_EQ(Third.Width, "0");
  EXPECT_EQ(Third.ImageName, "");
  EXPECT_EQ(First.WRound, " 2 ");

  // The sheet pictures draw a shape past a short list's end with its last
  // item, trimmed, and take the hole items of a shape without a hole too.
  const TKXMixLBLInfo PicturedFirst = PicturedMixedShape(Lists, 1);
  EXPECT_EQ(PicturedFirst.HoleLeft, "4");
  EXPECT_EQ(PicturedFirst.WRound, "2");
  const TKXMixLBLInfo PicturedThird = PicturedMixedShape(Lists, 3);
  EXPECT_EQ(PicturedThird.Width, "45");
  EXPECT_EQ(PicturedThird.ImageName, "b.png");
  EXPECT_EQ(PicturedThird.Top, "0");
}

TEST(SheetRecord, MixedNumbersReadWithEitherSeparator)
{
  EXPECT_EQ(MixItemToFloat("12.5"), 12.5L);
  EXPECT_EQ(MixItemToFloat("12,5"), 12.5L);
  EXPECT_THROW(MixItemToFloat("12mm"), EConvertError);
}

TEST(SheetRecord, PictureNames)
{
  EXPECT_EQ(LandscapePictureName("/pics/a.bmp"), "/pics/a_.bmp");
  EXPECT_EQ(LandscapePictureName("/pics/label.jpeg"), "/pics/label_.jpeg");
  EXPECT_EQ(LandscapePictureName("/pics.d/label"), "/pics.d/label_");
  EXPECT_EQ(ConfinedPicturePath("/data/Image", "cd.png"), "/data/Image/cd.png");
  EXPECT_EQ(ConfinedPicturePath("/data/Image", "sub\\cd.png"), "/data/Image/sub/cd.png");
  EXPECT_EQ(ConfinedPicturePath("/data/Image/", "C:\\Program Files\\Image\\cd.png"), "/data/Image/cd.png");
  EXPECT_EQ(ConfinedPicturePath("/data/Image", "../../etc/passwd"), "");
  EXPECT_EQ(ListItem("a/b/c/", 2), "b");
  EXPECT_EQ(ListItem("a/b/c/", 4), "");
}

TEST_F(TSheetFixture, MixedLabelNumberAppliesItsShape)
{
  TKXSheetInfo Info = RegularStock(210, 297, 0, 0);
  Info.MixLBLCnt = 2;
  Info.MixLBLInfo.Width = "60/45/";
  Info.MixLBLInfo.Height = "30/20/";
  Info.MixLBLInfo.Style = "2/4/";
  Apply(Info);
  Designer.SetMixLblNo(2);
  EXPECT_EQ(Designer.Sheet().WidthMM(), 45);
  EXPECT_EQ(Designer.Sheet().HeightMM(), 20);
  Designer.UpdateClipRgn();
  EXPECT_EQ(Designer.MixLblStyle(), 3);
  Designer.SetMixLblNo(1);
  Designer.UpdateClipRgn();
  EXPECT_EQ(Designer.MixLblStyle(), 2);
  Designer.SetMixLblNo(3);
  EXPECT_EQ(Designer.Sheet().WidthMM(), 0);
  EXPECT_EQ(Designer.Sheet().HeightMM(), 0);
}

TEST_F(TSheetFixture, UnknownMixedStyleClipsToAPlainRectangle)
{
  TKXSheetInfo Info = RegularStock(210, 297, 0, 0);
  Info.MixLBLCnt = 2;
  Info.MixLBLInfo.Width = "60/60/";
  Info.MixLBLInfo.Height = "30/30/";
  Info.MixLBLInfo.Style = "3/9/";
  Apply(Info);
  Designer.SetMixLblNo(1);
  Designer.UpdateClipRgn();
  EXPECT_EQ(Designer.MixLblStyle(), 1);
  Designer.SetMixLblNo(2);
  Designer.UpdateClipRgn();
  const QRectF Box = Designer.ClipRgn().boundingRect();
  EXPECT_TRUE(Designer.ClipRgn().contains(Box.topLeft() + QPointF(0.5, 0.5)));
}

TEST_F(TSheetFixture, OutlineIsCentredAndNeverLeftOfZero)
{
  Apply(RegularStock(100, 50, 1, 1));
  // 800 pixels are 211.666 mm: (211.666 - 100) / 2 is 55.833 mm, 211.02
  // pixels, so the corner lies on pixel 211.
  EXPECT_EQ(Designer.Sheet().LeftMM(), PixelsToMM(211, 96));
  EXPECT_EQ(Designer.Sheet().PaintBox().Bounds().Width(), 378 + 3);
  Apply(RegularStock(400, 50, 1, 1));
  EXPECT_EQ(Designer.Sheet().LeftMM(), 0);
}

TEST_F(TSheetFixture, LandscapeTurnsTheLabelAndItsHole)
{
  TKXSheetInfo Info = RegularStock(50, 30, 1, 1);
  Info.HoleStyle = TKXHoleStyle::hsEllipse;
  Info.HoleLeft = 5;
  Info.HoleTop = 10;
  Info.HoleWidth = 8;
  Info.HoleHeight = 4;
  Apply(Info, QPageLayout::Landscape);
  const TKXSheet& Sheet = Designer.Sheet();
  EXPECT_EQ(Sheet.WidthMM(), 30);
  EXPECT_EQ(Sheet.HeightMM(), 50);
  EXPECT_EQ(Sheet.HoleLeft(), 10);
  EXPECT_EQ(Sheet.HoleTop(), 37);
  EXPECT_EQ(Sheet.HoleWidth(), 4);
  EXPECT_EQ(Sheet.HoleHeight(), 8);
  EXPECT_EQ(Designer.PrinterOrientation(), QPageLayout::Landscape);
}

TEST(SheetRecord, OrientationIsIgnoredOnAnUnnumberedPage)
{
  TKXDesigner Designer;
  ChangeStock(Designer.Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo = RegularStock(50, 30, 1, 1); });
  Designer.SetPrinterOrientation(QPageLayout::Landscape);
  EXPECT_EQ(Designer.PrinterOrientation(), QPageLayout::Portrait);
}

// Objects are measured from the label's corner: an outline centred again
// shows them with it, their millimetres untouched.
TEST_F(TSheetFixture, ObjectsFollowTheOutlineWhenItMoves)
{
  Apply(RegularStock(100, 50, 1, 1));
  auto* Object = Designer.AdoptObject(std::make_unique<TKXGraphic>(Designer.Page()));
  Object->SetObjectBounds(10, 5, 20, 10);
  const TRect Before = Object->BoundsRect();
  const TRect OutlineBefore = Designer.Sheet().PaintBox().Bounds();
  Designer.resize(600, 500);
  Apply(RegularStock(100, 50, 1, 1));
  const TRect Outline = Designer.Sheet().PaintBox().Bounds();
  ASSERT_NE(Outline.Left, OutlineBefore.Left);
  EXPECT_EQ(Object->ObjectLeftMM(), 10);
  EXPECT_EQ(Object->ObjectTopMM(), 5);
  EXPECT_EQ(Object->BoundsRect().Left - Outline.Left, Before.Left - OutlineBefore.Left);
  EXPECT_EQ(Object->BoundsRect().Top - Outline.Top, Before.Top - OutlineBefore.Top);
}

TEST_F(TSheetFixture, ZoomKeepsMillimetres)
{
  Apply(RegularStock(100, 50, 1, 1));
  auto* Object = Designer.AdoptObject(std::make_unique<TKXGraphic>(Designer.Page()));
  Object->SetObjectBounds(30, 40, 10, 10);
  Designer.SetZoom(250);
  EXPECT_EQ(Object->ObjectLeftMM(), 30);
  EXPECT_EQ(Object->Width(), 94);
  EXPECT_EQ(Object->Zoom(), 250);
}

TEST_F(TSheetFixture, RulerPositionIsReportedInMillimetres)
{
  long double X = -1;
  long double Y = -1;
  Designer.Events().SetRulerPosition = [&](TKXDesigner*, long double AX, long double AY) {
    X = AX;
    Y = AY;
  };
  Designer.SetRulerUnit(TRulerUnit::ruInch);
  Designer.SetMousePosition(96, 192);
  EXPECT_NEAR(static_cast<double>(X), 25.4, 1e-9);
  EXPECT_NEAR(static_cast<double>(Y), 50.8, 1e-9);
}

TEST_F(TSheetFixture, ModifiedFiresOnEveryWrite)
{
  int Fired = 0;
  Designer.Events().ChangeModified = [&](TKXDesigner*) { ++Fired; };
  Designer.SetModified(false);
  Designer.SetModified(false);
  EXPECT_EQ(Fired, 2);
}

} // namespace

TEST_F(TSheetFixture, PrintedClipFollowsTheCurrentLabelShape)
{
  TKXSheetInfo Info = RegularStock(210, 297, 3, 7);
  Info.LabelStyle = TKXSheetStyle::stEllipse;
  Info.HoleStyle = TKXHoleStyle::hsRectangle;
  Info.HoleLeft = 2;
  Info.HoleWidth = 5;
  Apply(Info);
  TKXLabelClipShape Regular = Designer.Page().LabelClipShape();
  EXPECT_EQ(Regular.OuterType, ctEllipse);
  EXPECT_EQ(Regular.InnerType, ctRectangle);
  EXPECT_EQ(Regular.Width, Designer.Sheet().WidthMM());
  EXPECT_EQ(Regular.HoleWidth, 5);

  Info.MixLBLCnt = 2;
  Info.MixLBLInfo.Width = "60/45,5/";
  Info.MixLBLInfo.Height = "30/20/";
  Info.MixLBLInfo.Style = "0/3/";
  Info.MixLBLInfo.HoleStyle = "2/0/";
  Info.MixLBLInfo.HoleWidth = "9/8/";
  Apply(Info);
  Designer.SetMixLblNo(1);
  const TKXLabelClipShape First = Designer.Page().LabelClipShape();
  EXPECT_EQ(First.OuterType, ctNone);
  EXPECT_EQ(First.InnerType, ctRectangle);
  EXPECT_EQ(First.HoleWidth, 9);
  Designer.SetMixLblNo(2);
  const TKXLabelClipShape Second = Designer.Page().LabelClipShape();
  EXPECT_EQ(Second.OuterType, ctEllipse);
  EXPECT_EQ(Second.Width, 45.5L);
  EXPECT_EQ(Second.InnerType, ctNone);
}

TEST_F(TSheetFixture, AStockOnTheInchRulerKeepsItsMillimetres)
{
  Designer.SetRulerUnit(TRulerUnit::ruInch);
  Apply(RegularStock(50, 30, 1, 1));
  EXPECT_NEAR(static_cast<double>(Designer.Sheet().WidthMM()), 50, 1e-9);
  EXPECT_NEAR(static_cast<double>(Designer.Sheet().HeightMM()), 30, 1e-9);
  EXPECT_NEAR(static_cast<double>(Designer.Sheet().Width()), 50 / 25.4, 1e-9);
  Designer.SetPrinterOrientation(QPageLayout::Landscape);
  EXPECT_NEAR(static_cast<double>(Designer.Sheet().WidthMM()), 30, 1e-9);
  EXPECT_NEAR(static_cast<double>(Designer.Sheet().HeightMM()), 50, 1e-9);
}

TEST_F(TSheetFixture, TheLabelsClipIsTheSameOnEitherRuler)
{
  TKXSheetInfo Info = RegularStock(60, 40, 1, 1);
  Info.RoundWidth = Info.RoundHeight = 3;
  Info.HoleStyle = TKXHoleStyle::hsEllipse;
  Info.HoleLeft = 20;
  Info.HoleTop = 10;
  Info.HoleWidth = 12;
  Info.HoleHeight = 12;
  Apply(Info);
  Designer.UpdateClipRgn();
  const QPainterPath InMillimetres = Designer.ClipRgn();
  ASSERT_FALSE(InMillimetres.isEmpty());
  Designer.SetRulerUnit(TRulerUnit::ruInch);
  Apply(Info);
  Designer.UpdateClipRgn();
  EXPECT_EQ(Designer.ClipRgn(), InMillimetres);
}
