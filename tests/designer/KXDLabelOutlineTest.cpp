/*
 * Checks that the label outline filled on screen and the clip used for printing cover the same
 * pixels. Each case puts a one-label stock on a designer, paints the view, then prints an
 * oversized black box through the label's clip and renders that page at the same scale and scroll
 * position. Both pictures are reduced to black and white masks, so that only the shape counts and
 * not the colours. Holes, rounded corners and mixed shapes are covered at several zooms.
 */
#include "BoxObject.h"
#include "PageSupport.h"
#include "ReferenceImages.h"
#include "designer/view/KXDesigner.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

struct TOutlineCase {
  const char* Name;
  TKXSheetStyle Style;
  TKXHoleStyle Hole;
  // A mixed stock's one shape ("3" an ellipse, "2" a rounded rectangle), or none.
  const char* MixedStyle;
  int Zoom;
  QPoint Scroll;
};

TKXSheetInfo StockOf(const TOutlineCase& Case)
{
  TKXSheetInfo Info;
  Info.LabelName = Case.Name;
  Info.SheetWidth = 70;
  Info.SheetHeight = 45;
  Info.LabelRows = Info.LabelCols = 1;
  Info.LabelStyle = Case.Style;
  Info.RoundWidth = 6;
  Info.RoundHeight = 4;
  Info.HoleStyle = Case.Hole;
  Info.HoleLeft = 48.3L;
  Info.HoleTop = 14.7L;
  Info.HoleWidth = 12.2L;
  Info.HoleHeight = 11.6L;
  Info.HoleRoundWidth = Info.HoleRoundHeight = 2.5L;
  if (*Case.MixedStyle != '\0') {
    const QString Style = Case.MixedStyle;
    Info.MixLBLCnt = 1;
    // The braces fill the members in their declared order, where the hole's height comes before
    // its width: 10 high and 14 wide from (9.4, 8.1). Its centre is therefore at 9.4 + 7 and 8.1 +
    // 5, which the test uses below.
    Info.MixLBLInfo = {Style + "/", "0/",   "0/",  "43.7/", "66.9/", "5/", "7/", "3/",
                       "9.4/",      "8.1/", "10/", "14/",   "0/",    "0/", "/"};
  }
  return Info;
}

// Pixels of Image inside the label: those not of the background or the shadow on screen,
// the printed ink on paper.
QImage LabelMask(const QImage& Image, const QColor& Background, const QColor& Shadow)
{
  QImage Mask(Image.size(), QImage::Format_RGB32);
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QColor C = Image.pixelColor(x, y);
      // Only exact matches turn white. A blended edge pixel is neither background nor shadow and
      // counts as part of the label.
      Mask.setPixelColor(x, y, C == Background || C == Shadow ? Qt::white : Qt::black);
    }
  return Mask;
}

QImage WhiteLike(const QImage& Image)
{
  QImage White(Image.size(), QImage::Format_RGB32);
  White.fill(Qt::white);
  return White;
}

