/*
 * Runs the content browser against a local service and follows the fetched item into the document.
 * A test first prepares the service and the browser's answer, then presses the ribbon command, and
 * reads the page, the messages and the files once the browser has closed. Clip art has to land on
 * the current page, a sample design has to open as a new document, and a damaged one has to leave
 * the open document alone. Pictures of the browser and the page are saved for viewing.
 */
#include "MainWindowPage.h"

#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDSheet.h"
#include "document/KXDRectangle.h"
#include "editors/uNewClipSample.h"
#include "platform/Colors.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LocalContentService.h"
#include "support/ModalDialogs.h"
#include "support/PictureFiles.h"
#include "support/WmfFiles.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

using ot = TObjectType;

const QColor ClipArtBlue(0, 128, 255);

// The folder is made on each call because saving an image does not create it.
QString OutputFile(const QString& Name)
{
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  return QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_ContentBrowser_%1.png").arg(Name);
}

// Counts exact matches only, so blended pixels at a shape's edge are left out; callers therefore
// ask for a minimum, not an exact number.
int PixelsOf(const QImage& Picture, const QColor& Colour)
{
  int Count = 0;
  for (int Y = 0; Y < Picture.height(); ++Y)
    for (int X = 0; X < Picture.width(); ++X)
      if (Picture.pixelColor(X, Y) == Colour)
        ++Count;
  return Count;
}

// The content browser as the user meets it: once it shows its lists and
// thumbnails, Act uses it; Act must close it.
void WhenBrowserShowsItems(std::function<void(TfrmNewClipSample&)> Act)
{
  // A loaded browser may still be fetching thumbnails, so both conditions have to hold before Act
  // runs.
  WhenDialogSettles<TfrmNewClipSample>([](TfrmNewClipSample& Browser) { return Browser.Loaded() && !Browser.Busy(); },
                                       std::move(Act));
}

// A double click on the first item of the category's list, as the user
// fetches it; with "Apply immediately" on, this closes the browser.
void DoubleClickFirstItem(TfrmNewClipSample& Browser)
{
  QListWidget* Items = Browser.gclItems;
  // With an empty list item(0) would be null, so the helper records a failure and stops before
  // using it.
  if (Items->count() == 0) {
    ADD_FAILURE() << "the browser shows no item";
    return;
  }
  // The position is in viewport coordinates, which is why the events go to the viewport and not to
  // the list.
  const QPoint Center = Items->visualItemRect(Items->item(0)).center();
  QTest::mouseClick(Items->viewport(), Qt::LeftButton, {}, Center);
  QTest::mouseDClick(Items->viewport(), Qt::LeftButton, {}, Center);
}

// Joins the texts of the messages shown so far, so that a failed check tells what the program
// said.
std::string Told()
{
  std::string Texts;
  for (const TMessageRequest& Shown : TestPresenter().Shown())
    Texts += Shown.Text.toStdString() + " | ";
  return Texts;
}

class MainContentBrowser : public TMainWindowPage {
protected:
  // Ends in a slash, so that callers can append a relative path directly.
  QString ContentFolder() const { return Folders.Documents() + "/Quorvel/VantaMark9_ENG/"; }

  // The clip-art service with one category holding a blue box.
  void ServeClipArt()
  {
    // Assignment alone would build the new service while the old one is still alive, so the old
    // one is released first.
    Service.reset();
    Service = std::make_unique<TLocalContentService>("clipart");
    // The category is served under a Korean name, while the test expects "Family" both in the
    // browser and in the folder name.
    Service->ServeCategories({{"c1", QString::fromUtf8("가정"), {{"s1", QString::fromUtf8("집")}}}});
    const QJsonObject Box = Service->AddContent("bluebox", {{"bluebox.wmf", WmfFiles::NarrowBlueBox(90)}},
                                                PictureFiles::Encoded(PictureFiles::Quadrants(60, 40), "PNG"));
    Service->ServeItems("c1", "", {Box}, {Box});
  }

