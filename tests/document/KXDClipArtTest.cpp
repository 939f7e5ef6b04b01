/*
 * Checks how a clip art's box follows from its alignment mode, the picture's pixel size and the
 * zoom. Mode 0 keeps the picture's own size, 1 keeps its ratio, and 2 and 3 leave the given box as
 * it is. Picture and mode are set before the bounds, so the box is fitted when the bounds arrive.
 */
#include "FakeSurface.h"

#include "document/KXDClipArt.h"
#include "document/KXDObjectFactory.h"
#include "platform/PictureLoader.h"
#include "support/PictureFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace PictureFiles;

TEST(ClipArt, TheBoxFollowsThePictureInClipArtsOwnNumbering)
{
  struct TCase {
    const char* Name;
    int Align;
    int Zoom;
    QSize Picture;
    TRect Given;
    TRect Expected;
  } const Cases[] = {
      {"ratio into a square", 1, 100, {400, 200}, {0, 0, 100, 100}, {0, 0, 100, 50}},
      {"ratio into a wide box", 1, 100, {400, 200}, {0, 0, 300, 100}, {0, 0, 200, 100}},
      {"own size at 150 %", 0, 150, {40, 30}, {7, 9, 500, 20}, {7, 9, 67, 54}},
      {"stretched", 2, 100, {400, 200}, {0, 0, 100, 100}, {0, 0, 100, 100}},
      {"as drawn", 3, 100, {400, 200}, {0, 0, 100, 100}, {0, 0, 100, 100}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TFakeSurface Surface;
    Surface.ZoomPercent = Case.Zoom;
    TKXClipArtN ClipArt(Surface);
    ClipArt.SetPicture(DecodePicture(PngWithAlpha(Case.Picture.width(), Case.Picture.height())));
    ClipArt.SetImageAlign(Case.Align);
    ClipArt.SetObjectBounds(Case.Given);
    // Mode 1 scales by the smaller of the two ratios: 400 by 200 into 300 by 100 takes 0.5, not
    // 0.75, giving 200 by 100. Mode 0 ignores the given far corner: 40 by 30 at 150 % is 60 by 45,
    // so from 7, 9 the box ends at 67, 54.
    EXPECT_EQ(ClipArt.BoundsRect(), Case.Expected);
  }
}

TEST(ClipArt, AtItsOwnSizeAMoveOrResizeKeepsThePicturesSize)
{
  TFakeSurface Surface;
  Surface.ZoomPercent = 150;
  TKXClipArtN ClipArt(Surface);
  ClipArt.SetPicture(DecodePicture(Gif(40, 30)));
  ClipArt.SetImageAlign(0);
  ClipArt.SetObjectBounds(TRect{0, 0, 10, 10});
  const TKXPixelGrid Grid = Surface.Grid();
  ClipArt.MoveBy(Grid.LengthMM(20), Grid.LengthMM(10), &Grid, false);
  EXPECT_EQ(ClipArt.BoundsRect(), (TRect{20, 10, 80, 55}));
  // Asks for 100 by 80, but in mode 0 the box stays 60 by 45.
  ClipArt.SetHandleBox({Grid.XMM(20), Grid.YMM(10), Grid.XMM(120), Grid.YMM(90)}, &Grid);
  EXPECT_EQ(ClipArt.BoundsRect(), (TRect{20, 10, 80, 55}));
  // The edge handles change nothing in the ratio-keeping modes.
  EXPECT_EQ(ClipArt.SizingRule(), TKXSizingRule::KeepsRatio);
}

TEST(ClipArt, MadeByTheFactoryAndStretchedOverTheLabel)
{
  TFakeSurface Surface;
  Surface.Label = {50, 30};
  const auto Made = NewDesignObject(TObjectType::otClipArtN, Surface);
  auto* ClipArt = dynamic_cast<TKXClipArtN*>(Made.get());
  ASSERT_NE(ClipArt, nullptr);
  EXPECT_EQ(ClipArt->ObjectName(), QStringLiteral("Clip art"));
  EXPECT_EQ(ClipArt->ImageAlign(), 1);
  ClipArt->SetPicture(DecodePicture(PngWithAlpha(40, 30)));
  ClipArt->SetEqualToLabelSize();
  // Mode 1 would fit the 4:3 picture to 40 by 30, so the mode has to change for the box to cover
  // the 50 by 30 label.
  EXPECT_EQ(ClipArt->ImageAlign(), 2);
  EXPECT_EQ(ClipArt->ObjectWidthMM(), 50);
  EXPECT_EQ(ClipArt->ObjectHeightMM(), 30);

  TKXPPreview Preview;
  ClipArt->Print(Preview, 0, 0, 0, 0);
  const auto* Printed = dynamic_cast<const TKXPGraphicObject*>(Preview.Canvas().LastObject());
  ASSERT_NE(Printed, nullptr);
  EXPECT_EQ(Printed->X2 - Printed->X(), 5000);
  EXPECT_FALSE(ClipArt->ShowPropertyEditor(1)) << "no clip-art browser chose a picture";
}

} // namespace
