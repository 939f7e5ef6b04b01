/*
 * Tests the ribbon commands that turn, flip and describe pictures, by what the page paints as well
 * as by the stored picture. PlacePicture puts a four-coloured picture on the page and selects it,
 * a command is pressed, and Shown reads the page back as four colour indexes. Comparing these with
 * the expected order tells a clockwise turn from a counter-clockwise one, which the picture's size
 * alone could not. Pictures placed one after another stay selected together, and the tests on
 * several pictures rely on that.
 */
#include "MainWindowPage.h"

#include "document/KXDImage.h"
#include "editors/UImageInfo.h"
#include "platform/PictureLoader.h"
#include "support/PictureFiles.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <cstdlib>

namespace {

using namespace PictureFiles;

// The quadrants as the page shows them, by the original quadrant that lands
// top left, top right, bottom left and bottom right (0 red, 1 green, 2 blue,
// 3 white).
using TQuadrants = std::array<int, 4>;

class PictureCommands : public TMainWindowPage {
protected:
  // A picture of four coloured quadrants in a 20 x 10 mm box near the label's
  // corner, stretched over its box and selected; turned, it still fits the label.
  TKXImage* PlacePicture(const QByteArray& Bytes, long double LeftMM = 5)
  {
    // Only the first call adds a page; later calls put their picture on the same one.
    TKXDesigner* Designer = FirstPageGiven ? Page() : AddPage(AddressStock());
    // The page takes ownership, so the returned pointer is good only until the picture is removed.
    auto* Image = dynamic_cast<TKXImage*>(Designer->AdoptObject(std::make_unique<TKXImage>(Designer->Page())));
    Image->SetPicture(DecodePicture(Bytes));
    Image->SetImageAlign(3);
    Image->SetObjectBounds(LeftMM, 3, 20, 10);
    Designer->AddSelectedObject(Image);
    return Image;
  }

