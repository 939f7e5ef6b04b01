#include "PageSupport.h"
#include "ReferenceImages.h"
#include "designer/KXDesigner.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "printengine/KXPPreview.h"
#include "support/TestEnvironment.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A page holding every shape: the pen styles, fills and hatches, gradients
// in four directions, each arrow head and the three disc layouts.
class TShapesPage {
public:
  TShapesPage()
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(760, 500);
    Designer.show();
    EXPECT_TRUE(ShowSingleLabel(Designer, "Shapes", 170, 115));
    Designer.Sheet().SetBrush({clWhite, bsSolid});
    Left = Designer.Sheet().LeftMM();
    Top = Designer.Sheet().TopMM();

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
  }

  template <typename T> T* Add(long double L, long double T_, long double W, long double H)
  {
    auto* Object = static_cast<T*>(Designer.AdoptObject(std::make_unique<T>(Designer)));
    Object->SetObjectBounds(Left + L, Top + T_, W, H);
    return Object;
  }

  // A line dragged from (x1, y1) to (x2, y2), in millimetres on the label.
  TKXLine* AddLine(long double x1, long double y1, long double x2, long double y2)
  {
    auto* Line = static_cast<TKXLine*>(Designer.AdoptObject(std::make_unique<TKXLine>(Designer)));
    const auto Px = [this](long double MM) { return Designer.Unit2Pixel(MM); };
    Line->SetObjectBounds(TRect{Px(Left + x1), Px(Top + y1), Px(Left + x2), Px(Top + y2)});
    return Line;
  }

  QImage Screen()
  {
    QImage Page(Designer.viewport()->size(), QImage::Format_RGB32);
    QPainter Painter(&Page);
    Designer.PaintClientArea(Painter, Page.rect());
    return Page;
  }

  QImage Paper()
  {
    TKXPPreview Preview;
    Preview.Header().SetVisible(false);
    Preview.Footer().SetVisible(false);
    Preview.SetPageSize(170, 115, KXPMillimeters);
    for (const auto& Object : Designer.Objects()) {
      Object->StartPrint();
      Object->Print(Preview, 0, 0, 0, 0);
    }
    return Preview.ActivePage().Draw(96).convertToFormat(QImage::Format_RGB32);
  }

  TKXDesigner Designer;
  long double Left = 0;
  long double Top = 0;
};

void ExpectMatchesReference(const QImage& Image, const QString& Name)
{
  const QString Reference = TestDataPath(QStringLiteral("designer/%1.png").arg(Name));
  if (qEnvironmentVariableIsSet("VM_WRITE_REFERENCES"))
    Image.save(Reference);
  const QImage Expected(Reference);
  ASSERT_FALSE(Expected.isNull()) << Reference.toStdString();
  EXPECT_LT(DifferingShare(Image, Expected.convertToFormat(QImage::Format_RGB32)), 0.002) << Name.toStdString();
}

TEST(ShapesRender, EveryShapeOnThePageMatchesItsReference)
{
  TShapesPage Page;
  ExpectMatchesReference(Page.Screen(), "shapes_screen_100");
}

TEST(ShapesRender, EveryShapePrintsAsItShows)
{
  TShapesPage Page;
  ExpectMatchesReference(Page.Paper(), "shapes_paper_96");
}

} // namespace
