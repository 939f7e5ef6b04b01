/*
 * Checks what a design object passes to the print engine: its box, brush, pen and the clips of the
 * label's shape. A minimal object records its box as a rectangle into a preview, and the test
 * reads back the last recorded shape. Positions are stored in hundredths of a millimetre, while
 * clip edges stay in millimetres.
 */
#include "FakeSurface.h"

#include "document/KXDDrawingHelpers.h"
#include "printengine/KXPPreview.h"

#include <gtest/gtest.h>

namespace {

// The least an object does to print: the base prepares the canvas, the
// object records its box with the label's clips.
class TPrintedBox : public TKXGraphic {
public:
  using TKXGraphic::TKXGraphic;

  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override
  {
    // Has to come before Rectangle: the recorded shape carries the brush and pen that this call
    // puts on the canvas.
    TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    const TPrintPlace Box = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    Preview.Canvas().Rectangle(Box.X, Box.Y, Box.X2, Box.Y2, KXPMillimeters, Box.OuterClip, Box.InnerClip);
  }
};

TEST(DesignObjectPrint, RecordsItsBoxOnTheLabelInHundredthsOfAMillimetre)
{
  TFakeSurface Surface;
  Surface.Label = {63.5L, 38.1L};
  Surface.ClipShape.OuterType = ctRectangle;
  Surface.ClipShape.Width = 63.5L;
  Surface.ClipShape.Height = 38.1L;
  Surface.ClipShape.RoundWidth = 3;
  Surface.ClipShape.RoundHeight = 2;
  Surface.ClipShape.InnerType = ctEllipse;
  Surface.ClipShape.HoleLeft = 20;
  Surface.ClipShape.HoleTop = 10;
  Surface.ClipShape.HoleWidth = 8;
  Surface.ClipShape.HoleHeight = 6;
  TPrintedBox Box(Surface);
  Box.SetObjectBounds(5, 2.5L, 20, 10);
  // The width in millimetres decides what is printed. The pen set below asks for 1 pixel, yet the
  // record holds 0.5 mm and the 2 pixels derived from it.
  Box.SetPenWidth(0.5L);
  Box.SetBrush({clYellow, bsCross});
  Box.SetPen({clRed, psDash, TPenMode::pmCopy, 1});

  TKXPPreview Preview;
  Box.Print(Preview, 10, 15, 0.5L, 0.25L);

  ASSERT_EQ(Preview.ActivePage().Objects().size(), 1u);
  const auto* Shape = dynamic_cast<const TKXPRectangleShape*>(Preview.Canvas().LastObject());
  ASSERT_NE(Shape, nullptr);
  EXPECT_EQ(Shape->X(), 1500);
  EXPECT_EQ(Shape->Y(), 1750);
  EXPECT_EQ(Shape->X2, 3500);
  EXPECT_EQ(Shape->Y2, 2750);
  EXPECT_EQ(Shape->Brush, (TKXPBrush{clYellow, bsCross}));
  // 0.5 mm at 96 pixels per inch is 1.89 pixels.
  EXPECT_EQ(Shape->Pen, (TKXPPen{clRed, psDash, 2}));
  EXPECT_DOUBLE_EQ(static_cast<double>(Shape->PenWidth), 0.5);
  // The adjustment widens the outer clip on every side: left is 10 - 0.5 = 9.5 and right is 10 +
  // 63.5 + 0.5.
  EXPECT_EQ(Shape->OuterClip, (TKXPClipInfo{ctRectangle, 9.5L, 14.75L, 10 + 63.5L + 0.5L, 15 + 38.1L + 0.25L, 3, 2}));
  // For the hole it works the other way and shrinks it: left is 10 + 20 + 0.5 = 30.5 and right is
  // 10 + 28 - 0.5 = 37.5.
  EXPECT_EQ(Shape->InnerClip, (TKXPClipInfo{ctEllipse, 30.5L, 25.25L, 37.5L, 30.75L, 0, 0}));
}

TEST(DesignObjectPrint, ALabelWithoutShapePrintsWithoutClip)
{
  TFakeSurface Surface;
  // Filled with values on purpose, so the test shows that the call resets both clips and does not
  // just leave them untouched.
  TKXPClipInfo Outer{ctRectangle, 1, 1, 1, 1, 1, 1};
  TKXPClipInfo Inner = Outer;
  GetPrintClipInfo(Surface, Outer, Inner, 10, 10, 0, 0);
  EXPECT_EQ(Outer, TKXPClipInfo{});
  EXPECT_EQ(Inner, TKXPClipInfo{});
}

} // namespace
