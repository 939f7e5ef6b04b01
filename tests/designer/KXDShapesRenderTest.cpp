#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "document/KXD2DBarcode.h"
#include "document/KXDBarcode.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "document/KXDTable.h"
#include "platform/Units.h"

#include <gtest/gtest.h>

namespace {

// A page holding every shape: the pen styles, fills and hatches, gradients
// in four directions, each arrow head, the three disc layouts, barcodes and a table.
class TShapesPage : public TScreenAndPaperPage {
public:
  TShapesPage() : TScreenAndPaperPage("Shapes", 170, 115)
  {
    const TPenStyle PenStyles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    const TBrushStyle Fills[] = {bsSolid, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal};
    for (int i = 0; i < 5; ++i) {
      auto* Rect = Add<TKXRect>(5 + i * 25, 5, 21, 18);
      Rect->SetPen({clNavy, PenStyles[i], TPenMode::pmCopy, 1});
      Rect->SetBrush({0x80C0FF, Fills[i]});
      if (i % 2 == 1) {
        Rect->SetRoundWidth(3);
        Rect->SetRoundHeight(2);
      }
    }
    auto* Thick = Add<TKXRect>(5, 27, 26, 18);
    Thick->SetPenWidth(1.5L);
    Thick->SetBrush({clWhite, bsCross});
    auto* Ellipse = Add<TKXEllipse>(37, 27, 26, 18);
    Ellipse->SetBrush({0x60E060, bsSolid});
    Add<TKXEllipse>(69, 27, 26, 18)->SetBrush({0, bsDiagCross});
    const TGradDirection Directions[] = {gdLeftToRight, gdRightToLeft, gdTopToBottom, gdBottomToTop};
    for (int i = 0; i < 4; ++i) {
      auto* Grad = Add<TKXGradRect>(5 + i * 32, 49, 26, 18);
      Grad->SetStartColor(clRed);
      Grad->SetEndColor(clBlue);
      Grad->SetDirection(Directions[i]);
      Grad->SetPrecision(i == 3 ? 8 : 100);
      Grad->SetShowFrame(i % 2 == 0);
    }
    const TArrowStyle Heads[] = {asNone, asArrow, asSolidArrow, asSolidArrow2, asDiamond, asEllipse};
    for (int i = 0; i < 6; ++i) {
      auto* Line = AddLine(10 + i * 25, 88, 28 + i * 25, 74 + (i % 2) * 18);
      Line->SetArrow(Heads[i], 2, Heads[(i + 2) % 6], 3);
      Line->SetPen({i % 2 ? clRed : clBlack, psSolid, TPenMode::pmCopy, 1});
      Line->SetPenWidth(0.2L + i * 0.1L);
    }
    AddLine(160, 112, 160, 72)->SetArrow(asNone, 1, asSolidArrow, 3);
    const TCDLayout Layouts[] = {TCDLayout::cdHCircle, TCDLayout::cdHRect, TCDLayout::cdHRoundRect};
    for (int i = 0; i < 3; ++i) {
      auto* Disc = Add<TKXCDDisc>(133, 5 + i * 22, 30, 20);
      Disc->SetCDStyle(Layouts[i]);
      Disc->SetCDRWidth(3);
      Disc->SetCDRHeight(5);
      Disc->SetBrush({0xE0E0E0, bsSolid});
    }
    auto* Linear = Add<TKXBarcode>(100, 27, 28, 18);
    Linear->SetbcType(7);
    Linear->SetbcDispBarCode(true);
    Linear->SetbcBackgroundColor(clWhite);
    Linear->SetbcBarCode(QStringLiteral("VM9-128"));
    auto* Turned = Add<TKXBarcode>(40, 94, 40, 18);
    Turned->SetbcAngle(90);
    Turned->SetbcTransparent(true);
    Turned->SetbcBarCode(QStringLiteral("9771210107001"));
    auto* Square = Add<TKX2DBarcode>(10, 94, 18, 18);
    Square->SetbcLinesColor(clNavy);
    Square->SetbcBarCode(QStringLiteral("한글 라벨 Korean 123"));
    auto* Grid = Add<TKXTable>(90, 95, 60, 16);
    Grid->SetRowCount(2);
    Grid->SetColCount(4);
    *Grid->TableInfo().GetColItem(0) = {true, 8, false, 0xC0FFC0};
    *Grid->TableInfo().GetRowItem(1) = {false, 0, false, 0xC0C0FF};
    Grid->SetPenWidth(0.5L);
    HideOutline();
  }

  // A line dragged from (x1, y1) to (x2, y2), in millimetres on the label.
  TKXLine* AddLine(long double x1, long double y1, long double x2, long double y2)
  {
    auto* Line = static_cast<TKXLine*>(Designer.AdoptObject(std::make_unique<TKXLine>(Designer.Page())));
    const auto Px = [this](long double MM) { return Designer.Unit2Pixel(MM); };
    Line->SetObjectBounds(TRect{Px(Left + x1), Px(Top + y1), Px(Left + x2), Px(Top + y2)});
    return Line;
  }
};

TEST(ShapesRender, ThePageShowsWhatPaperGetsAtEveryZoom)
{
  TShapesPage Page;
  struct TCase {
    int Zoom;
    QPoint Scroll;
  } const Cases[] = {{100, {0, 0}}, {400, {300, 200}}, {137, {40, 20}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Zoom);
    const auto Views = Page.ScreenAndPaperAt(Case.Zoom, Case.Scroll, QStringLiteral("shapes"));
    ASSERT_FALSE(Views.Shown.isNull());
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}

TEST(ShapesRender, ThumbnailsShowWhatPaperGetsArrowHeadsIncluded)
{
  TShapesPage Page;
  const long double Factor = 2;
  const double Ppi = static_cast<double>(PpiOfPixelsPerMM(Factor));
  const QImage Thumbnail = Page.Thumbnail(Factor);
  const QImage Paper =
      Page.Paper(Ppi, QRect(QPoint(MMToPixels(Page.Left, Ppi), MMToPixels(Page.Top, Ppi)), Thumbnail.size()));
  SaveForALook(Thumbnail, QStringLiteral("shapes_thumbnail"));
  EXPECT_LT(DifferingShare(Thumbnail, Paper), 0.002);
  // Around the upward arrow's end the solid head inks far more than its bare line would.
  int Inked = 0;
  for (int y = MMToPixels(72, Ppi); y <= MMToPixels(75.5L, Ppi); ++y)
    for (int x = MMToPixels(158, Ppi); x <= MMToPixels(162, Ppi); ++x)
      Inked += Thumbnail.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
  EXPECT_GT(Inked, 15);
}

} // namespace
