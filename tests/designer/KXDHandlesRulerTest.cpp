/*
 * Checks the pixel geometry of selection handles and rulers at 96 pixels per inch. The handle test
 * adopts and selects an object on a page, then reads the handles that belong to it. The tick tests
 * call RulerTicks directly and need no widget, whereas the marker test has to show and paint a
 * ruler before a position counts.
 */
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDRuler.h"
#include "designer/view/KXDesigner.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(GrabHandles, PositionsAndCursorsAroundAnObject)
{
  TKXDesigner Designer;
  Designer.SetPixelsPerInch(96);
  auto* Object = Designer.AdoptObject(std::make_unique<TKXGraphic>(Designer.Page()));
  Object->SetObjectBounds(TRect{10, 20, 110, 60});
  Designer.AddSelectedObject(Object);
  // Positions run row by row from the top left, skipping the centre. Each 7-pixel window is
  // centred on its point, so the left edge at 10 gives 10 - 3 = 7 and the middle at 60 gives 57.
  const struct {
    THandlePosition Position;
    QRect Window;
    Qt::CursorShape Cursor;
  } Cases[] = {
      {1, {7, 17, 7, 7}, Qt::SizeFDiagCursor},   {2, {57, 17, 7, 7}, Qt::SizeVerCursor},
      {3, {107, 17, 7, 7}, Qt::SizeBDiagCursor}, {4, {7, 37, 7, 7}, Qt::SizeHorCursor},
      {5, {107, 37, 7, 7}, Qt::SizeHorCursor},   {6, {7, 57, 7, 7}, Qt::SizeBDiagCursor},
      {7, {57, 57, 7, 7}, Qt::SizeVerCursor},    {8, {107, 57, 7, 7}, Qt::SizeFDiagCursor},
  };
  TGrabHandles* Handles = Designer.GrabHandlesOf(Object);
  ASSERT_NE(Handles, nullptr);
  for (const auto& Case : Cases) {
    const TGrabHandle& Handle = Handles->Handle(Case.Position);
    EXPECT_EQ(Handle.geometry(), Case.Window) << "handle " << Case.Position;
    EXPECT_EQ(Handle.cursor().shape(), Case.Cursor) << "handle " << Case.Position;
  }
  // An inactive handle loses both sizing and its directional cursor; a grayed one can still size.
  Handles->SetShowMode(TCHShowMode::smInActive);
  EXPECT_FALSE(Handles->Handle(8).CanBeSized());
  EXPECT_EQ(Handles->Handle(8).cursor().shape(), Qt::ArrowCursor);
  Handles->SetShowMode(TCHShowMode::smGrayed);
  EXPECT_TRUE(Handles->Handle(8).CanBeSized());
}

std::vector<int> Distances(const std::vector<TKXRulerTick>& Ticks)
{
  std::vector<int> Result;
  for (const TKXRulerTick& Tick : Ticks)
    Result.push_back(Tick.Distance);
  return Result;
}

TEST(Ruler, TickSpacingFollowsTheZoomBand)
{
  using L = TKXRulerTick::TLength;
  // Zoom 100 on millimetres: a tick every 2 mm, a number every centimetre.
  const auto Middle = RulerTicks(TRulerUnit::ruMM, 100, 96, 80);
  // Each distance is rounded from the exact position, so errors don't add up: 2 mm is 7.56 pixels
  // and gives 8, 4 mm is 15.12 and gives 15.
  EXPECT_EQ(Distances(Middle), (std::vector<int>{0, 8, 15, 23, 30, 38, 45, 53, 60, 68, 76}));
  EXPECT_EQ(Middle[5], (TKXRulerTick{38, L::Long, 1}));
  EXPECT_EQ(Middle[1].Length, L::Short);
  // Zoom 40: every 5 mm, numbers every centimetre.
  const auto Low = RulerTicks(TRulerUnit::ruMM, 40, 96, 40);
  EXPECT_EQ(Distances(Low), (std::vector<int>{0, 8, 15, 23, 30, 38}));
  EXPECT_EQ(Low[2], (TKXRulerTick{15, L::Long, 1}));
  // Zoom 150: every millimetre, medium ticks at 5 mm.
  const auto High = RulerTicks(TRulerUnit::ruMM, 150, 96, 60);
  EXPECT_EQ(High[1].Distance, 6);
  // Only long ticks carry a number here; -1 marks a tick without one.
  EXPECT_EQ(High[5], (TKXRulerTick{28, L::Medium, -1}));
  EXPECT_EQ(High[10], (TKXRulerTick{57, L::Long, 1}));
  // Inches: tenths, numbered per inch; zoom 50 lies in the middle band there.
  const auto Inch = RulerTicks(TRulerUnit::ruInch, 50, 96, 100);
  // Five steps reach one inch, 96 × 0.5 = 48 pixels, so this band steps by two tenths.
  EXPECT_EQ(Inch[5], (TKXRulerTick{48, L::Long, 1}));
}

TEST(Ruler, MarkerNeedsAPaintedScaleAndAPosition)
{
  TKXRuler Ruler;
  Ruler.SetMousePosition(30);
  EXPECT_EQ(Ruler.MarkerPosition(), -1);
  Ruler.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Ruler));
  Ruler.repaint();
  // With the scale painted, a negative position still yields no marker.
  Ruler.SetMousePosition(-4);
  EXPECT_EQ(Ruler.MarkerPosition(), -1);
  Ruler.SetMousePosition(30);
  EXPECT_EQ(Ruler.MarkerPosition(), 30);
}

TEST(Ruler, TurningToTheLeftExchangesTheSize)
{
  TKXRuler Ruler;
  Ruler.SetRulerKind(TRulerKind::rkLeft);
  EXPECT_EQ(Ruler.size(), QSize(20, 200));
}

} // namespace
