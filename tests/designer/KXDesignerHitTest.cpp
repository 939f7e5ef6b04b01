#include "BoxObject.h"
#include "PageSupport.h"
#include "designer/view/KXDSheet.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDLine.h"
#include "document/KXDWordArt.h"
#include "platform/Units.h"

#include <QScrollBar>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Millimetres of a length given in pixels at 96 pixels per inch and 100 %,
// so that each object's edges fall on whole pixels at the zooms below.
long double PagePixels(int Pixels)
{
  return PixelsToMM(Pixels, 96);
}

// A shown page 150 x 100 mm at 96 pixels per inch with three objects, laid
// out in pixels at 100 %: a box at 40..120 x 40..80, a horizontal line from
// (40, 160) to (140, 160) and a line of word art turned by 45 degrees in the
// square 200..320 x 40..160.
struct THitPage : testing::Test {
  THitPage()
  {
    Designer.SetPixelsPerInch(96);
    // The window centres the label 18.03 and 12.02 pixels from its corner at
    // 100 %. The label's corner is shown on the whole pixel nearest to that
    // at every zoom, which at each zoom below is where pixels 18 and 12 scale
    // to, so the objects stay where their pixels put them.
    Designer.resize(603, 402);
    EXPECT_TRUE(ShowSingleLabel(Designer, "150x100", 150, 100));
    Designer.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Designer));

    Box = Designer.AdoptObject(std::make_unique<TBoxObject>(Designer.Page()));
    Box->SetObjectBounds(AcrossMM(40), DownMM(40), PagePixels(80), PagePixels(40));

    auto Made = std::make_unique<TKXLine>(Designer.Page());
    Made->SetLineDirection(ldLTRB);
    // The line's object holds it with a margin of 5 mm all round.
    Made->SetObjectBounds(AcrossMM(40) - 5, DownMM(160) - 5, PagePixels(100) + 10, 10);
    Line = Designer.AdoptObject(std::move(Made));

    auto Text = std::make_unique<TKXWordArt>(Designer.Page());
    Text->SetWordartType(wtLine);
    Text->SetCaption(QStringLiteral("Quorvel labels"));
    Text->SetAngle(45);
    Text->SetObjectBounds(AcrossMM(200), DownMM(40), PagePixels(120), PagePixels(120));
    Art = Designer.AdoptObject(std::move(Text));
  }

  // Label millimetres of a place Pixels from the surface's unscrolled corner
  // at 100 %, wherever the surface centres the label.
  long double AcrossMM(int Pixels) const { return PagePixels(Pixels) - Designer.Sheet().LeftMM(); }
  long double DownMM(int Pixels) const { return PagePixels(Pixels) - Designer.Sheet().TopMM(); }

  void ShowAt(int Zoom, QPoint Scroll)
  {
    Designer.SetZoom(Zoom);
    Designer.horizontalScrollBar()->setValue(Scroll.x());
    Designer.verticalScrollBar()->setValue(Scroll.y());
  }

  // What a click at Client (the page's pixels on screen) selects.
  const TKXGraphic* ClickedAt(QPoint Client)
  {
    Designer.UnselectAll();
    QTest::mouseClick(Designer.viewport(), Qt::LeftButton, {}, Client);
    const std::vector<TKXGraphic*> Selected = Designer.AllSelectedObjects();
    return Selected.size() == 1 ? Selected.front() : nullptr;
  }

  TKXDesigner Designer;
  TKXGraphic* Box = nullptr;
  TKXGraphic* Line = nullptr;
  TKXGraphic* Art = nullptr;
};

enum class THit { None, Box, Line, Art };

