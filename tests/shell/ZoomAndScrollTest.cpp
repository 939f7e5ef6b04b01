#include "MainWindowPage.h"

#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDRuler.h"
#include "designer/view/KXDSheet.h"
#include "platform/Units.h"

#include <QFile>
#include <QMouseEvent>
#include <QPushButton>

#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

namespace {

// Where the style draws a part of a bar (its handle or its groove), in the
// bar's pixels.
QRect PartOf(const QScrollBar& Bar, QStyle::SubControl Part)
{
  QStyleOptionSlider Option;
  Option.initFrom(&Bar);
  Option.orientation = Bar.orientation();
  Option.minimum = Bar.minimum();
  Option.maximum = Bar.maximum();
  Option.sliderPosition = Bar.sliderPosition();
  Option.sliderValue = Bar.value();
  Option.singleStep = Bar.singleStep();
  Option.pageStep = Bar.pageStep();
  Option.upsideDown = false;
  Option.subControls = QStyle::SC_All;
  return Bar.style()->subControlRect(QStyle::CC_ScrollBar, &Option, Part, &Bar);
}

QRect HandleOf(const QScrollBar& Bar)
{
  return PartOf(Bar, QStyle::SC_ScrollBarSlider);
}

QRect GrooveOf(const QScrollBar& Bar)
{
  return PartOf(Bar, QStyle::SC_ScrollBarGroove);
}

class ZoomAndScroll : public TMainWindowPage {
protected:
  QSlider* ZoomBar() const { return Window->findChild<QSlider*>("ZoomBar"); }

  // The label's top-left corner and the rulers' zeros, in window pixels.
  QPoint LabelCorner() const
  {
    const TRect Bounds = Page()->Sheet().PaintBox().Bounds();
    return Page()->viewport()->mapTo(Window.get(), QPoint(Bounds.Left, Bounds.Top));
  }
  int TopRulerZero() const
  {
    const TKXRuler* Ruler = Page()->TopRuler();
    return Ruler->mapTo(Window.get(), QPoint(Ruler->ZeroPosition(), 0)).x();
  }
  int LeftRulerZero() const
  {
    const TKXRuler* Ruler = Page()->LeftRuler();
    return Ruler->mapTo(Window.get(), QPoint(0, Ruler->ZeroPosition())).y();
  }

