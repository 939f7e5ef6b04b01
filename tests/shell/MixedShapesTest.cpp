#include "MainWindowPage.h"

#include "designer/view/KXDPvGeometry.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDSheet.h"

#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// The main window on the mixed stock of the catalogue: picking its shapes in
// the strip and keeping each shape's objects on it.
class MixedShapes : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    StartOnChosenStock("Quorvel", "Mixed sheets", "QV-MIX3");
  }

  QSlider* ZoomBar() const { return Window->findChild<QSlider*>("ZoomBar"); }

  // Where an object sits on the current shape, in millimetres from its corner.
  QPointF OnShape(const TKXGraphic& Object) const
  {
    return {static_cast<double>(Object.ObjectLeftMM()), static_cast<double>(Object.ObjectTopMM())};
  }
};

// The strip finds a shape by its outline, from the moment it shows: no paint
// has run between Confirm and the first click.
TEST_F(MixedShapes, TheStripPicksTheShapeUnderAClickAtOnceAndNothingInTheRoundShapesHole)
{
  TKXPvLabel* Strip = Window->CurrentPrvLabel();
  const TKXPvGeometry Geometry(Strip->SheetInfo(), Strip->width(), Strip->height());
  const QRect Address = Geometry.MixedRect(2);
  const QRect Round = Geometry.MixedRect(3);
  const struct {
    const char* Where;
    QPoint At;
    int Current;
  } Clicks[] = {
      {"on the round shape's ring", Round.center() - QPoint(0, Round.height() / 4), 3},
      {"on the second address shape's right edge", QPoint(Address.right(), Address.center().y()), 2},
      {"in the round shape's hole", Round.center(), 2},
      {"in the round shape's box, off the disc", Round.topLeft() + QPoint(3, 3), 2},
      {"on the round shape's outer edge", QPoint(Round.center().x(), Round.bottom()), 3},
  };
  for (const auto& Click : Clicks) {
    SCOPED_TRACE(Click.Where);
    QTest::mouseClick(Strip, Qt::LeftButton, {}, Click.At);
    EXPECT_EQ(Page()->Page().CurrentLabel(), Click.Current);
    EXPECT_EQ(Page()->MixLblNo(), Click.Current);
  }
}

// A shape first shown empty is laid out again by the zoom and the resize; an
// object placed on it afterwards stays where it was put on the shape through
// every later zoom, resize and page switch.
TEST_F(MixedShapes, ObjectsOfAShapeFirstShownEmptyStayOnItThroughZoomResizeAndPageSwitch)
{
  Press("btnRect");
  ShowMixedShape(3);
  ASSERT_EQ(Page()->ObjectCount(), 0);
  ZoomBar()->setValue(250);
  QCoreApplication::processEvents();
  Window->resize(1500, 950);
  QCoreApplication::processEvents();
  Press("btnRect");
  ASSERT_EQ(Page()->ObjectCount(), 1);
  const TKXGraphic& Box = *Page()->Objects().back();
  const QPointF Placed = OnShape(Box);

  const struct {
    const char* Name;
    std::function<void()> Do;
  } Steps[] = {
      {"zoom 100 %", [this] { ZoomBar()->setValue(100); }},
      {"resize", [this] { Window->resize(1600, 1000); }},
      {"zoom 400 %", [this] { ZoomBar()->setValue(400); }},
      {"resize zoomed", [this] { Window->resize(1400, 900); }},
      {"another page and back",
       [this] {
         Press("btnNewPage");
         QCoreApplication::processEvents();
         Window->PageTabs()->setCurrentIndex(0);
       }},
  };
  for (const auto& Step : Steps) {
    SCOPED_TRACE(Step.Name);
    Step.Do();
    QCoreApplication::processEvents();
    ASSERT_EQ(Page()->MixLblNo(), 3);
    EXPECT_NEAR(OnShape(Box).x(), Placed.x(), 0.01);
    EXPECT_NEAR(OnShape(Box).y(), Placed.y(), 0.01);
  }
  Page()->SetModified(false);
}

} // namespace
