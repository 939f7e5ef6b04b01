#include "printengine/KXPPreviewControl.h"

#include "platform/PictureLoader.h"
#include "printengine/KXPGraphicObjects.h"
#include "support/CostlyMetafiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A shown control of a given size holding an A4 portrait page.
class TShownControl {
public:
  explicit TShownControl(QSize Size)
  {
    Control.resize(Size);
    Control.show();
    Control.Preview().Header().SetVisible(false);
    Control.Preview().Footer().SetVisible(false);
    Control.OnZoom = [this](int Old, int New) { Zooms.push_back({Old, New}); };
  }

  QPoint Scroll() const { return {Control.horizontalScrollBar()->value(), Control.verticalScrollBar()->value()}; }

  TKXPPreviewControl Control;
  std::vector<std::pair<int, int>> Zooms;
};

TEST(PreviewControl, ZoomIsHeldToItsLimitsAndSizesThePageImage)
{
  TShownControl Shown({400, 300});
  TKXPPreviewControl& Control = Shown.Control;
  EXPECT_EQ(Control.Zoom(), 20);
  EXPECT_EQ(Control.Preview().NumPages(), 1);

  struct TCase {
    int Asked;
    int Given;
  } const Cases[] = {{5, 10}, {250, 100}, {55, 55}, {55, 55}};
  for (const TCase& Case : Cases) {
    Control.SetZoom(Case.Asked);
    EXPECT_EQ(Control.Zoom(), Case.Given) << Case.Asked;
  }
  // Setting the zoom it has fires nothing.
  const std::vector<std::pair<int, int>> Expected = {{20, 10}, {10, 100}, {100, 55}};
  EXPECT_EQ(Shown.Zooms, Expected);

  Control.SetZoom(100);
  // An A4 page of 8.27 in at 96 pixels per inch, a 20-pixel border each side and the shadow.
  EXPECT_EQ(Control.PageImage().width(), 794 + 40 + 3);
  Control.MaxZoom = 400;
  Control.ZoomIn();
  EXPECT_EQ(Control.Zoom(), 110);
}

TEST(PreviewControl, FitsWidthHeightAndTheWholePage)
{
  TShownControl Shown({834, 600});
  Shown.Control.MaxZoom = 400;
  Shown.Control.FitWidth();
  EXPECT_EQ(Shown.Control.Zoom(), 95);
  Shown.Control.FitHeight();
  // (600 - 40) / (11.69 in x 96) of the page's height.
  EXPECT_EQ(Shown.Control.Zoom(), 49);
  Shown.Control.FitWholePage();
  EXPECT_EQ(Shown.Control.Zoom(), 49);
}

TEST(PreviewControl, ThePageShowsWhatWasRecordedWhereItLies)
{
  TShownControl Shown({900, 1200});
  TKXPPreviewControl& Control = Shown.Control;
  TKXPCanvas& Canvas = Control.Preview().Canvas();
  Canvas.Brush() = {clBlack, bsSolid};
  Canvas.Pen().Color = clBlack;
  Canvas.Rectangle(20, 30, 70, 50, KXPMillimeters);
  Control.Preview().UpdatePreview();
  Control.SetZoom(100);
  const QImage Image = Control.PageImage().grab().toImage();

  // Inside the sheet's outline.
  const QRect Sheet = Control.PageImage().PageArea();
  const QRect Inside = Sheet.adjusted(1, 1, -1, -1);
  QRect Inked;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (qGray(Image.pixel(x, y)) < 40 && Inside.contains(x, y))
        Inked |= QRect(x, y, 1, 1);
  // 20 mm and 30 mm at 96 pixels per inch are 75.6 and 113.4 pixels; 50 by 20 mm are 189 by 76.
  EXPECT_NEAR(Inked.left() - Sheet.left(), 75.6, 2);
  EXPECT_NEAR(Inked.top() - Sheet.top(), 113.4, 2);
  EXPECT_NEAR(Inked.width(), 189, 3);
  EXPECT_NEAR(Inked.height(), 76, 3);
}

