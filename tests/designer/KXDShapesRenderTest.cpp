#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "designer/KXDesigner.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "platform/Units.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A page holding every shape: the pen styles, fills and hatches, gradients
// in four directions, each arrow head and the three disc layouts.
class TShapesPage : public TScreenAndPaper {
public:
  TShapesPage() : TScreenAndPaper("Shapes", 170, 115)
  {
    EXPECT_TRUE(Shown);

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
    HideOutline();
  }

  template <typename T> T* Add(long double L, long double T_, long double W, long double H)
  {
    auto* Object = static_cast<T*>(Designer.AdoptObject(std::make_unique<T>(Designer.Page())));
    Object->SetObjectBounds(Left + L, Top + T_, W, H);
    return Object;
  }

  // A line dragged from (x1, y1) to (x2, y2), in millimetres on the label.
  TKXLine* AddLine(long double x1, long double y1, long double x2, long double y2)
  {
    auto* Line = static_cast<TKXLine*>(Designer.AdoptObject(std::make_unique<TKXLine>(Designer.Page())));
    const auto Px = [this](long double MM) { return Designer.Unit2Pixel(MM); };
    Line->SetObjectBounds(TRect{Px(Left + x1), Px(Top + y1), Px(Left + x2), Px(Top + y2)});
    return Line;
  }

  // The label's thumbnail at Factor pixels per millimetre, object by object.
  QImage Thumbnail(long double Factor)
  {
    QImage Image(MMToPixels(170, PpiOfPixelsPerMM(Factor)), MMToPixels(115, PpiOfPixelsPerMM(Factor)),
                 QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    for (const auto& Object : Designer.Objects())
      Object->Draw(Painter, Factor);
    return Image;
  }
};

TEST(ShapesRender, ThePageShowsWhatPaperGetsAtEveryZoom)
{
  TShapesPage Page;
  ExpectScreenMatchesPaper(Page, QStringLiteral("shapes"));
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