  void Wheel(int Delta, Qt::KeyboardModifiers Keys)
  {
    QWidget* Surface = Page()->viewport();
    const QPoint At = Surface->rect().center();
    QWheelEvent Event(At, Surface->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, Keys, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(Surface, &Event);
  }
};

TEST_F(ZoomAndScroll, TheLabelStaysInRegisterWithBothRulersAtEveryZoom)
{
  AddPage(AddressStock());
  for (int Zoom : {100, 130, 250, 400, 70, 40, 160, 100}) {
    SCOPED_TRACE(Zoom);
    ZoomBar()->setValue(Zoom);
    QCoreApplication::processEvents();
    EXPECT_NEAR(TopRulerZero(), LabelCorner().x(), 1);
    EXPECT_NEAR(LeftRulerZero(), LabelCorner().y(), 1);
  }
}

// The rulers show the label of the page in front, from its edge to its far
// side, through the window's own commands: another stock, the page turned,
// another zoom.
TEST_F(ZoomAndScroll, TheRulersSpanTheLabelAsTheStockChangesThePageTurnsAndTheZoomMoves)
{
  StartOnChosenStock("Avery", "Address Labels", "5160");
  ASSERT_FALSE(HasFatalFailure());
  const auto ExpectTheLabelSpanned = [this](const char* Step) {
    SCOPED_TRACE(Step);
    QCoreApplication::processEvents();
    const TKXLabelSize Label = Page()->Page().LabelSize();
    EXPECT_GT(Page()->TopRuler()->Extent(), 0);
    EXPECT_EQ(Page()->TopRuler()->Extent(), Page()->MM2PixelAtZoom(Page()->Zoom(), Label.Width));
    EXPECT_EQ(Page()->LeftRuler()->Extent(), Page()->MM2PixelAtZoom(Page()->Zoom(), Label.Height));
    EXPECT_NEAR(TopRulerZero(), LabelCorner().x(), 1);
    EXPECT_NEAR(LeftRulerZero(), LabelCorner().y(), 1);
  };
  ExpectTheLabelSpanned("first stock");
  const int FirstWidth = Page()->TopRuler()->Extent();

  Window->Action("btnChangeSheet")->trigger();
  ChooseStock("Avery", "Address Labels", "5159");
  QTest::mouseClick(Window->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  ASSERT_FALSE(Window->BackstageVisible());
  ExpectTheLabelSpanned("another stock");
  EXPECT_GT(Page()->TopRuler()->Extent(), FirstWidth);
  const int UprightWidth = Page()->TopRuler()->Extent();
  const int UprightHeight = Page()->LeftRuler()->Extent();

  Press("btnLandScape");
  ExpectTheLabelSpanned("turned");
  EXPECT_EQ(Page()->TopRuler()->Extent(), UprightHeight);
  EXPECT_EQ(Page()->LeftRuler()->Extent(), UprightWidth);

  ZoomBar()->setValue(200);
  ExpectTheLabelSpanned("zoomed");
  EXPECT_NEAR(Page()->LeftRuler()->Extent(), 2 * UprightWidth, 2);
}

TEST_F(ZoomAndScroll, AZoomedLabelScrollsByBarsAndWheelWithTheRulers)
{
  // One label as large as a letter sheet, larger than the view once zoomed.
  TKXSheetInfo Whole = AddressStock();
  Whole.LabelRows = Whole.LabelCols = 1;
  Whole.LeftMargin = Whole.RightMargin = Whole.TopMargin = Whole.BottomMargin = 5;
  Whole.DistRows = 0;
  AddPage(Whole);
  ZoomBar()->setValue(400);
  QCoreApplication::processEvents();
  QScrollBar* Across = Page()->horizontalScrollBar();
  QScrollBar* Down = Page()->verticalScrollBar();
  ASSERT_GT(Across->maximum(), 0);
  EXPECT_TRUE(Across->isVisible());

  ASSERT_GT(Down->maximum(), 0);
  // Notch by notch to the label's far corner: down by the wheel, across with Shift.
  for (int Notch = 0; Notch < 200 && Down->value() < Down->maximum(); ++Notch)
    Wheel(-120, Qt::NoModifier);
  for (int Notch = 0; Notch < 200 && Across->value() < Across->maximum(); ++Notch)
    Wheel(-120, Qt::ShiftModifier);
  EXPECT_EQ(Down->value(), Down->maximum());
  EXPECT_EQ(Across->value(), Across->maximum());
  QCoreApplication::processEvents();
  EXPECT_NEAR(TopRulerZero(), LabelCorner().x(), 1);
  EXPECT_NEAR(LeftRulerZero(), LabelCorner().y(), 1);
  // The label's far corner comes into view.
  const TRect Bounds = Page()->Sheet().PaintBox().Bounds();
  EXPECT_LE(Bounds.Right, Page()->viewport()->width());
  EXPECT_LE(Bounds.Bottom, Page()->viewport()->height());

  // Ctrl with the wheel zooms: towards the user reduces, away enlarges.
  Wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(Page()->Zoom(), 370);
  EXPECT_EQ(ZoomBar()->value(), 370);
  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(Page()->Zoom(), 400);
}

// In the main window as the user sees it: zoomed in on a label larger than
// the view, the bars' handles start at the label's top-left corner and are as
// long as the view is against the label.
TEST_F(ZoomAndScroll, ZoomedInTheHandlesStartAtTheLabelsCornerAndMeasureTheView)
{
  TKXSheetInfo Whole = AddressStock();
  Whole.LabelRows = Whole.LabelCols = 1;
  Whole.LeftMargin = Whole.RightMargin = Whole.TopMargin = Whole.BottomMargin = 5;
  Whole.DistRows = 0;
  Window->resize(1600, 1000);
  Window->show();
  AddPage(Whole);
  ZoomBar()->setValue(400);
  QCoreApplication::processEvents();
  const TRect Label = Page()->Sheet().PaintBox().Bounds();
  QScrollBar* Across = Page()->horizontalScrollBar();
  QScrollBar* Down = Page()->verticalScrollBar();
  ASSERT_TRUE(Across->isVisible());
  ASSERT_TRUE(Down->isVisible());
  const struct {
    QScrollBar* Bar;
    int LabelStart;
    int LabelEnd;
    int View;
  } Bars[] = {{Across, Label.Left, Label.Right, Page()->viewport()->width()},
              {Down, Label.Top, Label.Bottom, Page()->viewport()->height()}};
  for (const auto& Case : Bars) {
    SCOPED_TRACE(Case.Bar->orientation() == Qt::Horizontal ? "across" : "down");
    // The label's near edge is in view and the handle at the bar's start.
    EXPECT_GE(Case.LabelStart, 0);
    EXPECT_LT(Case.LabelStart, Case.View);
    EXPECT_EQ(Case.Bar->value(), Case.Bar->minimum());
    const QRect Handle = HandleOf(*Case.Bar);
    const QRect Groove = GrooveOf(*Case.Bar);
    const bool Horizontal = Case.Bar->orientation() == Qt::Horizontal;
    EXPECT_EQ(Horizontal ? Handle.left() : Handle.top(), Horizontal ? Groove.left() : Groove.top());
    // The handle's share of the groove is the view's share of the label.
    const double Share = double(Case.View) / (Case.LabelEnd + Case.Bar->value() - Case.Bar->minimum());
    const double Shown =
        double(Horizontal ? Handle.width() : Handle.height()) / (Horizontal ? Groove.width() : Groove.height());
    EXPECT_NEAR(Shown, Share, 0.05);
  }
  // Scrolled to the end, the handle reaches the bar's far end.
  Across->setValue(Across->maximum());
  EXPECT_EQ(HandleOf(*Across).right(), GrooveOf(*Across).right());
  Page()->SetModified(false);
}

// A label centred in the view at 100 % fills it at 400 % and starts at the
// surface's origin; a rectangle sticking out above and left of it is still
// reached by the wheel, the label staying on the rulers' zero.
TEST_F(ZoomAndScroll, AnObjectStickingOutOfAZoomedLabelIsReachedAboveAndLeftOfIt)
{
  TKXSheetInfo One = AddressStock();
  One.LabelRows = One.LabelCols = 1;
  One.LeftMargin = One.RightMargin = (One.SheetWidth - 100) / 2;
  One.TopMargin = One.BottomMargin = (One.SheetHeight - 80) / 2;
  Window->resize(1600, 1000);
  AddPage(One);
  Press("btnRect");
  ASSERT_EQ(Page()->ObjectCount(), 1);
  TKXGraphic& Box = *Page()->Objects().back();
  const TKXSheet& Label = Page()->Sheet();
  Box.SetObjectBounds(-10, -10, 30, 20);

  ZoomBar()->setValue(400);
  QCoreApplication::processEvents();
  ASSERT_EQ(Label.TopMM(), 0);
  EXPECT_EQ(Box.ObjectLeftMM(), -10);
  QScrollBar* Across = Page()->horizontalScrollBar();
  QScrollBar* Down = Page()->verticalScrollBar();
  for (int Notch = 0; Notch < 200 && Down->value() > Down->minimum(); ++Notch)
    Wheel(120, Qt::NoModifier);
  for (int Notch = 0; Notch < 200 && Across->value() > Across->minimum(); ++Notch)
    Wheel(120, Qt::ShiftModifier);
  QCoreApplication::processEvents();
  EXPECT_GE(Box.BoundsRect().Top, 0);
  EXPECT_GE(Box.BoundsRect().Left, 0);
  EXPECT_NEAR(TopRulerZero(), LabelCorner().x(), 1);
  EXPECT_NEAR(LeftRulerZero(), LabelCorner().y(), 1);

  // Back on the label, the bars end where the label does.
  for (int Notch = 0; Notch < 400 && Down->value() < Down->maximum(); ++Notch)
    Wheel(-120, Qt::NoModifier);
  EXPECT_LE(Label.PaintBox().Bounds().Bottom, Page()->viewport()->height());
  Page()->SetModified(false);
}

// The same drag of the same object by the same screen pixels, in a window
// of each of two sizes that puts the label's corner somewhere else, saves the
// same bytes, at 100 % and zoomed in.
TEST_F(ZoomAndScroll, TheSameDragSavesTheSameBytesInWindowsOfEverySize)
{
  const auto DraggedAndSaved = [this](QSize WindowSize, int Zoom, const QString& File) {
    Restart();
    Window->resize(WindowSize);
    QCoreApplication::processEvents();
    AddPage(AddressStock());
    ZoomBar()->setValue(Zoom);
    QCoreApplication::processEvents();
    Press("btnRect");
    TKXGraphic& Box = *Page()->Objects().back();
    Box.SetBrush({clYellow, bsSolid});
    Box.SetObjectBounds(10.3L, 5.7L, 30.1L, 12.2L);
    Page()->UnselectAll();
    const QPoint From = Box.BoundsRect().ToQRect().center();
    const QPoint To = From + QPoint(23, 11);
    QTest::mousePress(Page()->viewport(), Qt::LeftButton, {}, From);
    QMouseEvent Move(QEvent::MouseMove, To, Page()->viewport()->mapToGlobal(To), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Page()->viewport(), &Move);
    QTest::mouseRelease(Page()->viewport(), Qt::LeftButton, {}, To);
    EXPECT_NE(Box.ObjectLeftMM(), 10.3L) << "the drag moved the box";
    // The corner lies on a whole pixel at the zoom shown.
    const long double Ppi = ZoomedPpi(Page()->PixelsPerInch(), Zoom);
    for (const long double Corner : {Page()->Sheet().LeftMM(), Page()->Sheet().TopMM()})
      EXPECT_EQ(PixelsToMM(MMToPixels(Corner, Ppi), Ppi), Corner);
    Window->Document().SetFileName(File);
    Window->Action("btnFileSave")->trigger();
    QFile Saved(File);
    EXPECT_TRUE(Saved.open(QIODevice::ReadOnly));
    return std::pair{
        QPointF(static_cast<double>(Page()->Sheet().LeftMM()), static_cast<double>(Page()->Sheet().TopMM())),
        Saved.readAll()};
  };
  for (const int Zoom : {100, 150}) {
    SCOPED_TRACE(Zoom);
    const auto [SmallCorner, Small] = DraggedAndSaved({1000, 700}, Zoom, Folders.Path("Small.kvf"));
    const auto [LargeCorner, Large] = DraggedAndSaved({1277, 797}, Zoom, Folders.Path("Large.kvf"));
    EXPECT_NE(SmallCorner, LargeCorner) << "the windows show the label in different places";
    ASSERT_FALSE(Small.isEmpty());
    EXPECT_EQ(Large, Small);
  }
}

} // namespace
