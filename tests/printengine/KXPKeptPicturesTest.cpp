#include "printengine/KXPKeptPictures.h"

#include "platform/Picture.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QColor Placeholder(224, 224, 224);
const QColor Filling(0, 160, 0);

// Smoothed, dashed and filled ink in a frame of 200 × 100, recorded as a
// metafile's drawing is.
std::shared_ptr<const QPicture> Drawing()
{
  auto Vectors = std::make_shared<QPicture>();
  QPainter Painter(Vectors.get());
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(Qt::blue, 3, Qt::DashLine));
  Painter.setBrush(Filling);
  Painter.drawEllipse(10, 10, 180, 80);
  Painter.drawLine(0, 100, 200, 0);
  Painter.end();
  Vectors->setBoundingRect(QRect(0, 0, 200, 100));
  return Vectors;
}

// A white page drawn by Draw through a painter moved as a window's scrolled page is.
QImage Page(const std::function<void(QPainter&)>& Draw)
{
  QImage Image(500, 300, QImage::Format_RGB32);
  Image.fill(Qt::white);
  QPainter Painter(&Image);
  Painter.translate(7, 5);
  Draw(Painter);
  return Image;
}

int DifferingPixels(const QImage& A, const QImage& B)
{
  int Differing = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QColor Ca = A.pixelColor(x, y);
      const QColor Cb = B.pixelColor(x, y);
      Differing +=
          std::abs(Ca.red() - Cb.red()) + std::abs(Ca.green() - Cb.green()) + std::abs(Ca.blue() - Cb.blue()) > 6 ? 1
                                                                                                                  : 0;
    }
  return Differing;
}

// A point of Box the drawing fills green, below its line; the page's painter moved as Page moves it.
QPoint InFilling(const QRect& Box)
{
  return Box.topLeft() + QPoint(Box.width() / 2, Box.height() * 7 / 10) + QPoint(7, 5);
}

bool Near(const QColor& A, const QColor& B)
{
  return std::abs(A.red() - B.red()) + std::abs(A.green() - B.green()) + std::abs(A.blue() - B.blue()) < 30;
}

} // namespace

// A large picture shows a grey box while it is drawn away from the window's
// thread, then exactly what drawing it at once shows; at another size it
// shows its kept image scaled until it is drawn again.
TEST(KeptPictures, APictureShowsWhenDrawnAsDrawingItAtOnceShowsIt)
{
  const auto Vectors = Drawing();
  TKXPKeptPictures Kept;
  const QRect Box(20, 30, 400, 200);

  const QImage Meanwhile = Page([&](QPainter& P) { Kept.Draw(P, Box, Vectors); });
  EXPECT_TRUE(Kept.Drawing());
  EXPECT_EQ(Meanwhile.pixelColor(InFilling(Box)), Placeholder);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Kept.Drawing(); }, 30000));

  const QImage Shown = Page([&](QPainter& P) { Kept.Draw(P, Box, Vectors); });
  const QImage AtOnce = Page([&](QPainter& P) { DrawVectorsInto(P, Box, *Vectors); });
  EXPECT_TRUE(Near(Shown.pixelColor(InFilling(Box)), Filling));
  EXPECT_LE(DifferingPixels(Shown, AtOnce), Box.width() * Box.height() / 500);

  const QRect Zoomed(10, 10, 480, 240);
  const QImage Scaled = Page([&](QPainter& P) { Kept.Draw(P, Zoomed, Vectors); });
  EXPECT_TRUE(Kept.Drawing());
  EXPECT_TRUE(Near(Scaled.pixelColor(InFilling(Zoomed)), Filling));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Kept.Drawing(); }, 30000));
}

// A small picture, and any picture on a device that is not a window's pixels
// (a recording, a printer), is drawn at once.
TEST(KeptPictures, SmallPicturesAndOtherDevicesAreDrawnAtOnce)
{
  const auto Vectors = Drawing();
  struct TCase {
    const char* Name;
    QRect Box;
    bool Recorded;
  } const Cases[] = {{"small on a page", {20, 30, 120, 60}, false}, {"large on a recording", {0, 0, 400, 200}, true}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TKXPKeptPictures Kept;
    QImage Shown;
    if (Case.Recorded) {
      QPicture Recording;
      QPainter Recorder(&Recording);
      Kept.Draw(Recorder, Case.Box, Vectors);
      Recorder.end();
      Shown = Page([&](QPainter& P) { P.drawPicture(0, 0, Recording); });
    } else {
      Shown = Page([&](QPainter& P) { Kept.Draw(P, Case.Box, Vectors); });
    }
    EXPECT_FALSE(Kept.Drawing());
    EXPECT_TRUE(Near(Shown.pixelColor(InFilling(Case.Box)), Filling));
  }
}

// A window closed while its picture is drawn is never called back: the
// worker finishes on its own copy and its image goes nowhere.
TEST(KeptPictures, AWindowClosedWhileItsPictureIsDrawnGetsNothing)
{
  const auto Vectors = Drawing();
  auto Kept = std::make_unique<TKXPKeptPictures>();
  int Ready = 0;
  QObject::connect(Kept.get(), &TKXPKeptPictures::Ready, [&Ready] { ++Ready; });
  Page([&](QPainter& P) { Kept->Draw(P, QRect(0, 0, 400, 200), Vectors); });
  Kept.reset();
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(Ready, 0);
}

// Zoom steps taken while a picture is drawn each take the place of the one
// before: the size being drawn when they start and the last one are drawn,
// the steps between never.
TEST(KeptPictures, ZoomStepsWhileAPictureIsDrawnDrawOnlyTheLastOneAfterIt)
{
  const auto Vectors = Drawing();
  TKXPKeptPictures Kept;
  int Ready = 0;
  QObject::connect(&Kept, &TKXPKeptPictures::Ready, [&Ready] { ++Ready; });
  QThreadPool& Pool = *QThreadPool::globalInstance();
  const int Threads = Pool.maxThreadCount();
  Pool.setMaxThreadCount(1);
  // The pool's one worker is held until every step is taken, as a costly
  // drawing holds it.
  QSemaphore Held;
  Pool.start([&Held] { Held.acquire(); });
  const QList<QRect> Steps = {{0, 0, 300, 150}, {0, 0, 340, 170}, {0, 0, 380, 190}, {0, 0, 420, 210}, {0, 0, 460, 230}};
  for (const QRect& Step : Steps)
    Page([&](QPainter& P) { Kept.Draw(P, Step, Vectors); });
  Held.release();
  const bool Done = QTest::qWaitFor([&] { return !Kept.Drawing(); }, 30000);
  Pool.setMaxThreadCount(Threads);
  ASSERT_TRUE(Done);
  EXPECT_EQ(Ready, 2);

  const QImage Last = Page([&](QPainter& P) { Kept.Draw(P, Steps.last(), Vectors); });
  EXPECT_FALSE(Kept.Drawing());
  EXPECT_TRUE(Near(Last.pixelColor(InFilling(Steps.last())), Filling));
  Page([&](QPainter& P) { Kept.Draw(P, Steps[2], Vectors); });
  EXPECT_TRUE(Kept.Drawing());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Kept.Drawing(); }, 30000));
}
