#include "ReferenceImages.h"
#include "ScreenAndPaper.h"

#include "document/KXDImage.h"
#include "platform/PictureLoader.h"
#include "support/CostlyMetafiles.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Dashed ellipses over and over: a metafile that takes long to draw large.
QByteArray SlowMetafile()
{
  for (const CostlyMetafiles::TCase& Case : CostlyMetafiles::Cases(16 * 1024))
    if (Case.Name == QStringLiteral("dashed ellipses"))
      return Case.File;
  return {};
}

// A label of 110 mm square holding the slow metafile 100 mm square.
class TCostlyPicturePage : public TScreenAndPaperPage {
public:
  TCostlyPicturePage() : TScreenAndPaperPage("Costly", 110, 110)
  {
    Add<TKXImage>(5, 5, 100, 100)->SetPicture(DecodePicture(SlowMetafile()));
    HideOutline();
  }
};

// How long the window takes to paint itself, measured round the paint.
qint64 RepaintMs(TKXDesigner& Designer)
{
  QElapsedTimer Timer;
  Timer.start();
  Designer.viewport()->repaint();
  return Timer.elapsed();
}

} // namespace

// Zoomed in step by step, the page paints at once while the picture is drawn
// away from the window's thread, and shows what paper gets once it is there.
TEST(CostlyPicture, ThePageRepaintsAtOnceWhileAPictureIsDrawnThenShowsWhatPaperGets)
{
  TCostlyPicturePage Page;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page.Designer));
  // Each zoom differs from the page's first, so each asks for a drawing of
  // its own; the page is scrolled to show the picture.
  struct TCase {
    int Zoom;
    QPoint Scroll;
  } const Cases[] = {{150, {0, 0}}, {250, {300, 100}}, {400, {800, 300}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Zoom);
    Page.Designer.SetZoom(Case.Zoom);
    Page.Designer.horizontalScrollBar()->setValue(Case.Scroll.x());
    Page.Designer.verticalScrollBar()->setValue(Case.Scroll.y());
    EXPECT_LT(RepaintMs(Page.Designer), 100);
    EXPECT_TRUE(Page.Designer.DrawingPictures());
    EXPECT_LT(RepaintMs(Page.Designer), 100);
    const auto Views = Page.ScreenAndPaperAt(Case.Zoom, Case.Scroll, QStringLiteral("costly"));
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}