TEST_F(THitPage, AClickHitsTheObjectsWithinFourScreenPixelsAtEveryZoomAndScroll)
{
  struct TCase {
    int Zoom;
    QPoint Scroll;
    QPoint Click;
    THit Hit;
  } const Cases[] = {
      // The box's margin ends 4 pixels out on every side.
      {100, {0, 0}, {36, 60}, THit::Box},
      {100, {0, 0}, {35, 60}, THit::None},
      {100, {0, 0}, {124, 60}, THit::Box},
      {100, {0, 0}, {125, 60}, THit::None},
      {100, {0, 0}, {80, 36}, THit::Box},
      {100, {0, 0}, {80, 35}, THit::None},
      {100, {0, 0}, {80, 84}, THit::Box},
      {100, {0, 0}, {80, 85}, THit::None},
      // Twice the size, scrolled: the box lies at 50..210 x 60..140 on screen
      // and its margin is still 4 screen pixels.
      {200, {30, 20}, {46, 100}, THit::Box},
      {200, {30, 20}, {45, 100}, THit::None},
      {200, {30, 20}, {214, 100}, THit::Box},
      {200, {30, 20}, {215, 100}, THit::None},
      {200, {30, 20}, {130, 56}, THit::Box},
      {200, {30, 20}, {130, 55}, THit::None},
      {200, {30, 20}, {130, 144}, THit::Box},
      {200, {30, 20}, {130, 145}, THit::None},
      // Half the size: 20..60 x 20..40.
      {50, {0, 0}, {16, 30}, THit::Box},
      {50, {0, 0}, {15, 30}, THit::None},
      {50, {0, 0}, {64, 30}, THit::Box},
      {50, {0, 0}, {65, 30}, THit::None},
      // One and a half, scrolled: 45..165 x 51..111.
      {150, {15, 9}, {41, 80}, THit::Box},
      {150, {15, 9}, {40, 80}, THit::None},
      {150, {15, 9}, {169, 80}, THit::Box},
      {150, {15, 9}, {170, 80}, THit::None},
      // The line is caught near it, not anywhere in its margin of 5 mm.
      {100, {0, 0}, {90, 163}, THit::Line},
      {100, {0, 0}, {90, 157}, THit::Line},
      {100, {0, 0}, {90, 166}, THit::None},
      {100, {0, 0}, {90, 154}, THit::None},
      {100, {0, 0}, {38, 160}, THit::Line},
      {100, {0, 0}, {34, 160}, THit::None},
      {100, {0, 0}, {143, 160}, THit::Line},
      {100, {0, 0}, {146, 160}, THit::None},
      {200, {30, 20}, {150, 303}, THit::Line},
      {200, {30, 20}, {150, 296}, THit::Line},
      {200, {30, 20}, {150, 308}, THit::None},
      {200, {30, 20}, {150, 292}, THit::None},
      {150, {15, 9}, {100, 234}, THit::Line},
      {150, {15, 9}, {100, 240}, THit::None},
      // The turned text is caught on its line, not in its box's empty corners.
      {100, {0, 0}, {260, 100}, THit::Art},
      {100, {0, 0}, {206, 46}, THit::None},
      {100, {0, 0}, {314, 154}, THit::None},
      {200, {30, 20}, {490, 180}, THit::Art},
      {200, {30, 20}, {382, 72}, THit::None},
      {50, {0, 0}, {130, 50}, THit::Art},
      {150, {15, 9}, {375, 141}, THit::Art},
      {150, {15, 9}, {290, 57}, THit::None},
  };
  const auto Object = [this](THit Hit) -> const TKXGraphic* {
    switch (Hit) {
    case THit::Box:
      return Box;
    case THit::Line:
      return Line;
    case THit::Art:
      return Art;
    case THit::None:
      break;
    }
    return nullptr;
  };
  for (const TCase& Case : Cases) {
    ShowAt(Case.Zoom, Case.Scroll);
    ASSERT_EQ(Designer.HorzScrollPosition(), Case.Scroll.x()) << Case.Zoom;
    ASSERT_EQ(Designer.VertScrollPosition(), Case.Scroll.y()) << Case.Zoom;
    EXPECT_EQ(ClickedAt(Case.Click), Object(Case.Hit))
        << "zoom " << Case.Zoom << " at " << Case.Click.x() << "," << Case.Click.y();
  }
}

TEST_F(THitPage, TheRubberBandTakesWhatItHoldsOrWithControlWhatItCrosses)
{
  struct TCase {
    int Zoom;
    QPoint Scroll;
    QPoint From;
    QPoint To;
    Qt::KeyboardModifiers Keys;
    std::vector<THit> Selected;
  } const Cases[] = {
      // Around the box and the line, the word art only half held or crossed.
      {100, {0, 0}, {30, 30}, {260, 190}, {}, {THit::Box, THit::Line}},
      {100, {0, 0}, {30, 30}, {260, 190}, Qt::ControlModifier, {THit::Box, THit::Line, THit::Art}},
      // Across the middle of the box and the line: held by neither, crossing both.
      {100, {0, 0}, {80, 20}, {100, 170}, {}, {}},
      {100, {0, 0}, {80, 20}, {100, 170}, Qt::ControlModifier, {THit::Box, THit::Line}},
      // Through the line's margin but clear of the line itself.
      {100, {0, 0}, {60, 166}, {120, 175}, Qt::ControlModifier, {}},
      // Scrolled at 200 %: the box at 50..210 x 60..140, pressed just outside its margin.
      {200, {30, 20}, {45, 55}, {215, 145}, {}, {THit::Box}},
      {200, {30, 20}, {45, 55}, {209, 145}, {}, {}},
      {200, {30, 20}, {20, 100}, {60, 110}, Qt::ControlModifier, {THit::Box}},
      {200, {30, 20}, {20, 100}, {60, 110}, {}, {}},
      {200, {30, 20}, {230, 144}, {212, 56}, Qt::ControlModifier, {}},
  };
  for (const TCase& Case : Cases) {
    ShowAt(Case.Zoom, Case.Scroll);
    Designer.UnselectAll();
    DragWidget(Designer.viewport(), Case.From, Case.To, Case.Keys);
    std::vector<THit> Selected;
    for (const TKXGraphic* Object : Designer.AllSelectedObjects())
      Selected.push_back(Object == Box ? THit::Box : Object == Line ? THit::Line : THit::Art);
    std::sort(Selected.begin(), Selected.end());
    EXPECT_EQ(Selected, Case.Selected) << "zoom " << Case.Zoom << " from " << Case.From.x() << "," << Case.From.y()
                                       << " to " << Case.To.x() << "," << Case.To.y();
  }
}

} // namespace
