/*
 * Checks the small pictures of a sheet: how millimetres become pixels, how a click becomes a
 * label, and what is drawn for turned, partly used and picture stocks. The geometry class works
 * out the label rectangles, and the tests use it to find the pixel to look at in a grabbed widget.
 * Positions count from 0, across and then down, while label numbers count from 1. In the sheet
 * data LabelRows is the number across and LabelCols the number down.
 */
#include "PageSupport.h"
#include "designer/view/KXDPvGeometry.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDPvSheet.h"
#include "designer/view/KXDesigner.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// A sheet of 210 x 297 mm in 213 x 300 pixels keeps the scale at 1 with 3 pixels to spare. QRect's
// right and bottom are the last pixels inside, so 5 to 104 is 100 pixels wide and 48 to 82 is 35
// high.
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
  // The point lies in the first label across and the second down: one full line of 2 labels comes
  // before it, so it is number 3.
  EXPECT_EQ(Strip.LabelNoAt(50, 60), 3);
  // The gap between the columns, and a shared edge that goes to the first label.
  EXPECT_EQ(Strip.LabelNoAt(105, 60), -1);
  EXPECT_EQ(Strip.LabelNoAt(104, 48), 1);
  TKXSheetInfo NoLabels = DefaultPreviewSheet();
  // With no labels across there is no width to share out, and the strip must answer 0.
  NoLabels.LabelRows = 0;
  Strip.SetSheetInfo(NoLabels);
  EXPECT_EQ(Strip.LabelWidth(), 0);

  // A click takes the page's stock first, then the label under it.
  ChangeStock(Designer.Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo = DefaultPreviewSheet(); });
  Designer.Sheet().SetVisible(true);
  Strip.SetSheetInfo(DefaultPreviewSheet());
  // Second label across and second down: 2 + 2 = 4.
  QTest::mouseClick(&Strip, Qt::LeftButton, {}, QPoint(160, 60));
  EXPECT_EQ(Designer.Page().CurrentLabel(), 4);
}

TEST(SheetPreviews, AClickOnALabelChoosesTheFirstLabelToPrint)
{
  TKXPvSheet Preview;
  int Events = 0;
  Preview.AfterPrintPositionChange = [&Events](TKXPvSheet*, int, int) { ++Events; };
  // Choosing a position is off until it is accepted, so this click must change nothing.
  QTest::mouseClick(&Preview, Qt::LeftButton, {}, QPoint(160, 90));
  EXPECT_EQ(Preview.FirstLabelPos(), QPoint(0, 0));
  Preview.SetAcceptFirstLabelPos(true);
  QTest::mouseClick(&Preview, Qt::LeftButton, {}, QPoint(160, 90));
  EXPECT_EQ(Preview.FirstLabelPos(), QPoint(1, 2));
  QTest::mouseClick(&Preview, Qt::LeftButton, {}, QPoint(160, 90));
  // Neither the second click on the chosen label nor this one beside it raises the event, so the
  // count stays at 1.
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
  // The turn carries the left edge to the bottom: the left margin of 4 comes back as the bottom
  // margin. The 8 labels down now lie across.
  Preview.SetSheetOrientation(QPageLayout::Landscape);
  EXPECT_EQ(Preview.SheetInfo().SheetWidth, 297);
  EXPECT_EQ(Preview.SheetInfo().LabelRows, 8);
  EXPECT_EQ(Preview.SheetInfo().LeftMargin, 14);
  EXPECT_EQ(Preview.SheetInfo().BottomMargin, 4);
  Preview.SetSheetOrientation(QPageLayout::Portrait);
  EXPECT_EQ(Preview.SheetInfo().LeftMargin, 4);
  EXPECT_EQ(Preview.SheetInfo().RightMargin, 6);
  EXPECT_EQ(Preview.SheetInfo().LabelRows, 2);

  // A clean sheet has no labels at all, and its label height must be 0.
  Preview.SetCleanSheet();
  EXPECT_EQ(Preview.SheetInfo().LabelRows, 0);
  EXPECT_EQ(Preview.LabelHeight(), 0);
}

// The turns are interleaved on purpose. If the two previews kept their upright stock in one shared
// place, the first would come back with the margin of 9 that belongs to the second.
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

