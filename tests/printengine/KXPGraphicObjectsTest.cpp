#include "printengine/KXPGraphicObjects.h"
#include "RenderedInk.h"
#include "support/NoTokens.h"

#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

namespace {

// A vector picture whose ink fills Frame, recorded on a screen-resolution
// picture as the metafile player records them.
std::shared_ptr<const QPicture> FilledPicture(const QRect& Frame)
{
  auto Picture = std::make_shared<QPicture>();
  QPainter Painter(Picture.get());
  Painter.fillRect(Frame, Qt::black);
  return Picture;
}

// A page that says it has Ppi dots per inch, as a printer does.
QImage PrinterPage(double Ppi, QSize Size)
{
  QImage Page = WhiteCanvas(Size.width(), Size.height());
  Page.setDotsPerMeterX(qRound(Ppi / 0.0254));
  Page.setDotsPerMeterY(qRound(Ppi / 0.0254));
  return Page;
}

// A metafile fills the box it was recorded into, at any printer resolution
// and wherever its own frame starts.
TEST(GraphicObject, AMetafileFillsItsBoxOnDevicesOfAnyResolution)
{
  for (const QRect Frame : {QRect(0, 0, 100, 50), QRect(100, 200, 100, 50)}) {
    for (const double Ppi : {96.0, 300.0, 1200.0}) {
      SCOPED_TRACE(testing::Message() << Frame.x() << "," << Frame.y() << " at " << Ppi);
      TKXPGraphicObject Printed;
      Printed.AType = gtMetafile;
      Printed.Metafile = FilledPicture(Frame);
      // 10 × 20 mm from (5 mm, 10 mm) to (25 mm, 20 mm), in 1/100 mm.
      Printed.SetX(500);
      Printed.SetY(1000);
      Printed.X2 = 2500;
      Printed.Y2 = 2000;
      const int PageSide = qRound(30 / 25.4 * Ppi);
      QImage Page = PrinterPage(Ppi, {PageSide, PageSide});
      {
        QPainter Painter(&Page);
        Printed.Draw(Painter, Ppi, QPoint(0, 0), TNoTokens());
      }
      const QRect Ink = InkBounds(Page);
      const auto Px = [Ppi](double MM) { return MM * Ppi / 25.4; };
      EXPECT_NEAR(Ink.left(), Px(5), 1.5);
      EXPECT_NEAR(Ink.top(), Px(10), 1.5);
      EXPECT_NEAR(Ink.right() + 1, Px(25), 1.5);
      EXPECT_NEAR(Ink.bottom() + 1, Px(20), 1.5);
    }
  }
}

} // namespace
