#include "FakeSurface.h"

#include <gtest/gtest.h>

namespace {

// An object whose pixel bounds are (100, 100, 50, 40) at 96 pixels per inch.
struct TTrackingFixture : testing::Test {
  TTrackingFixture() { Object.SetObjectBounds(TRect{100, 100, 150, 140}); }

  TRect Outline() const { return Surface.Shown.empty() ? TRect{} : Surface.Shown.back().Bounds; }

  TFakeSurface Surface;
  TKXGraphic Object{Surface};
};

TEST_F(TTrackingFixture, MoveDrawsFromTheSecondMouseMoveAndErasesAtTheEnd)
{
  Object.StartMoving(110, 110);
  Object.Moving(112, 108);
  EXPECT_EQ(Surface.TrackingDraws, 0);
  Object.Moving(120, 105);
  ASSERT_EQ(Surface.Shown.size(), 1u);
  EXPECT_EQ(Outline(), (TRect{110, 95, 160, 135}));
  Object.Moving(130, 130);
  ASSERT_EQ(Surface.Shown.size(), 1u);
  EXPECT_EQ(Outline(), (TRect{120, 120, 170, 160}));
  Object.Moved(131, 130);
  EXPECT_TRUE(Surface.Shown.empty());
  EXPECT_EQ(Object.BoundsRect(), (TRect{121, 120, 171, 160}));
}

TEST_F(TTrackingFixture, CancelledMoveLeavesObjectAndScreenAsTheyWere)
{
  Object.StartMoving(110, 110);
  Object.Moving(111, 111);
  Object.Moving(150, 150);
  Object.CancelMoving();
  EXPECT_TRUE(Surface.Shown.empty());
  EXPECT_EQ(Object.BoundsRect(), (TRect{100, 100, 150, 140}));
}

TEST_F(TTrackingFixture, ClickWithoutDragLeavesNoOutline)
{
  Object.StartMoving(110, 110);
  Object.Moved(110, 110);
  EXPECT_TRUE(Surface.Shown.empty());
  EXPECT_EQ(Object.BoundsRect(), (TRect{100, 100, 150, 140}));
}

TEST_F(TTrackingFixture, EachHandleMovesOnlyTheEdgesItTouches)
{
  const struct {
    int Handle;
    TRect Expected;
  } Cases[] = {
      {1, {110, 120, 150, 140}}, {2, {100, 120, 150, 140}}, {3, {100, 120, 160, 140}}, {4, {110, 100, 150, 140}},
      {5, {100, 100, 160, 140}}, {6, {110, 100, 150, 160}}, {7, {100, 100, 150, 160}}, {8, {100, 100, 160, 160}},
  };
  for (const auto& Case : Cases) {
    Object.SetObjectBounds(TRect{100, 100, 150, 140});
    Object.StartSizing(0, 0, Case.Handle);
    Object.Sizing(1, 1);
    Object.Sizing(10, 20);
    EXPECT_EQ(Outline(), Case.Expected) << "handle " << Case.Handle;
    Object.Sized(10, 20);
    EXPECT_TRUE(Surface.Shown.empty()) << "handle " << Case.Handle;
    EXPECT_EQ(Object.BoundsRect(), Case.Expected) << "handle " << Case.Handle;
  }
}

TEST_F(TTrackingFixture, ShiftMakesCornerDragsDiagonal)
{
  Surface.Keys = Qt::ShiftModifier;
  Object.StartSizing(150, 100, 3);
  Object.Sized(180, 90);
  EXPECT_EQ(Object.BoundsRect(), (TRect{100, 90, 160, 140}));
}

TEST_F(TTrackingFixture, DraggingAnEdgePastTheOppositeOneMirrors)
{
  Object.StartSizing(150, 120, 5);
  Object.Sized(80, 120);
  EXPECT_EQ(Object.BoundsRect(), (TRect{80, 100, 100, 140}));
}

TEST_F(TTrackingFixture, GroupMembersScaleWithTheOutermostGroup)
{
  Object.SetGroupID(3);
  Object.SetTopMostGroupRect({0, 0, 200, 100});
  Object.StartSizing(200, 50, 5);
  Object.Sized(240, 50);
  EXPECT_EQ(Object.Left(), 120);
  EXPECT_EQ(Object.Left() + Object.Width(), 180);
}

TEST_F(TTrackingFixture, FlatGroupDoesNotDivideByZero)
{
  Object.SetGroupID(3);
  Object.SetTopMostGroupRect({100, 100, 100, 140});
  Object.StartSizing(150, 140, 8);
  Object.Sized(160, 150);
  EXPECT_EQ(Object.BoundsRect(), (TRect{100, 100, 160, 150}));
}

TEST_F(TTrackingFixture, LockedObjectIgnoresMovesAndResizes)
{
  Object.SetLock(true);
  Object.StartMoving(110, 110);
  Object.Moving(111, 111);
  Object.Moving(150, 150);
  Object.Moved(150, 150);
  Object.StartSizing(150, 140, 8);
  Object.Sizing(151, 141);
  Object.Sizing(170, 170);
  Object.Sized(170, 170);
  EXPECT_EQ(Surface.TrackingDraws, 0);
  EXPECT_EQ(Object.BoundsRect(), (TRect{100, 100, 150, 140}));
}

} // namespace
