/*
 * Tests the main window against catalogue and design content, with a local service supplying what
 * the content browser lists. The clip art and sample design tests fill that service first, then
 * queue PickFirstItemWhenShown, and only then trigger the command. The handler has to be queued
 * before the command, because the checks that follow rely on the dialog having been answered. The
 * catalogue test uses no service, but answers its editor dialog through the same WhenDialogShows
 * hook and compares file hashes taken before and after.
 */
#include "MainWindowPage.h"

#include "document/KXDRectangle.h"
#include "editors/uNewClipSample.h"
#include "shell/uModifySheet.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LocalContentService.h"
#include "support/ModalDialogs.h"
#include "support/PictureFiles.h"
#include "support/WmfFiles.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// A file that cannot be opened gives an empty array, which no SHA-256 digest equals, since a
// digest is 32 bytes long.
QByteArray FileHash(const QString& File)
{
  QFile Read(File);
  return Read.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(Read.readAll(), QCryptographicHash::Sha256)
                                        : QByteArray();
}

QByteArray Thumbnail()
{
  return PictureFiles::Encoded(PictureFiles::Quadrants(60, 40), "PNG");
}

// Once the content browser has loaded, double-clicks its first item, as a
// user picking it; the window then closes by itself (applied immediately).
void PickFirstItemWhenShown(const QString& Screenshot)
{
  // Screenshot is captured by value because the handler runs after this function has returned.
  WhenDialogShows([Screenshot](QDialog& Dialog) {
    auto* Browser = qobject_cast<TfrmNewClipSample*>(&Dialog);
    // Waiting spins the event loop for up to 20 seconds, so the list can fill meanwhile. The count
    // is checked last because item(0) is null in an empty list.
    if (Browser != nullptr && QTest::qWaitFor([Browser] { return Browser->Loaded(); }, 20000) &&
        Browser->gclItems->count() > 0) {
      Browser->grab().save(Screenshot);
      QListWidget* Items = Browser->gclItems;
      // Item rectangles are in viewport coordinates, so the clicks go to the viewport and not to
      // the list widget.
      const QPoint First = Items->visualItemRect(Items->item(0)).center();
      QTest::mouseClick(Items->viewport(), Qt::LeftButton, {}, First);
      QTest::mouseDClick(Items->viewport(), Qt::LeftButton, {}, First);
    }
    // A dialog that is still open here was not a browser, did not load, or did not close on the
    // pick. Rejecting it lets the command return, and the test then fails on its own checks
    // instead of hanging.
    if (Dialog.isVisible())
      Dialog.reject();
  });
}

class MainOnlineContent : public TMainWindowPage {};

TEST_F(MainOnlineContent, TheClipArtToolPlacesTheFetchedClipArtOnTheLabel)
{
  TLocalContentService Service("clipart");
  Service.ServeCategories({{"c1", QString::fromUtf8("가정"), {{"s1", QString::fromUtf8("집")}}}});
  using namespace WmfFiles;
  // Select(0) means the first object created in the metafile, so the brush has to be created
  // before it is selected, and selected before the rectangle is drawn.
  const QByteArray Art = TWmfBuilder()
                             .CreateBrush(0, ColorRef(0, 128, 255))
                             .Select(0)
                             .Rectangle(0, 0, 60, 30)
                             .Placeable(QRect(0, 0, 60, 30), 96);
  const QJsonObject Item = Service.AddContent("flower", {{"flower.wmf", Art}}, Thumbnail());
  Service.ServeItems("c1", "", {Item}, {Item});
  TKXDesigner* Designer = AddPage(AddressStock());
  PickFirstItemWhenShown(VM_TEST_OUTPUT_DIR "/shell_ClipArtBrowser.png");
  Press("btnClipArt");
  ASSERT_EQ(Designer->ObjectCount(), 1);
  EXPECT_EQ(Designer->Objects().front()->ObjectType(), TObjectType::otClipArtN);
  // An empty list means the fetch and the placing raised no message on the way.
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  Window->grab().save(VM_TEST_OUTPUT_DIR "/shell_ClipArtPlaced.png");
}