TEST(LabelOutline, TheOutlineThePageFillsIsTheClipPaperPrintsInto)
{
  const TOutlineCase Cases[] = {
      {"rounded_ellipse_hole", TKXSheetStyle::stRectangle, TKXHoleStyle::hsEllipse, "", 100, {0, 0}},
      {"rounded_rounded_hole_zoomed", TKXSheetStyle::stRectangle, TKXHoleStyle::hsRectangle, "", 250, {90, 40}},
      {"ellipse_rounded_hole", TKXSheetStyle::stEllipse, TKXHoleStyle::hsRectangle, "", 137, {10, 5}},
      {"mixed_ellipse_with_hole", TKXSheetStyle::stRectangle, TKXHoleStyle::hsNone, "3", 100, {0, 0}},
      {"mixed_rounded_zoomed", TKXSheetStyle::stRectangle, TKXHoleStyle::hsNone, "2", 400, {200, 120}},
  };
  const QString Folder = QStringLiteral(VM_TEST_OUTPUT_DIR "/label-outline");
  QDir().mkpath(Folder);
  for (const TOutlineCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TKXDesigner Designer;
    Designer.SetPixelsPerInch(96);
    Designer.resize(420, 320);
    Designer.Page().FollowStoredOrientation();
    ASSERT_EQ(TakeSheet(Designer.Page(), StockOf(Case)), QString());
    // The fill must differ from the white background, or the mask could not tell the label from
    // what surrounds it.
    Designer.Sheet().SetBrush({0x00C000, bsSolid});
    Designer.SetColor(clWhite);
    Designer.SetZoom(Case.Zoom);
    Designer.horizontalScrollBar()->setValue(Case.Scroll.x());
    Designer.verticalScrollBar()->setValue(Case.Scroll.y());

    QImage Screen(Designer.viewport()->size(), QImage::Format_RGB32);
    QPainter ScreenPainter(&Screen);
    Designer.PaintClientArea(ScreenPainter, Screen.rect());
    ScreenPainter.end();

    // Paper: a box larger than the label, printed with the label's clip.
    const long double Left = Designer.Sheet().LeftMM();
    const long double Top = Designer.Sheet().TopMM();
    auto* Box = static_cast<TBoxObject*>(Designer.AdoptObject(std::make_unique<TBoxObject>(Designer.Page())));
    // The label is 70 x 45 mm, so the box sticks out 5 mm on every side. Its own edges fall
    // outside the label, and the shape of the ink is left to the clip.
    Box->SetObjectBounds(-5, -5, 80, 55);
    Box->SetBrush({clBlack, bsSolid});
    TKXPPreview Preview;
    Preview.Header().SetVisible(false);
    Preview.Footer().SetVisible(false);
    Preview.ClippingOuter = Preview.ClippingInner = true;
    // The page reaches 30 mm past the label's right edge and 35 mm past its bottom, so the paper's
    // edge cuts nothing off.
    Preview.SetPageSize(Left + 100, Top + 80, KXPMillimeters);
    Designer.Page().PrintLabel(Preview, Left, Top);
    // A scroll bar limits the value it is given to its range, so the real positions are read back
    // instead of taken from the case.
    const QPoint Scroll(Designer.horizontalScrollBar()->value(), Designer.verticalScrollBar()->value());
    QImage Paper(Screen.size(), QImage::Format_RGB32);
    Paper.fill(Qt::white);
    QPainter PaperPainter(&Paper);
    Preview.ActivePage().Render(PaperPainter, static_cast<double>(ZoomedPpi(96, Case.Zoom)), Scroll, true);
    PaperPainter.end();

    const QImage Shown = LabelMask(Screen, Qt::white, TColorToQColor(Designer.Sheet().ShadowColor()));
    const QImage Printed = LabelMask(Paper, Qt::white, Qt::white);
    Shown.save(Folder + QStringLiteral("/%1_screen.png").arg(Case.Name));
    Printed.save(Folder + QStringLiteral("/%1_paper.png").arg(Case.Name));
    EXPECT_LT(DifferingShare(Shown, Printed), 0.001);
    // The hole is cut out of both.
    const bool Mixed = *Case.MixedStyle != '\0';
    const long double HoleX = Left + (Mixed ? 9.4L + 7 : 48.3L + 6.1L);
    const long double HoleY = Top + (Mixed ? 8.1L + 5 : 14.7L + 5.8L);
    const double Ppi = static_cast<double>(ZoomedPpi(96, Case.Zoom));
    const QPoint HoleCentre = QPoint(MMToPixels(HoleX, Ppi), MMToPixels(HoleY, Ppi)) - Scroll;
    ASSERT_TRUE(Shown.rect().contains(HoleCentre));
    EXPECT_EQ(Shown.pixelColor(HoleCentre), QColor(Qt::white));
    EXPECT_EQ(Printed.pixelColor(HoleCentre), QColor(Qt::white));
    // And the label is there: a good part of the view.
    EXPECT_GT(DifferingShare(Printed, WhiteLike(Printed)), 0.05);
  }
}

} // namespace