  // The sample-design service offering one package for the address stock.
  void ServeSampleDesign(const QString& FileName, const QByteArray& Design)
  {
    // The old service takes its settings with it before the new one writes them.
    Service.reset();
    Service = std::make_unique<TLocalContentService>("sdesign");
    Service->ServeCategories({{"a1", "Address Labels", {{"b1", "5160"}, {"b2", "5163"}}}});
    // The item is named after the file without its last suffix: twoboxes.kvf gives twoboxes.
    const QJsonObject Sample = Service->AddContent(QFileInfo(FileName).completeBaseName(), {{FileName, Design}},
                                                   PictureFiles::Encoded(PictureFiles::Quadrants(60, 40), "PNG"));
    Service->ServeItems("a1", "b1", {Sample}, {Sample});
  }

  // A saved one-page design on the address stock with two filled boxes.
  QByteArray SavedDesign()
  {
    TKXDesigner* Designer = Page();
    // The boxes span 5 to 25 mm and 30 to 50 mm, so they don't overlap and both colours can be
    // found on the page later.
    for (const auto& [LeftMM, Fill] : {std::pair{5.0L, clRed}, {30.0L, clGreen}}) {
      TKXGraphic* Shape = Designer->AdoptObject(std::make_unique<TKXRect>(Designer->Page()));
      Shape->SetObjectBounds(LeftMM, 5, 20, 10);
      Shape->SetBrush({Fill, bsSolid});
    }
    const QString File = Folders.Path("made.kvf");
    EXPECT_TRUE(Window->SaveToQuorvelFile(File));
    // Leaves no unsaved change behind for the steps that follow.
    Designer->SetModified(false);
    QFile Saved(File);
    Saved.open(QIODevice::ReadOnly);
    return Saved.readAll();
  }

  // The user's own document, left open when the sample-design command runs.
  void OpenOwnDocument()
  {
    Restart();
    TKXDesigner* Designer = AddPage(AddressStock());
    TKXGraphic* Shape = Designer->AdoptObject(std::make_unique<TKXRect>(Designer->Page()));
    Shape->SetObjectBounds(10, 5, 15, 8);
    Window->Document().SetFileName(Folders.Path("Mine.kvf"));
    // One object, a known file name and no unsaved change: the tests compare against this state to
    // tell whether the document was replaced.
    Designer->SetModified(false);
    Window->SetFileMenuEnabled();
  }

  // Held by the fixture so that the service keeps answering while the browser is open.
  std::unique_ptr<TLocalContentService> Service;
};

TEST_F(MainContentBrowser, TheClipArtToolPlacesTheFetchedClipArtOnTheLabel)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  ServeClipArt();
  QString Category;
  // Category is captured by reference and compared after Press returns, when the browser and its
  // labels may no longer be used.
  WhenBrowserShowsItems([&Category](TfrmNewClipSample& Browser) {
    Category = Browser.lblItemsGroup->text();
    Browser.grab().save(OutputFile("ClipArt"));
    DoubleClickFirstItem(Browser);
  });
  ASSERT_TRUE(Enabled("lbtnClipArt"));
  Press("lbtnClipArt");

  EXPECT_EQ(Category, "Family");
  ASSERT_EQ(Designer->ObjectCount(), 1) << Told();
  const TKXGraphic* Placed = Designer->Objects().front().get();
  EXPECT_EQ(Placed->ObjectType(), ot::otClipArtN);
  ASSERT_EQ(Designer->SelectedObjects().size(), 1u);
  // The placed clip art has to be selected and count as a change, and the drawing tool has to be
  // switched off again.
  EXPECT_TRUE(Designer->Modified());
  EXPECT_EQ(Designer->DrawObjectType(), ot::otNone);
  EXPECT_TRUE(QFile::exists(ContentFolder() + "ClipArt/Family/All/bluebox.wmf"));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << Told();

  // Pending paint and layout events run before the page is grabbed.
  QCoreApplication::processEvents();
  const QImage Shown = Designer->grab().toImage();
  Shown.save(OutputFile("PlacedClipArt"));
  EXPECT_GT(PixelsOf(Shown, ClipArtBlue), 100) << "the clip art's blue box is drawn on the page";
}

