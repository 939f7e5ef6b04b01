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
  for (const int Zoom : {100, 200, 400}) {
    SCOPED_TRACE(Zoom);
    Page.Designer.SetZoom(Zoom);
    EXPECT_LT(RepaintMs(Page.Designer), 100);
    EXPECT_TRUE(Page.Designer.DrawingPictures());
    EXPECT_LT(RepaintMs(Page.Designer), 100);
    const auto Views = Page.ScreenAndPaperAt(Zoom, {0, 0}, QStringLiteral("costly"));
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}