  // The colour index the page shows at the middle of each quarter of Image's
  // box; -1 for a colour near none of the four (JPEG moves them a little).
  TQuadrants Shown(const TKXImage& Image) const
  {
    // Pending events are handled first, so that a repaint or resize still queued by the command is
    // in the grab.
    QCoreApplication::processEvents();
    const QImage Screen = Page()->grab().toImage();
    const QRect Box = Image.BoundsRect().ToQRect();
    TQuadrants Found{};
    for (int q = 0; q < 4; ++q) {
      // Samples lie at one and three quarters of each side, well away from the blurred seams. For
      // a box at (10, 10) of 100 x 50 pixels, they are x 35 and 85, y 22 and 47; q = 2 gives (35,
      // 47), the bottom left.
      const QPoint At(Box.left() + Box.width() * (q % 2 == 0 ? 1 : 3) / 4,
                      Box.top() + Box.height() * (q < 2 ? 1 : 3) / 4);
      const QRgb Pixel = Screen.pixel(At);
      Found[q] = -1;
      for (int c = 0; c < 4; ++c) {
        const QRgb Colour = QuadrantColours()[c];
        // The differences of the three channels are added up: 10 off in each makes 30 and matches,
        // 15 off in each makes 45 and does not.
        if (std::abs(qRed(Pixel) - qRed(Colour)) + std::abs(qGreen(Pixel) - qGreen(Colour)) +
                std::abs(qBlue(Pixel) - qBlue(Colour)) <
            40)
          Found[q] = c;
      }
    }
    return Found;
  }
};

TEST_F(PictureCommands, TurnsAndFlipsShowTheQuadrantsWhereTheyBelong)
{
  // Read clockwise {2, 0, 3, 1} as follows: blue rises from bottom left to top left, and red moves
  // from top left to top right. The VFlip commands exchange left and right, the HFlip commands top
  // and bottom. Each command is tried under both its btn and its lbtn name.
  const struct {
    const char* Command;
    TQuadrants Expected;
    bool Turns;
  } Cases[] = {
      {"btn90CW", {2, 0, 3, 1}, true},   {"lbtn90CW", {2, 0, 3, 1}, true},   {"btn90CRW", {1, 3, 0, 2}, true},
      {"lbtn90CRW", {1, 3, 0, 2}, true}, {"btnVFlip", {1, 0, 3, 2}, false},  {"lbtnVFlip", {1, 0, 3, 2}, false},
      {"btnHFlip", {2, 3, 0, 1}, false}, {"lbtnHFlip", {2, 3, 0, 1}, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Command);
    // From the second case on, the previous picture is still selected; removing it leaves the new
    // one alone on the page and in the selection.
    if (FirstPageGiven)
      Page()->RemoveSelectedObject();
    TKXImage* Image = PlacePicture(Encoded(Quadrants(80, 40), "PNG"));
    // Cleared after placing, so that the later check can only be met by the command itself.
    Page()->SetModified(false);
    const long double LeftMM = Image->ObjectLeftMM();
    const long double TopMM = Image->ObjectTopMM();
    ASSERT_EQ(Shown(*Image), (TQuadrants{0, 1, 2, 3}));
    ASSERT_TRUE(Enabled(Case.Command));

    Press(Case.Command);

    EXPECT_EQ(Shown(*Image), Case.Expected);
    EXPECT_EQ(Image->Picture().Format(), TPictureFormat::pfPNG);
    EXPECT_EQ(Image->Picture().Image().size(), Case.Turns ? QSize(40, 80) : QSize(80, 40));
    // A turn keeps the top-left corner, not the centre: the 20 x 10 mm box becomes 10 x 20 mm from
    // the same left and top.
    EXPECT_EQ(Image->ObjectLeftMM(), LeftMM);
    EXPECT_EQ(Image->ObjectTopMM(), TopMM);
    EXPECT_NEAR(static_cast<double>(Image->ObjectWidthMM()), Case.Turns ? 10 : 20, 1e-9);
    EXPECT_NEAR(static_cast<double>(Image->ObjectHeightMM()), Case.Turns ? 20 : 10, 1e-9);
    EXPECT_TRUE(Page()->Modified());

    // One Undo puts back pixels and frame together.
    Press("btnUndo");
    EXPECT_EQ(Shown(*Image), (TQuadrants{0, 1, 2, 3}));
    EXPECT_EQ(Image->Picture().Image().size(), QSize(80, 40));
    EXPECT_NEAR(static_cast<double>(Image->ObjectWidthMM()), 20, 1e-9);
    EXPECT_NEAR(static_cast<double>(Image->ObjectHeightMM()), 10, 1e-9);
  }
}

TEST_F(PictureCommands, ATurnTurnsEverySelectedPictureAndAFlipOnlyTheFirst)
{
  TKXImage* First = PlacePicture(Encoded(Quadrants(80, 40), "PNG"), 5);
  // The first box reaches from 5 to 25 mm, so a second one at 30 mm does not overlap it and both
  // can be sampled.
  TKXImage* Second = PlacePicture(Jpeg(80, 40), 30);

  Press("btn90CW");
  EXPECT_EQ(First->Picture().Image().size(), QSize(40, 80));
  EXPECT_EQ(Second->Picture().Image().size(), QSize(40, 80));
  EXPECT_EQ(Second->Picture().Format(), TPictureFormat::pfJPEG);
  EXPECT_EQ(Shown(*Second), (TQuadrants{2, 0, 3, 1})) << "a turned JPEG keeps its colours";

  Press("btnHFlip");
  // The turn left {2, 0, 3, 1}; exchanging the rows gives {3, 1, 2, 0}. The second picture still
  // shows the turn alone.
  EXPECT_EQ(Shown(*First), (TQuadrants{3, 1, 2, 0}));
  EXPECT_EQ(Shown(*Second), (TQuadrants{2, 0, 3, 1}));
}

TEST_F(PictureCommands, AJpegShownAtAQuarterIsTurnedWholeAndKeepsItsSettings)
{
  TKXImage* Image = PlacePicture(Jpeg(160, 80));
  TJPEGOptions Quarter;
  // A Scale of 2 shows the 160 x 80 file at 40 x 20, a quarter of each side.
  Quarter.Scale = 2;
  Image->SetPicture(WithJPEGOptions(Image->Picture(), Quarter));
  ASSERT_EQ(Image->Picture().Image().size(), QSize(40, 20));

  Press("lbtn90CRW");

  EXPECT_EQ(Image->Picture().JPEGOptions(), Quarter);
  EXPECT_EQ(Image->Picture().Image().size(), QSize(20, 40));
  // Decoding the stored bytes without the options gives 80 x 160, so the turn worked on the
  // full-size picture and not on the reduced one shown.
  EXPECT_EQ(DecodePicture(Image->Picture().Bytes()).Image().size(), QSize(80, 160));
}

TEST_F(PictureCommands, APictureThatDoesNotDecodeIsLeftAsItIs)
{
  TKXImage* Good = PlacePicture(Encoded(Quadrants(80, 40), "PNG"), 5);
  TKXImage* Broken = PlacePicture(Encoded(Quadrants(80, 40), "PNG"), 30);
  // Sixty bytes cover the PNG signature and header, 33 bytes together, and break off soon after,
  // so the pixels cannot be complete.
  const QByteArray Cut = Encoded(Quadrants(80, 40), "PNG").left(60);
  Broken->SetPicture(StoredPicture(TPictureFormat::pfPNG, Cut));
  Page()->SetModified(false);

  Press("btn90CW");
  EXPECT_EQ(Broken->Picture().Bytes(), Cut);
  EXPECT_NEAR(static_cast<double>(Broken->ObjectWidthMM()), 20, 1e-9);
  // The good picture is turned although the broken one is in the same selection: one failure does
  // not stop the rest.
  EXPECT_NEAR(static_cast<double>(Good->ObjectWidthMM()), 10, 1e-9);

  // With the broken picture selected alone the command has nothing to change, so the page must not
  // be marked as modified either.
  Page()->UnselectAll();
  Page()->AddSelectedObject(Broken);
  Page()->SetModified(false);
  Press("btnVFlip");
  EXPECT_EQ(Broken->Picture().Bytes(), Cut);
  EXPECT_FALSE(Page()->Modified());
}

TEST_F(PictureCommands, ImageInformationOpensTheFirstPicturesDialog)
{
  PlacePicture(Encoded(Quadrants(80, 40), "PNG"));
  bool Opened = false;
  // Queued before the press, because the dialog's own event loop has to run it while Press is
  // still waiting. If no such dialog is up, Opened stays false.
  QTimer::singleShot(0, [&Opened] {
    if (auto* Dialog = qobject_cast<TfrmImageInfo*>(QApplication::activeModalWidget())) {
      Opened = true;
      Dialog->reject();
    }
  });
  Press("lbtnImageInfo");
  EXPECT_TRUE(Opened);
}

// Ctrl+Z is the Undo command's key on every ribbon tab, not only on Home where
// its button is: a turn clicked on the Image tab is taken back by it.
TEST_F(PictureCommands, CtrlZOnTheImageTabTakesBackATurn)
{
  TKXImage* Image = PlacePicture(Encoded(Quadrants(80, 40), "PNG"));
  auto* Ribbon = Window->findChild<QTabWidget*>("rbMain");
  const int ImageTab = Ribbon->indexOf(Window->findChild<QWidget*>("rtImage"));
  QTest::mouseClick(Ribbon->tabBar(), Qt::LeftButton, {}, Ribbon->tabBar()->tabRect(ImageTab).center());
  ASSERT_EQ(Ribbon->currentIndex(), ImageTab);
  QToolButton* Turn = nullptr;
  // One action can be attached to several widgets, so only a tool button that is visible, one a
  // user could click, is accepted.
  for (QObject* Shown : Window->Action("lbtn90CW")->associatedObjects())
    if (auto* Button = qobject_cast<QToolButton*>(Shown); Button && Button->isVisible())
      Turn = Button;
  ASSERT_NE(Turn, nullptr);
  QTest::mouseClick(Turn, Qt::LeftButton);
  ASSERT_NEAR(static_cast<double>(Image->ObjectWidthMM()), 10, 1e-9);

  // The key goes to the window and not to a button, so the shortcut must work without the Undo
  // button being in view.
  QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NEAR(static_cast<double>(Image->ObjectWidthMM()), 20, 1e-9);
  EXPECT_NEAR(static_cast<double>(Image->ObjectHeightMM()), 10, 1e-9);
  EXPECT_EQ(Shown(*Image), (TQuadrants{0, 1, 2, 3}));
}

} // namespace