TEST_F(MainContentBrowser, TheSampleDesignCommandOpensTheFetchedDesignAsANewDesign)
{
  AddPage(AddressStock());
  // The bytes are read into memory, so the design can be served after the page it came from has
  // been replaced.
  const QByteArray Design = SavedDesign();
  OpenOwnDocument();
  ServeSampleDesign("twoboxes.kvf", Design);
  QString Category;
  WhenBrowserShowsItems([&Category](TfrmNewClipSample& Browser) {
    Category = Browser.tvNav->currentItem() ? Browser.tvNav->currentItem()->text(0) : QString();
    Browser.grab().save(OutputFile("SampleDesign"));
    DoubleClickFirstItem(Browser);
  });
  ASSERT_TRUE(Enabled("btnSampleDesign"));
  Press("btnSampleDesign");

  EXPECT_EQ(Category, "5160") << "the browser opens on the page's stock";
  EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << Told();
  // Two objects are those of the sample; the user's own document had one. Page() is asked again
  // because the opened design brings its own page.
  ASSERT_EQ(Page()->ObjectCount(), 2);
  EXPECT_EQ(Window->findChild<QLabel*>("lbTitle")->text(), "[New Design.kvz]");
  // The design opens under the name for new designs, not that of the fetched file, so saving it
  // can't overwrite the download.
  EXPECT_EQ(Window->Document().FileName(), Window->Settings.KXDesignDir + "New Design.kvz");
  EXPECT_FALSE(Window->AnyPageModified());
  EXPECT_TRUE(QFile::exists(ContentFolder() + "Template/AddressLabels/5160/twoboxes.kvf"));

  QCoreApplication::processEvents();
  const QImage Shown = Page()->grab().toImage();
  Shown.save(OutputFile("OpenedSample"));
  EXPECT_GT(PixelsOf(Shown, TColorToQColor(clRed)), 100);
  EXPECT_GT(PixelsOf(Shown, TColorToQColor(clGreen)), 100);
}

TEST_F(MainContentBrowser, ADamagedSampleDesignIsToldAndOpensNothing)
{
  AddPage(AddressStock());
  const QByteArray Design = SavedDesign();
  const struct {
    const char* Name;
    const char* File;
    QByteArray Bytes;
  } Cases[] = {
      {"truncated design", "cut.kvf", Design.left(Design.size() / 2)},
      {"not a design", "notes.kvt", "These are notes, not a label design.\r\n"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    OpenOwnDocument();
    ServeSampleDesign(Case.File, Case.Bytes);
    // Messages are cleared after the setup, so the count of one below covers just the fetch and
    // the failed opening.
    TestPresenter().Reset();
    WhenBrowserShowsItems(DoubleClickFirstItem);
    Press("btnSampleDesign");

    EXPECT_EQ(TestPresenter().Shown().size(), 1) << Told();
    EXPECT_EQ(Window->Document().FileName(), Folders.Path("Mine.kvf")) << "the open document stays";
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->ObjectCount(), 1);
    // Nothing may be left under the new design's name, nor in the folder used while opening.
    EXPECT_FALSE(QFile::exists(Window->Settings.KXDesignDir + "New Design.kvz"));
    EXPECT_FALSE(QDir(Window->Settings.KXTempDir + "Opening").exists()) << "no page read half-way is left";
  }
}

} // namespace

// The hint under the list is a plain label without a mnemonic, so an
// ampersand in it is shown as written.
TEST_F(MainContentBrowser, TheApplyImmediatelyHintShowsASingleAmpersand)
{
  AddPage(AddressStock());
  ServeClipArt();
  QString Hint;
  WhenBrowserShowsItems([&Hint](TfrmNewClipSample& Browser) {
    // The first key press clears the box if it was on, so the second one turns it on in either
    // case. The hint is thus read after a real change to the checked state, whatever the box
    // started with.
    if (Browser.chkDirectOK->isChecked())
      QTest::keyClick(Browser.chkDirectOK, Qt::Key_Space);
    QTest::keyClick(Browser.chkDirectOK, Qt::Key_Space);
    Hint = Browser.lblInfo2->text();
    // The text is copied before Cancel closes the browser, and cancelling fetches nothing.
    QTest::mouseClick(Browser.btnCancel, Qt::LeftButton);
  });
  Press("lbtnClipArt");

  EXPECT_EQ(Hint, "Double Click: Download & Apply");
}
