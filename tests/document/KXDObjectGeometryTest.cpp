/*
 * Pins down the geometry the design objects share: conversion between lengths and pixels, placing,
 * hit testing, sizing, moving, label fitting and property copying. The object keeps its place in
 * millimetres, and the pixel edges are worked out from the surface's resolution, zoom and scroll
 * position. Tests therefore change the surface after building an object and expect the pixels to
 * follow while the millimetres stay. Layer and ruler unit are different: they are taken from the
 * surface at construction, so they must be set there first.
 */
#include "FakeSurface.h"

#include <gtest/gtest.h>

namespace {

// Pixels is Length in inches × Ppi × Zoom / 100, rounded. For example, 100 mm at 144 ppi and 40 %
// is 226.77, so 227. A negative length gives 0.
struct TConversionCase {
  int Ppi;
  int Zoom;
  TRulerUnit Unit;
  long double Length;
  int Pixels;
};

TEST(DesignObjectGeometry, LengthsConvertToPixelsHalvesToEven)
{
  const TConversionCase Cases[] = {
      {96, 100, TRulerUnit::ruMM, 10, 38},         {96, 150, TRulerUnit::ruMM, 10, 57},
      {96, 100, TRulerUnit::ruMM, 25.4L, 96},      {96, 100, TRulerUnit::ruMM, 0.2L, 1},
      {96, 400, TRulerUnit::ruMM, 10, 151},        {120, 100, TRulerUnit::ruMM, 10, 47},
      {144, 40, TRulerUnit::ruMM, 100, 227},       {96, 100, TRulerUnit::ruMM, 0, 0},
      {96, 100, TRulerUnit::ruMM, -3, 0},          {96, 100, TRulerUnit::ruInch, 1, 96},
      {96, 100, TRulerUnit::ruInch, 1.0L / 64, 2}, // 1.5 pixels: halves go to the even neighbour
      {96, 100, TRulerUnit::ruInch, 3.0L / 64, 4}, // 4.5 pixels
      {96, 100, TRulerUnit::ruInch, 5.0L / 64, 8}, // 7.5 pixels
      {96, 50, TRulerUnit::ruInch, 2, 96},
  };
  for (const TConversionCase& Case : Cases) {
    TFakeSurface Surface;
    Surface.Ppi = Case.Ppi;
    Surface.Unit = Case.Unit;
    TKXGraphic Object(Surface);
    // Set after construction on purpose: the conversion has to use the surface's present zoom, not
    // one remembered from when the object was made.
    Surface.ZoomPercent = Case.Zoom;
    EXPECT_EQ(Object.Unit2Pixel(Case.Length), Case.Pixels)
        << Case.Ppi << " ppi, zoom " << Case.Zoom << ", " << static_cast<double>(Case.Length);
  }
}

TEST(DesignObjectGeometry, PixelsConvertBackWithoutRounding)
{
  TFakeSurface Surface;
  TKXGraphic Object(Surface);
  EXPECT_NEAR(static_cast<double>(Object.Pixel2Unit(38)), 10.0541666666, 1e-9);
  EXPECT_NEAR(static_cast<double>(Object.Pixel2MM(96)), 25.4, 1e-12);
  EXPECT_EQ(Object.Pixel2Unit(0), 0);
  // Pixel2Unit treats its argument as a length and turns a negative one into 0, whereas MM2Pixel
  // keeps the sign: -3 mm is -11.34 pixels, so -11.
  EXPECT_EQ(Object.Pixel2Unit(-5), 0);
  EXPECT_EQ(Object.MM2Pixel(-3), -11);
  Surface.Unit = TRulerUnit::ruInch;
  // A second object is needed because the first one took millimetres when it was built. At 200 %
  // an inch is 192 pixels, so 96 pixels are half an inch.
  TKXGraphic InchObject(Surface);
  Surface.ZoomPercent = 200;
  EXPECT_NEAR(static_cast<double>(InchObject.Pixel2Unit(96)), 0.5, 1e-12);
}

TEST(DesignObjectGeometry, EachEdgeIsRoundedByItselfAndScrolled)
{
  TFakeSurface Surface;
  Surface.ScrollX = 7;
  Surface.ScrollY = 3;
  TKXGraphic Object(Surface);
  // 1.3 mm is 4.91 pixels and 1.3 + 1.3 mm is 9.83: the right edge is 5 + 5, not 10 - 7 + 7.
  Object.SetObjectBounds(1.3L, 2.6L, 1.3L, 0.1L);
  EXPECT_EQ(Object.Left(), 5 - 7);
  EXPECT_EQ(Object.Top(), 10 - 3);
  EXPECT_EQ(Object.Width(), 5);
  // The top edge at 2.6 mm is 9.83 pixels and the bottom edge at 2.7 mm is 10.2. Both round to 10,
  // so the height vanishes.
  EXPECT_EQ(Object.Height(), 0);
  EXPECT_EQ(Object.Pen().Width, 1);

  // The left and right edges come swapped and are put in order. Pixel boxes are in view
  // coordinates, so the stored left edge is 10 + 7 scrolled pixels = 17.
  Object.SetObjectBounds(TRect{50, 40, 10, 20});
  EXPECT_EQ(Object.BoundsRect(), (TRect{10, 20, 50, 40}));
  EXPECT_NEAR(static_cast<double>(Object.ObjectLeftMM()), 17 * 25.4 / 96, 1e-12);
}

TEST(DesignObjectGeometry, InchPresentationKeepsMillimetres)
{
  TFakeSurface Surface;
  Surface.Unit = TRulerUnit::ruInch;
  TKXGraphic Object(Surface);
  // Two inches are stored as 50.8 mm, and at 96 ppi they show as 192 pixels.
  Object.SetObjectWidth(2);
  EXPECT_NEAR(static_cast<double>(Object.ObjectWidthMM()), 50.8, 1e-12);
  EXPECT_NEAR(static_cast<double>(Object.ObjectWidth()), 2, 1e-12);
  EXPECT_EQ(Object.Width(), 192);
}

TEST(DesignObjectGeometry, HitTestReachesFourPixelsAround)
{
  TFakeSurface Surface;
  TKXGraphic Object(Surface);
  Object.SetBounds(100, 50, 20, 10);
  // The box spans 100 to 120 across and 50 to 60 down. With four pixels added, 96, 124 and 64
  // still hit, while 95, 125 and 65 miss.
  EXPECT_TRUE(PressHits(Object, Surface, 96, 55));
  EXPECT_FALSE(PressHits(Object, Surface, 95, 55));
  EXPECT_TRUE(PressHits(Object, Surface, 124, 64));
  EXPECT_FALSE(PressHits(Object, Surface, 125, 55));
  EXPECT_FALSE(PressHits(Object, Surface, 110, 65));
}

TEST(DesignObjectGeometry, RubberBandSelectsWhollyInsideUnlessCrossing)
{
  TFakeSurface Surface;
  TKXGraphic Object(Surface);
  Object.SetBounds(100, 100, 40, 20);
  // Covers only the right half of the object, which spans 100 to 140. A plain band must hold the
  // whole object; a crossing band needs just a part, but still misses one it does not touch.
  const TRect HalfOver{120, 90, 200, 200};
  EXPECT_FALSE(BandTakes(Object, Surface, HalfOver, false));
  EXPECT_TRUE(BandTakes(Object, Surface, HalfOver, true));
  EXPECT_TRUE(BandTakes(Object, Surface, TRect{90, 90, 200, 200}, false));
  EXPECT_FALSE(BandTakes(Object, Surface, TRect{0, 0, 50, 50}, true));
}

TEST(DesignObjectGeometry, KeyboardSizingAndNudging)
{
  TFakeSurface Surface;
  TKXGraphic Object(Surface);
  Object.SetBounds(10, 10, 3, 5);
  // A step that would make a side negative, here 3 - 5 = -2, is refused whole, and so is a step of
  // nothing. Shrinking to exactly 0 is allowed.
  EXPECT_FALSE(Object.SizeBy(-5, 0, Surface.Grid()));
  EXPECT_FALSE(Object.SizeBy(0, 0, Surface.Grid()));
  EXPECT_EQ(Object.Width(), 3);
  EXPECT_TRUE(Object.SizeBy(-3, 1, Surface.Grid()));
  EXPECT_EQ(Object.Width(), 0);
  EXPECT_EQ(Object.Height(), 6);
  EXPECT_NEAR(static_cast<double>(Object.ObjectHeightMM()), 6 * 25.4 / 96, 1e-12);

  // Scrolling moves what the view shows, never the millimetres.
  Surface.ScrollX = 20;
  EXPECT_EQ(Object.Left(), -10);
  EXPECT_NEAR(static_cast<double>(Object.ObjectLeftMM()), 10 * 25.4 / 96, 1e-12);
  const TKXPixelGrid Grid = Surface.Grid();
  Object.MoveBy(Grid.LengthMM(5), Grid.LengthMM(-2), &Grid, true);
  EXPECT_EQ(Object.Left(), -5);
  EXPECT_EQ(Object.Top(), 8);
  EXPECT_NEAR(static_cast<double>(Object.ObjectLeftMM()), 15 * 25.4 / 96, 1e-12);

  Object.SetLock(true);
  Object.MoveBy(Grid.LengthMM(5), Grid.LengthMM(5), &Grid, true);
  EXPECT_FALSE(Object.SizeBy(5, 5, Surface.Grid()));
  // The lock stops both moving and sizing. Left and right are equal because the width was shrunk
  // to 0 before.
  EXPECT_EQ(Object.BoundsRect(), (TRect{-5, 8, -5, 14}));
}

TEST(DesignObjectGeometry, LabelFittingUsesTheOutline)
{
  TFakeSurface Surface;
  Surface.Label = {50, 30};
  TKXGraphic Object(Surface);
  Object.SetObjectBounds(3, 4, 20, 10);
  // Centring ignores the old position: (50 - 20) / 2 = 15 and (30 - 10) / 2 = 10. This call and
  // the next each ask the surface once to update its handles, hence the count of 2.
  Object.SetPositionToLabelCenter();
  EXPECT_EQ(Object.ObjectLeftMM(), 15);
  EXPECT_EQ(Object.ObjectTopMM(), 10);
  Object.SetEqualToLabelSize();
  EXPECT_EQ(Object.ObjectWidthMM(), 50);
  EXPECT_EQ(Object.ObjectTopMM(), 0);
  EXPECT_EQ(Surface.HandleUpdates, 2);
}

TEST(DesignObjectGeometry, SetPropertyCopiesByBitMask)
{
  TFakeSurface Surface;
  TKXGraphic Source(Surface);
  Source.SetBrush({clRed, bsCross});
  Source.SetPen({clBlue, psDot, TPenMode::pmXor, 1});
  Source.SetPenWidthMM(1);
  TKXGraphic Target(Surface);
  // The width travels as millimetres, so the copy prints as wide as it shows.
  EXPECT_TRUE(Target.SetProperty(&Source, 0x01 | 0x04 | 0x20));
  EXPECT_EQ(Target.Brush(), (TBrush{clRed, bsSolid}));
  EXPECT_EQ(Target.Pen(), (TPen{clBlue, psSolid, TPenMode::pmCopy, 4}));
  EXPECT_EQ(Target.PenWidthMM(), 1);
  EXPECT_TRUE(Target.SetProperty(&Source, 0x02 | 0x08 | 0x10));
  EXPECT_EQ(Target.Brush(), Source.Brush());
  EXPECT_EQ(Target.Pen(), Source.Pen());
}

TEST(DesignObjectGeometry, ConstructionTakesTheOwnersLayerAndUnit)
{
  TFakeSurface Surface;
  Surface.Layer = 1;
  Surface.Unit = TRulerUnit::ruInch;
  TKXGraphic Object(Surface);
  EXPECT_EQ(Object.Layer(), 1);
  EXPECT_EQ(Object.RulerUnit(), TRulerUnit::ruInch);
  EXPECT_EQ(Object.ObjectType(), TObjectType::otNone);
  EXPECT_EQ(Object.Zoom(), 100);
  EXPECT_EQ(Object.Tag(), 10001);
  EXPECT_EQ(Object.Font().family(), "Arial");
  EXPECT_EQ(Object.Font().pointSize(), 10);
  EXPECT_FALSE(Object.Visible());
}

} // namespace
