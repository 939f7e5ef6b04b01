/*
 * Tests the picture editor as opened from the main window: which pictures it accepts, how it can
 * be left, and what then reaches the page. PlacePicture prepares a selected picture with the
 * modified mark and messages cleared, and EditWith presses a command and works inside the modal
 * editor. Answers to the closing question must be queued before the editor is closed. Afterwards
 * the tests compare the picture's bytes, format and size with those before, and mostly the page's
 * modified mark too.
 */
#include "MainWindowPage.h"

#include "document/KXDImage.h"
#include "editors/uEditImage.h"
#include "editors/uImageColor.h"
#include "platform/PictureLoader.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/PictureFiles.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using namespace PictureFiles;

class MainPictureEditor : public TMainWindowPage {
protected:
  // A picture of four coloured quadrants in a 20 x 10 mm box, selected.
  TKXImage* PlacePicture(const QByteArray& Bytes)
  {
    TKXDesigner* Designer = AddPage(AddressStock());
    auto* Image = dynamic_cast<TKXImage*>(Designer->AdoptObject(std::make_unique<TKXImage>(Designer->Page())));
    Image->SetPicture(DecodePicture(Bytes));
    Image->SetImageAlign(3);
    Image->SetObjectBounds(5, 3, 20, 10);
    Designer->AddSelectedObject(Image);
    // Cleared last, since placing the picture may itself mark the page; what the tests find later
    // then comes from the editor.
    Designer->SetModified(false);
    TestPresenter().Reset();
    return Image;
  }

  // Presses Command and, once the editor is open, lets Drive work in it.
  // False when no editor opened.
  bool EditWith(const char* Command, const std::function<void(TfrmEditImage&)>& Drive)
  {
    bool Opened = false;
    // The editor's own event loop runs the action; without an editor it is
    // dropped with the context on return.
    QObject Context;
    QTimer::singleShot(0, &Context, [&] {
      auto* Editor = qobject_cast<TfrmEditImage*>(QApplication::activeModalWidget());
      if (Editor == nullptr)
        return;
      // Set before Drive runs, so a check that fails and leaves Drive early still counts as an
      // opened editor.
      Opened = true;
      Drive(*Editor);
    });
    Press(Command);
    return Opened;
  }

  // Item is the object name of an action inside the editor, not its visible text. The action must
  // exist, as the search result is used directly.
  static void Run(TfrmEditImage& Editor, const char* Item)
  {
    Editor.findChild<QAction*>(QString::fromLatin1(Item))->trigger();
  }

  // The colour the page shows at the middle of Image's top-left quarter.
  QRgb ShownTopLeft(const TKXImage& Image) const
  {
    QCoreApplication::processEvents();
    const QRect Box = Image.BoundsRect().ToQRect();
    // A quarter in from the left and top is the middle of the top-left quadrant, away from the
    // seams between colours.
    return Page()->grab().toImage().pixel(Box.left() + Box.width() / 4, Box.top() + Box.height() / 4);
  }
};

TEST_F(MainPictureEditor, ATurnAndAColourChangeAppliedReachThePage)
{
  TKXImage* Image = PlacePicture(Encoded(Quadrants(80, 40), "PNG"));
  const QRgb RedShown = ShownTopLeft(*Image);
  ASSERT_TRUE(Enabled("btnImageEdit"));

  const bool Opened = EditWith("btnImageEdit", [](TfrmEditImage& Editor) {
    EXPECT_EQ(Editor.windowTitle(), " Edit image");
    Run(Editor, "biRtR90");
    // The colour tool is modal as well, so its handler is queued before the action that opens it;
    // it then runs inside the tool's own event loop.
    QTimer::singleShot(0, [] {
      auto* Tool = qobject_cast<TfrmImageColor*>(QApplication::activeModalWidget());
      ASSERT_NE(Tool, nullptr);
      Tool->tb[2]->setValue(255); // Blue
      Tool->btnOk->click();
    });
    Run(Editor, "biColorRGB");
    // For a person to look at: the editor as the user sees it.
    Editor.grab().save(VM_TEST_OUTPUT_DIR "/shell_PictureEditor.png");
    // Reached only after the colour tool has closed, so both the turn and the colour change are on
    // the canvas when it is applied.
    Editor.btnApply->click();
  });

  ASSERT_TRUE(Opened);
  EXPECT_EQ(Image->Picture().Format(), TPictureFormat::pfPNG);
  EXPECT_EQ(Image->Picture().Image().size(), QSize(40, 80));
  // Top left now holds the blue quadrant turned there, still fully blue.
  const QRgb Pixel = Image->Picture().Image().pixel(5, 5);
  EXPECT_EQ(qBlue(Pixel), 255);
  // Red still has the blue quadrant's own value, so the slider raised blue and left this channel
  // alone.
  EXPECT_EQ(qRed(Pixel), qRed(QuadrantColours()[2]));
  EXPECT_NE(ShownTopLeft(*Image), RedShown);
  // Unlike the page's turn commands, a turn in the editor leaves the frame alone: the pixels are
  // now 40 x 80, yet the box stays 20 mm wide.
  EXPECT_NEAR(static_cast<double>(Image->ObjectWidthMM()), 20, 1e-9) << "the box is kept";
  EXPECT_TRUE(Page()->Modified());
}

