#include "designer/KXDPvGeometry.h"
#include "designer/KXDPvLabel.h"
#include "designer/KXDPvSheet.h"
#include "designer/KXDesigner.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(SheetPreviews, TheDefaultSheetFitsOnePixelPerMillimetre)
{
  // The geometry reads the record it is given while it lives.
  const TKXSheetInfo Sheet = DefaultPreviewSheet();
  const TKXPvGeometry G(Sheet, 213, 300);
  EXPECT_EQ(G.SheetWidthPx(), 210);
  EXPECT_EQ(G.SheetHeightPx(), 297);
  EXPECT_EQ(G.OffsetX(), 0);
  EXPECT_EQ(G.OffsetY(), 0);
  const QRect Label3 = G.LabelRect(0, 1);
  EXPECT_EQ(Label3.left(), 5);
  EXPECT_EQ(Label3.right(), 104);
  EXPECT_EQ(Label3.top(), 48);
  EXPECT_EQ(Label3.bottom(), 82);
}

TEST(SheetPreviews, TheStripTurnsPointsIntoLabelNumbers)
{
  TKXDesigner Designer;
  TKXPvLabel Strip;
  Strip.SetDesigner(&Designer);
  Strip.resize(213, 300);
  EXPECT_EQ(Strip.LabelNoAt(50, 60), 3);
  // The gap between the columns, and a shared edge that goes to the first label.
  EXPECT_EQ(Strip.LabelNoAt(105, 60), -1);
  EXPECT_EQ(Strip.LabelNoAt(104, 48), 1);
  TKXSheetInfo NoLabels = DefaultPreviewSheet();
  NoLabels.LabelRows = 0;
  Strip.SetSheetInfo(NoLabels);
  EXPECT_EQ(Strip.LabelWidth(), 0);

  // A click takes the page's stock first, then the label under it.
  Designer.SheetInfo = DefaultPreviewSheet();
  Designer.Sheet().SetVisible(true);
  Strip.SetSheetInfo(DefaultPreviewSheet());
  QTest::mouseClick(&Strip, Qt::LeftButton, {}, QPoint(160, 60));
  EXPECT_EQ(Designer.CurrentLabel, 4);
}

TEST(SheetPreviews, AClickOnALabelChoosesTheFirstLabelToPrint)
{
  TKXPvSheet Preview;
  int Events = 0;
  Preview.AfterPrintPositionChange = [&Events](TKXPvSheet*, int, int) { ++Events; };
  QTest::mouseClick(&Preview, Qt::LeftButton, {}, QPoint(160, 90));
  EXPECT_EQ(Preview.FirstLabelPos(), QPoint(0, 0));
  Preview.SetAcceptFirstLabelPos(true);
  QTest::mouseClick(&Preview, Qt::LeftButton, {}, QPoint(160, 90));
  EXPECT_EQ(Preview.FirstLabelPos(), QPoint(1, 2));
  QTest::mouseClick(&Preview, Qt::LeftButton, {}, QPoint(160, 90));
  QTest::mouseClick(&Preview, Qt::LeftButton, {}, QPoint(106, 90));
  EXPECT_EQ(Events, 1);
}

TEST(SheetPreviews, LandscapeAndBackRestoresTheStock)
{
  TKXPvSheet Preview;
  TKXSheetInfo Stock = DefaultPreviewSheet();
  Stock.LeftMargin = 4;
  Stock.RightMargin = 6;
  Preview.SetSheetInfo(Stock);
  Preview.SetSheetOrientation(QPageLayout::Landscape);
  EXPECT_EQ(Preview.SheetInfo().SheetWidth, 297);
  EXPECT_EQ(Preview.SheetInfo().LabelRows, 8);
  EXPECT_EQ(Preview.SheetInfo().LeftMargin, 14);
  EXPECT_EQ(Preview.SheetInfo().BottomMargin, 4);
  Preview.SetSheetOrientation(QPageLayout::Portrait);
  EXPECT_EQ(Preview.SheetInfo().LeftMargin, 4);
  EXPECT_EQ(Preview.SheetInfo().RightMargin, 6);
  EXPECT_EQ(Preview.SheetInfo().LabelRows, 2);

  Preview.SetCleanSheet();
  EXPECT_EQ(Preview.SheetInfo().LabelRows, 0);
  EXPECT_EQ(Preview.LabelHeight(), 0);
}

TEST(SheetPreviews, TwoTurnedPreviewsEachKeepTheirOwnStock)
{
  TKXPvSheet First;
  TKXPvSheet Second;
  TKXSheetInfo Narrow = DefaultPreviewSheet();
  Narrow.LeftMargin = 4;
  TKXSheetInfo Wide = DefaultPreviewSheet();
  Wide.LeftMargin = 9;
  First.SetSheetInfo(Narrow);
  Second.SetSheetInfo(Wide);
  First.SetSheetOrientation(QPageLayout::Landscape);
  Second.SetSheetOrientation(QPageLayout::Landscape);
  First.SetSheetOrientation(QPageLayout::Portrait);
  Second.SetSheetOrientation(QPageLayout::Portrait);
  EXPECT_EQ(First.SheetInfo().LeftMargin, 4);
  EXPECT_EQ(Second.SheetInfo().LeftMargin, 9);
}

TEST(SheetPreviews, AMixedListRepeatsItsLastItem)
{
  EXPECT_EQ(MixListItem("50/", 3), "50");
  EXPECT_EQ(MixListItem("10/20/", 2), "20");
  EXPECT_EQ(MixListItem("10", 1), "");
}
