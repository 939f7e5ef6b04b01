#include "printengine/KXPPreview.h"
#include "support/AnsweringMessagePresenter.h"

#include <gtest/gtest.h>

namespace {

TEST(KXPValueTest, UnitViewsStoreWholeHundredthsWithHalvesToEven)
{
  TKXPValue value;
  value.SetAsMillimeters(12);
  EXPECT_EQ(value.AsUnits(), 1200);
  EXPECT_NEAR(static_cast<double>(value.AsInches()), 0.472440944, 1e-9);
  value.SetAsInches(1);
  EXPECT_EQ(value.AsUnits(), 2540);
  value.SetAsMillimeters(0.125L);
  EXPECT_EQ(value.AsUnits(), 12);
  value.SetAsMillimeters(0.375L);
  EXPECT_EQ(value.AsUnits(), 38);
  value.SetAsCentimeters(1.5L);
  EXPECT_EQ(value.AsUnits(), 1500);
  value.SetAsUnits(2540);
  EXPECT_EQ(value.AsScreenPixels(), 96);
  value.SetAsScreenPixels(96);
  EXPECT_EQ(value.AsUnits(), 2540);
}

TEST(KXPValueTest, UnitWritesAnnounceEvenWhenEqualButUnitsWritesDoNot)
{
  TKXPValue value;
  int announced = 0;
  value.OnChange = [&](TKXPValue* Sender) {
    EXPECT_EQ(Sender, &value);
    ++announced;
  };
  value.SetAsMillimeters(12);
  value.SetAsMillimeters(12);
  value.SetAsUnits(5);
  EXPECT_EQ(announced, 2);
}

TEST(KXPValueTest, MeasureToUnitsConvertsEveryUnit)
{
  EXPECT_EQ(MeasureToUnits(KXPUnits, 12.5L), 12);
  EXPECT_EQ(MeasureToUnits(KXPUnits, 13.5L), 14);
  EXPECT_EQ(MeasureToUnits(KXPMillimeters, 10), 1000);
  EXPECT_EQ(MeasureToUnits(KXPCentimeters, 1.5L), 1500);
  EXPECT_EQ(MeasureToUnits(KXPInches, 1), 2540);
  const TKXPUnits units = TKXPUnits::FromUnits(2540);
  EXPECT_DOUBLE_EQ(static_cast<double>(units.AsMillimeters), 25.4);
  EXPECT_DOUBLE_EQ(static_cast<double>(units.AsCentimeters), 2.54);
  EXPECT_DOUBLE_EQ(static_cast<double>(units.AsInches), 1.0);
}

TEST(KXPPageSetupTest, PaperSizesFollowTheOrientation)
{
  TKXPPreview preview;
  EXPECT_EQ(preview.PaperSize(), A4);
  EXPECT_EQ(preview.PageWidth().AsUnits(), 21000);
  EXPECT_EQ(preview.PageHeight().AsUnits(), 29700);
  preview.SetOrientation(KXPLandscape);
  EXPECT_EQ(preview.PageWidth().AsUnits(), 29700);
  EXPECT_EQ(preview.PageHeight().AsUnits(), 21000);
  preview.SetPaperSize(Letter);
  EXPECT_EQ(preview.PageWidth().AsUnits(), 27940);
  EXPECT_EQ(preview.PageHeight().AsUnits(), 21590);
  EXPECT_EQ(preview.PaperSize(), Letter);
  preview.SetOrientation(KXPPortrait);
  EXPECT_EQ(preview.PageWidth().AsUnits(), 21590);
  EXPECT_EQ(preview.PageHeight().AsUnits(), 27940);
}

TEST(KXPPageSetupTest, SetPageSizeIsCustomAndAnnounced)
{
  TKXPPreview preview;
  int announced = 0;
  preview.OnPageSizeChange = [&] { ++announced; };
  preview.SetPageSize(4, 6, KXPInches);
  EXPECT_EQ(preview.PaperSize(), Custom);
  EXPECT_EQ(preview.PageWidth().AsUnits(), 10160);
  EXPECT_EQ(preview.PageHeight().AsUnits(), 15240);
  EXPECT_EQ(announced, 1);
  preview.SetOrientation(KXPPortrait);
  EXPECT_EQ(announced, 1);
}

TEST(KXPPageSetupTest, ZeroCustomPaperRendersAndPrintsNothingWithoutFault)
{
  TKXPPreview preview;
  preview.SetPaperSize(Custom);
  EXPECT_EQ(preview.PageWidth().AsUnits(), 0);
  EXPECT_EQ(preview.PageHeight().AsUnits(), 0);
  preview.Canvas().Rectangle(1, 1, 2, 2, KXPMillimeters);
  EXPECT_TRUE(preview.ActivePage().Draw(96).isNull());
}

TEST(KXPPageSetupTest, MarginsAndShadowDefaultsAndRepaints)
{
  TKXPMargins margins;
  EXPECT_EQ(margins.Left().AsUnits(), 1500);
  EXPECT_EQ(margins.Top().AsUnits(), 2000);
  EXPECT_EQ(margins.Right().AsUnits(), 1500);
  EXPECT_EQ(margins.Bottom().AsUnits(), 2500);
  EXPECT_EQ(margins.Pen().Color, clSilver);
  EXPECT_EQ(margins.Pen().Style, psDot);
  int repaints = 0;
  margins.OnRepaint = [&] { ++repaints; };
  margins.SetVisible(true);
  EXPECT_EQ(repaints, 1);

  TKXPShadow shadow;
  shadow.OnRepaint = [&] { ++repaints; };
  shadow.SetWidth(3);
  shadow.SetVisible(true);
  EXPECT_EQ(repaints, 1);
  shadow.SetColor(clRed);
  EXPECT_EQ(repaints, 2);
}

TEST(KXPPreviewTest, MisuseBoxNamesTheClassAndKeepsThePage)
{
  TKXPPreview preview;
  preview.NewPage();
  preview.NewPage();
  preview.SetCurrentPage(2);
  for (int wrong : {5, 0, -1}) {
    preview.SetCurrentPage(wrong);
    EXPECT_EQ(preview.CurrentPage(), 2);
  }
  ASSERT_EQ(TestPresenter().Shown().size(), 3);
  const TMessageRequest& box = TestPresenter().Shown().first();
  EXPECT_EQ(box.Text, QString("TKXPPreview Error...\r\rPage is out of range."));
  EXPECT_EQ(box.Icon, TMessageIcon::Information);
  EXPECT_EQ(box.Buttons, TMessageButtons::Ok);
  EXPECT_EQ(&preview.GetPage(0), &preview.GetPage(2));
  EXPECT_EQ(TestPresenter().Shown().size(), 4);
}

TEST(KXPPreviewTest, NavigationFiresPageChangeTwicePerStep)
{
  TKXPPreview preview;
  preview.NewPage();
  preview.NewPage();
  preview.FirstPage();
  std::vector<int> changes;
  preview.OnPageChange = [&](int Page) { changes.push_back(Page); };
  preview.LastPage();
  EXPECT_EQ(changes, (std::vector<int>{3, 3}));
  changes.clear();
  preview.NextPage();
  EXPECT_TRUE(changes.empty());
  preview.Clear();
  EXPECT_EQ(preview.NumPages(), 1);
  EXPECT_EQ(preview.CurrentPage(), 1);
  EXPECT_EQ(preview.Canvas().LastObject(), nullptr);
}

} // namespace