TEST_F(MainPictureEditor, CancelThenNoAtClosingLeavesThePictureByteIdentical)
{
  // A JPEG is used because encoding it again would normally change its bytes, so identical bytes
  // show that nothing was written back.
  const QByteArray Bytes = Jpeg(80, 40);
  TKXImage* Image = PlacePicture(Bytes);
  const bool Opened = EditWith("lbtnImageEdit", [](TfrmEditImage& Editor) {
    // The picture has to be changed first, since the editor closes without a question when nothing
    // was edited.
    Run(Editor, "biColorChange");
    // Cancel refuses the close and keeps the editor open; No, at the second attempt, closes it and
    // drops the change. That makes two messages in all.
    TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
    EXPECT_FALSE(Editor.close());
    EXPECT_TRUE(Editor.isVisible());
    TestPresenter().QueueAnswer(TMessageAnswer::No);
    Editor.close();
  });
  ASSERT_TRUE(Opened);
  EXPECT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_EQ(Image->Picture().Bytes(), Bytes);
  EXPECT_FALSE(Page()->Modified());
}

TEST_F(MainPictureEditor, YesAtClosingAppliesAndAJpegStaysAJpegWithItsSettings)
{
  TKXImage* Image = PlacePicture(Jpeg(160, 80));
  TJPEGOptions Half;
  // A Scale of 1 shows the 160 x 80 file at 80 x 40, half of each side. The editor still works on
  // the full size, and the setting must survive the save.
  Half.Scale = 1;
  Image->SetPicture(WithJPEGOptions(Image->Picture(), Half));
  const bool Opened = EditWith("lbtnHomeImage", [](TfrmEditImage& Editor) {
    EXPECT_EQ(Editor.CanvasImage().size(), QSize(160, 80)) << "edited at the file's full size";
    Run(Editor, "biImgHFlip");
    TestPresenter().QueueAnswer(TMessageAnswer::Yes);
    Editor.close();
  });
  ASSERT_TRUE(Opened);
  EXPECT_EQ(Image->Picture().Format(), TPictureFormat::pfJPEG);
  EXPECT_EQ(Image->Picture().JPEGOptions(), Half);
  EXPECT_EQ(Image->Picture().Image().size(), QSize(80, 40));
  EXPECT_TRUE(Page()->Modified());
}

TEST_F(MainPictureEditor, AMetafileOrAPictureThatDoesNotDecodeGetsAMessageAndNoEditor)
{
  TKXImage* Image = PlacePicture(Encoded(Quadrants(80, 40), "PNG"));
  // The length is given because the literal contains zero bytes, at the first of which a plain
  // conversion would stop.
  const QByteArray Placeable("\xD7\xCD\xC6\x9A\0\0\0\0", 8);
  const QByteArray Cut = Encoded(Quadrants(80, 40), "PNG").left(60);
  for (const TPicture& Stored :
       {StoredPicture(TPictureFormat::pfMetafile, Placeable), StoredPicture(TPictureFormat::pfPNG, Cut)}) {
    Image->SetPicture(Stored);
    // Messages are cleared for each picture, so the count of one below holds for each separately.
    TestPresenter().Reset();
    // Should an editor open after all, it is applied at once, so the test goes on and fails here
    // instead of waiting.
    EXPECT_FALSE(EditWith("btnImageEdit", [](TfrmEditImage& Editor) { Editor.btnApply->click(); }));
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(Image->Picture().Bytes(), Stored.Bytes());
  }
  // After the loop only the last round's message is left, so this wording is checked for the
  // damaged PNG.
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("cannot be edited"));
}

} // namespace

// Esc leaves the editor as a user expects, and a picture left as it was is
// not offered for applying.
TEST_F(MainPictureEditor, EscClosesTheEditorWithoutAskingAboutAnUnchangedPicture)
{
  TKXImage* Image = PlacePicture(Encoded(Quadrants(80, 40), "PNG"));
  const QByteArray Before = Image->Picture().Bytes();
  bool Closed = false;
  const bool Opened = EditWith("lbtnImageEdit", [&Closed](TfrmEditImage& Editor) {
    QWidget* Focused = QApplication::focusWidget();
    // The key goes to the focused widget when that lies inside the editor, as a real key press
    // would, so a child that swallows Esc is noticed. Otherwise the editor itself gets it.
    QTest::keyClick(Focused != nullptr && Editor.isAncestorOf(Focused) ? Focused : &Editor, Qt::Key_Escape);
    Closed = !Editor.isVisible();
    // Ends the editor even if Esc did not, so that the test reports a failure instead of staying
    // in the modal loop.
    if (!Closed)
      Editor.done(QDialog::Rejected);
  });
  ASSERT_TRUE(Opened);
  EXPECT_TRUE(Closed) << "Esc closes the picture editor";
  EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << "nothing was changed, so nothing is asked";
  EXPECT_EQ(Image->Picture().Bytes(), Before);
  EXPECT_FALSE(Page()->Modified());
}