TEST(PreviewControl, TheMouseZoomsAndPansAsTheOptionsAllow)
{
  TShownControl Shown({500, 400});
  TKXPPreviewControl& Control = Shown.Control;
  TKXPPageImage& Image = Control.PageImage();
  Control.MaxZoom = 400;
  Control.SetZoom(50);

  QTest::mouseClick(&Image, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(Control.Zoom(), 60);
  QTest::mouseClick(&Image, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 100));
  EXPECT_EQ(Control.Zoom(), 50);
  // Outside the gutter nothing happens.
  QTest::mouseClick(&Image, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Control.Zoom(), 50);

  // A Ctrl-drag over a rectangle a quarter of the control's size zooms by about four.
  const QPoint From(60, 60);
  const QPoint To = From + QPoint(Control.width() / 4, Control.height() / 4);
  QTest::mousePress(&Image, Qt::LeftButton, Qt::ControlModifier, From);
  QTest::mouseMove(&Image, To);
  QTest::mouseRelease(&Image, Qt::LeftButton, Qt::ControlModifier, To);
  EXPECT_NEAR(Control.Zoom(), 200, 5);
  // A Ctrl-click without a drag changes nothing.
  const int Zoomed = Control.Zoom();
  QTest::mouseClick(&Image, Qt::LeftButton, Qt::ControlModifier, QPoint(90, 90));
  EXPECT_EQ(Control.Zoom(), Zoomed);

  const auto RightDrag = [&Image](QPoint From, QPoint To) {
    QTest::mousePress(&Image, Qt::RightButton, {}, From);
    QMouseEvent Move(QEvent::MouseMove, To, Image.mapToGlobal(To), Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(&Image, &Move);
    QTest::mouseRelease(&Image, Qt::RightButton, {}, To);
  };
  Control.horizontalScrollBar()->setValue(300);
  Control.verticalScrollBar()->setValue(300);
  Control.Options.AllowPanning = false;
  RightDrag(QPoint(400, 400), QPoint(350, 380));
  EXPECT_EQ(Shown.Scroll(), QPoint(300, 300));
  Control.Options.AllowPanning = true;
  RightDrag(QPoint(400, 400), QPoint(350, 380));
  EXPECT_EQ(Shown.Scroll(), QPoint(350, 320));
}

} // namespace

// A metafile that takes long to draw large, recorded on the page, shows at
// once as a grey box while it is drawn away from the window's thread, then
// as the page drawn for paper shows it.
TEST(PreviewControl, ACostlyPictureNeverHoldsThePageAndThenShowsAsOnPaper)
{
  TShownControl Shown({900, 1200});
  TKXPPreviewControl& Control = Shown.Control;
  Control.Preview().Margins().SetVisible(false);
  TPicture Picture;
  for (const CostlyMetafiles::TCase& Case : CostlyMetafiles::Cases(16 * 1024))
    if (Case.Name == QStringLiteral("dashed ellipses"))
      Picture = DecodePicture(Case.File);
  ASSERT_TRUE(Picture.Vector());
  Control.Preview().Canvas().StretchDraw(20, 30, 170, 180, TKXPPicture{gtMetafile, Picture.Image(), Picture.Vector()},
                                         KXPMillimeters, 0);
  Control.Preview().UpdatePreview();
  Control.MaxZoom = 200;
  Control.SetZoom(200);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Control));

  QElapsedTimer Painting;
  Painting.start();
  Control.PageImage().repaint();
  EXPECT_LT(Painting.elapsed(), 100);
  EXPECT_TRUE(Control.PageImage().DrawingPictures());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Control.PageImage().DrawingPictures(); }, 60000));

  const QRect Area = Control.PageImage().PageArea();
  const QImage OnScreen = Control.PageImage().grab().toImage().copy(Area);
  QImage Paper(Area.size(), QImage::Format_ARGB32_Premultiplied);
  Paper.fill(Qt::white);
  QPainter Painter(&Paper);
  Control.Preview().ActivePage().Render(
      Painter, static_cast<double>(Area.width() / Control.Preview().PageWidth().AsInches()), QPoint(0, 0), true);
  Painter.end();
  // The sheet's outline runs along the last column and row.
  int Differing = 0;
  for (int y = 0; y < Paper.height() - 1; ++y)
    for (int x = 0; x < Paper.width() - 1; ++x)
      Differing += std::abs(qGray(Paper.pixel(x, y)) - qGray(OnScreen.pixel(x, y))) > 8 ? 1 : 0;
  EXPECT_LT(Differing, Paper.width() * Paper.height() / 500);
}