TEST(SheetPreviews, LabelsBeforeTheFirstPositionInPrintOrderShowAsUsed)
{
  struct TCase {
    int Direction;
    // The first free label is second across and third down. Across first, 2 lines of 2 and 1 more
    // come before it, which makes 5. Down first, a whole column of 8 and 2 more come before it,
    // which makes 10.
    int Used;
  } const Cases[] = {{1, 5}, {2, 10}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Direction);
    TKXPvSheet Preview;
    Preview.SetSheetPrnDirection(Case.Direction);
    Preview.SetFirstLabelPos(QPoint(1, 2));
    const QImage Shown = Preview.grab().toImage();
    const TKXSheetInfo Sheet = Preview.SheetInfo();
    const TKXPvGeometry G(Sheet, Preview.width(), Preview.height());
    int Silver = 0;
    int White = 0;
    for (int i = 0; i < Sheet.LabelCols; ++i)
      for (int j = 0; j < Sheet.LabelRows; ++j) {
        const QColor At = Shown.pixelColor(G.LabelRect(j, i).center());
        Silver += At == QColor(192, 192, 192) ? 1 : 0;
        White += At == QColor(Qt::white) ? 1 : 0;
      }
    EXPECT_EQ(Silver, Case.Used);
    EXPECT_EQ(White, 16 - Case.Used);
    // Down then across, the whole first column comes first.
    EXPECT_EQ(Shown.pixelColor(G.LabelRect(0, 5).center()) == QColor(192, 192, 192), Case.Direction == 2);
  }
}

TEST(SheetPreviews, PictureStocksShowTheTurnedPictureAndEachLabelItsOwn)
{
  QTemporaryDir Temp;
  const auto Solid = [&Temp](const QString& Name, Qt::GlobalColor Colour) {
    QImage Picture(30, 20, QImage::Format_RGB32);
    Picture.fill(Colour);
    Picture.save(Temp.filePath(Name), "BMP");
  };
  Solid(QStringLiteral("Sheet.bmp"), Qt::red);
  // The turned picture has the name of the upright one with an underscore before the extension.
  Solid(QStringLiteral("Sheet_.bmp"), Qt::blue);
  Solid(QStringLiteral("One.bmp"), Qt::green);
  TKXSheetInfo Stock = DefaultPreviewSheet();
  Stock.LabelStyle = TKXSheetStyle::stImage;
  Stock.ImagePath = Temp.filePath(QStringLiteral("Sheet.bmp"));
  TKXPvSheet Preview;
  Preview.SetSheetInfo(Stock);
  Preview.SetSheetOrientation(QPageLayout::Landscape);
  EXPECT_EQ(Preview.Picture().pixelColor(0, 0), QColor(Qt::blue));
  Preview.SetSheetOrientation(QPageLayout::Portrait);
  EXPECT_EQ(Preview.Picture().pixelColor(0, 0), QColor(Qt::red));
  // With the turned picture gone, the next turn has to fall back on the upright one.
  QFile::remove(Temp.filePath(QStringLiteral("Sheet_.bmp")));
  Preview.SetSheetOrientation(QPageLayout::Landscape);
  EXPECT_EQ(Preview.Picture().pixelColor(0, 0), QColor(Qt::red));
  Preview.SetSheetOrientation(QPageLayout::Portrait);

  // Label 1 names its own picture; label 2's is missing and shows the stock's, not label 1's.
  Stock.imageNames = QStringLiteral("One.bmp/Missing.bmp/");
  Stock.ImageEachPath = Temp.path();
  Preview.SetSheetInfo(Stock);
  const QImage Shown = Preview.grab().toImage();
  const TKXPvGeometry G(Stock, Preview.width(), Preview.height());
  EXPECT_EQ(Shown.pixelColor(G.LabelRect(0, 0).center()), QColor(Qt::green));
  EXPECT_EQ(Shown.pixelColor(G.LabelRect(1, 0).center()), QColor(Qt::red));
  // Drawing the labels' own pictures must not replace the stock's picture.
  EXPECT_EQ(Preview.Picture().pixelColor(0, 0), QColor(Qt::red));
}

// An item counts only with the slash that ends it, so "10" without one gives nothing, while "50/"
// serves position 3 as well.
TEST(SheetPreviews, AMixedListRepeatsItsLastItem)
{
  EXPECT_EQ(MixListItem("50/", 3), "50");
  EXPECT_EQ(MixListItem("10/20/", 2), "20");
  EXPECT_EQ(MixListItem("10", 1), "");
}
