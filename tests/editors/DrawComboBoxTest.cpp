#include "DialogDriver.h"

#include "editors/DrawComboBox.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(SampleBoxes, OfferOnlyTheirValuesAndReportOnlyTheUsersChoice)
{
  TFillStyleComboBox Fill;
  Fill.SetMaxFillStyle(bsCross);
  EXPECT_EQ(Fill.count(), 8);
  Fill.SetFillStyle(bsDiagCross);
  EXPECT_EQ(Fill.FillStyle(), bsSolid) << "a pattern above the maximum is refused";
  Fill.SetFillStyle(bsCross);
  EXPECT_EQ(Fill.currentIndex(), 6);

  TArrowStyleComboBox Arrow;
  Arrow.SetArrowStyles({asNone, asArrow, asSolidArrow, asEllipse});
  EXPECT_EQ(Arrow.count(), 4);
  Arrow.SetArrowStyle(asEllipse);
  EXPECT_EQ(Arrow.currentIndex(), 3);
  Arrow.SetArrowStyle(asDiamond);
  EXPECT_EQ(Arrow.ArrowStyle(), asEllipse);
  Arrow.SetArrowStyles({asArrow, asSolidArrow});
  EXPECT_EQ(Arrow.ArrowStyle(), asArrow) << "a style no longer offered gives way to the first";

  TLineWidthComboBox Width;
  EXPECT_EQ(Width.count(), 8);
  QSignalSpy Changes(&Width, &TKXSampleComboBox::Change);
  Width.SetLineWidth(4);
  EXPECT_EQ(Changes.count(), 0);
  EXPECT_NEAR(static_cast<double>(Width.LineWidthMM(96)), 1.0583, 1e-4);
  ASSERT_TRUE(PickItem(&Width, 2));
  EXPECT_EQ(Changes.count(), 1);
  EXPECT_EQ(Width.LineWidth(), 2);

  TLineStyleComboBox Style;
  EXPECT_EQ(Style.count(), 5);
  EXPECT_EQ(Style.LineStyle(), psDot);
  Style.SetLineStyle(psClear);
  EXPECT_EQ(Style.LineStyle(), psDot);
}

} // namespace
