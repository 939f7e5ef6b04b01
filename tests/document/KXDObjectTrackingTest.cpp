/*
 * Moves and resizes a graphic object on a fake drawing surface, once with a pixel grid and once
 * without, and checks where its box ends up. The fixture gives each test a fresh object with known
 * bounds. The tests then change it through MoveBy or SetHandleBox and compare millimetre values,
 * or the pixel box that BoundsRect returns.
 */
#include "FakeSurface.h"

#include <gtest/gtest.h>

namespace {

// An object whose pixel bounds are (100, 100, 50, 40) at 96 pixels per inch.
struct TTrackingFixture : testing::Test {
  TTrackingFixture() { Object.SetObjectBounds(TRect{100, 100, 150, 140}); }

  // Surface must stay declared before Object: members are built in declaration order, and Object
  // is constructed from Surface.
  TFakeSurface Surface;
  TKXGraphic Object{Surface};
};

long double MM(int Pixels)
{
  return PixelsToMM(Pixels, 96);
}

TEST_F(TTrackingFixture, AMoveWithoutAGridIsExactAndOnAGridLandsOnItsPixels)
{
  Object.SetObjectBounds(10.01L, 20.02L, 30.03L, 5.05L);
  Object.MoveBy(1.5L, -2.25L, nullptr, false);
  EXPECT_EQ(Object.ObjectLeftMM(), 10.01L + 1.5L);
  EXPECT_EQ(Object.ObjectTopMM(), 20.02L - 2.25L);
  EXPECT_EQ(Object.ObjectWidthMM(), 30.03L);

  // A drag on the view's pixels takes the box to them; a nudge only the place.
  Surface.ZoomPercent = 150;
  Surface.ScrollX = 7;
  const TKXPixelGrid G = Surface.Grid();
  Object.SetObjectBounds(10.01L, 20.02L, 30.03L, 5.05L);
  // The start is turned into pixels first and then shifted by whole pixels, so the expected left
  // edge is G.X(10.01) + 10.
  Object.MoveBy(G.LengthMM(10), G.LengthMM(-4), &G, false);
  EXPECT_EQ(Object.BoundsRect(), (TRect{G.X(10.01L) + 10, G.Y(20.02L) - 4, G.X(10.01L) + 10 + G.Length(30.03L),
                                        G.Y(20.02L) - 4 + G.Length(5.05L)}));
  EXPECT_EQ(Object.ObjectWidthMM(), G.LengthMM(G.Length(30.03L)));
  Object.SetObjectBounds(10.01L, 20.02L, 30.03L, 5.05L);
  Object.MoveBy(G.LengthMM(10), 0, &G, true);
  EXPECT_EQ(Object.ObjectLeftMM(), G.XMM(G.X(10.01L) + 10));
  EXPECT_EQ(Object.ObjectTopMM(), G.YMM(G.Y(20.02L)));
  EXPECT_EQ(Object.ObjectWidthMM(), 30.03L);
}

TEST_F(TTrackingFixture, AHandleBoxIsTakenNormalizedWithOrWithoutAGrid)
{
  const TKXPixelGrid G = Surface.Grid();
  // Left and right arrive swapped, as when a handle is dragged across the opposite edge: 150 to 80
  // becomes 80 to 150.
  Object.SetHandleBox({G.XMM(150), G.YMM(100), G.XMM(80), G.YMM(140)}, &G);
  EXPECT_EQ(Object.BoundsRect(), (TRect{80, 100, 150, 140}));
  Object.SetHandleBox({30, 25, 10, 40}, nullptr);
  EXPECT_EQ(Object.ObjectLeftMM(), 10);
  EXPECT_EQ(Object.ObjectTopMM(), 25);
  EXPECT_EQ(Object.ObjectWidthMM(), 20);
  EXPECT_EQ(Object.ObjectHeightMM(), 15);
}

TEST_F(TTrackingFixture, LockedObjectIgnoresMovesAndResizes)
{
  Object.SetLock(true);
  const TKXPixelGrid G = Surface.Grid();
  Object.MoveBy(MM(50), MM(50), &G, false);
  Object.MoveBy(MM(50), MM(50), nullptr, true);
  Object.SetHandleBox({MM(100), MM(100), MM(170), MM(170)}, &G);
  Object.SetHandleBox({MM(100), MM(100), MM(170), MM(170)}, nullptr);
  EXPECT_EQ(Surface.TrackingDraws, 0);
  EXPECT_EQ(Object.BoundsRect(), (TRect{100, 100, 150, 140}));
}

} // namespace
