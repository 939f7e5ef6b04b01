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

// Three bands of the picture, each a two-colour bitmap stretched over it by
// an operation that mixes it with what lies beneath: inverting it, lighting
// it, darkening it.
QByteArray MixingMetafile()
{
  QImage Bitmap(2, 1, QImage::Format_RGB32);
  Bitmap.setPixel(0, 0, qRgb(200, 40, 90));
  Bitmap.setPixel(1, 0, qRgb(30, 160, 220));
  const QByteArray Dib = WmfFiles::Dib(Bitmap);
  using namespace CostlyMetafiles;
  EmfFiles::TEmfBuilder b = Detail::EmfStart(5, 0);
  const quint32 Operations[] = {0x00660046, 0x00EE0086, 0x008800C6};
  for (int i = 0; i < 3; ++i)
    b.StretchDIBits(QRect(0, 20 + 25 * i, Units, 20), QRect(0, 0, 2, 1), Dib, Operations[i]);
  return Detail::EmfFile(b);
}

// A label of 110 mm square holding a metafile 100 mm square, by default the
// slow one.
class TCostlyPicturePage : public TScreenAndPaperPage {
public:
  explicit TCostlyPicturePage(const QByteArray& Metafile = SlowMetafile()) : TScreenAndPaperPage("Costly", 110, 110)
  {
    Add<TKXImage>(5, 5, 100, 100)->SetPicture(DecodePicture(Metafile));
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

// Paper gets the picture's transfers over its white: the inverting one shows
// the bitmap's colours inverted, the lightening one white, the darkening one
// the colours. The page, which draws a large picture away from the window's
// thread, shows the same at every zoom.
TEST(CostlyPicture, TransfersMixedWithWhatIsBeneathShowOnThePageAsOnPaper)
{
  TCostlyPicturePage Page(MixingMetafile());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page.Designer));
  for (const int Zoom : {100, 250}) {
    SCOPED_TRACE(Zoom);
    const auto Views = Page.ScreenAndPaperAt(Zoom, {0, 0}, QStringLiteral("mixing"));
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}