TEST_F(MainOnlineContent, TheSampleDesignCommandOpensTheFetchedDesignAsANewDocument)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  // One rectangle is enough to recognise the design later: the opened document must hold exactly
  // one object.
  Designer->AdoptObject(std::make_unique<TKXRect>(Designer->Page()))
      ->SetObjectBounds(Designer->Sheet().LeftMM() + 5, Designer->Sheet().TopMM() + 5, 30, 10);
  ASSERT_TRUE(Window->SaveToQuorvelFile(Folders.Path("sample.kvf")));
  QFile Saved(Folders.Path("sample.kvf"));
  ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
  // The window's own saved file serves as the content. It is kept in memory, so both cases below
  // can use it after a restart.
  const QByteArray Design = Saved.readAll();

  // The second case keeps only the first 200 bytes of the same file, so the two differ in nothing
  // but completeness.
  const struct {
    const char* Name;
    QByteArray Bytes;
    bool Opens;
  } Cases[] = {{"a design", Design, true}, {"a damaged design", Design.left(200), false}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Each case gets a fresh window, and FirstPageGiven is cleared by hand so that AddPage starts
    // over with it. Designer from above is not used past this point.
    Restart();
    FirstPageGiven = false;
    AddPage(AddressStock());
    TestPresenter().Reset();
    TLocalContentService Service("sdesign");
    Service.ServeCategories({{"a1", "Address Labels", {{"b1", "5160"}}}});
    const QJsonObject Item = Service.AddContent(Case.Opens ? "tag" : "torn",
                                                {{Case.Opens ? "tag.kvf" : "torn.kvf", Case.Bytes}}, Thumbnail());
    Service.ServeItems("a1", "b1", {Item}, {Item});
    PickFirstItemWhenShown(VM_TEST_OUTPUT_DIR "/shell_SampleDesignBrowser.png");
    Window->Action("btnSampleDesign")->trigger();
    EXPECT_EQ(Window->Flag_Sample, Case.Opens);
    if (Case.Opens) {
      ASSERT_NE(Window->CurrentDesigner(), nullptr);
      EXPECT_EQ(Window->CurrentDesigner()->ObjectCount(), 1);
      // The served file was tag.kvf, but the document carries a new name, so the sample is opened
      // as a new design and not under its own file name.
      EXPECT_TRUE(Window->mstrRealFileName.endsWith("New Design.kvz"));
      Window->grab().save(VM_TEST_OUTPUT_DIR "/shell_SampleDesignOpened.png");
    } else {
      EXPECT_FALSE(TestPresenter().Shown().isEmpty()) << "the reader says what is wrong";
    }
  }
}

TEST_F(MainOnlineContent, TheAccessWordOpensTheCatalogueEditorWhoseSaveShowsOnTheStockPage)
{
  StartAsAtFirstStart();
  // The name and hash are taken before the editor opens, because the connection is expected to
  // point to another file after the save.
  const QString Shipped = DataModule.connQuorvel.FileName();
  const QByteArray Before = FileHash(Shipped);
  auto* Edit = Window->findChild<QPushButton*>("btnLabelEdit");
  ASSERT_FALSE(Edit->isVisible());
  // Neither step is checked alone: the button is hidden before the word is typed, and must be
  // visible after the double-click that follows.
  QTest::keyClicks(Window->findChild<QLineEdit*>("txtCode"), "quorvel");
  QTest::mouseDClick(Window->findChild<QWidget*>("gbProductInfo"), Qt::LeftButton);
  ASSERT_TRUE(Edit->isVisible());
  const QString Code = Window->SelectSheet()->CurrentLablName();
  WhenDialogShows([Code](QDialog& Dialog) {
    if (auto* Editor = qobject_cast<TfrmModifySheet*>(&Dialog)) {
      Editor->edLabelDesc->setText("Edited in the catalogue");
      Editor->grab().save(VM_TEST_OUTPUT_DIR "/shell_CatalogueEditor.png");
      Editor->btSave->click();
      // The label is chosen again only after the save, and the stock page is expected to show that
      // same label once the dialog is gone.
      Editor->dblLablName->setCurrentText(Code);
    }
    // This stands outside the type check so that an unexpected dialog is closed too. The edit was
    // saved before, so rejecting the editor does not take it back.
    Dialog.reject();
  });
  QTest::mouseClick(Edit, Qt::LeftButton);
  EXPECT_EQ(Window->SelectSheet()->CurrentLablName(), Code);
  EXPECT_TRUE(Window->SelectSheet()->SheetInfoText().startsWith("Edited in the catalogue"))
      << Window->SelectSheet()->SheetInfoText().toStdString();
  EXPECT_EQ(FileHash(Shipped), Before) << "the catalogue beside the program is never written";
  // The changed file name together with the unchanged hash shows that the edit went into a
  // different file from the one opened at the start.
  EXPECT_NE(DataModule.connQuorvel.FileName(), Shipped);
  Window->grab().save(VM_TEST_OUTPUT_DIR "/shell_StockPageAfterCatalogueEdit.png");
}

} // namespace
