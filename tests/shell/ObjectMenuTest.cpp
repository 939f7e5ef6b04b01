/*
 * Right-clicks objects on a page and checks which items the object menu offers and what its
 * commands do to the object or write to disk. The fixture adopts an object into the page, selects
 * it alone and clicks its centre; the tests then trigger actions by name and close the menu. A
 * test queues the file choice or answer before triggering a command, then checks what the chooser
 * or presenter recorded. Those records add up until Reset, so the expected counts depend on the
 * order of the steps.
 */
#include "MainWindowPage.h"

#include "document/KXDImage.h"
#include "document/KXDLabel.h"
#include "document/KXDRectangle.h"
#include "platform/PictureLoader.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/EmfFiles.h"
#include "support/PictureFiles.h"
#include "support/WmfFiles.h"

#include <QFile>
#include <QMenu>
#include <QTest>

namespace {

// The object menu as a right click on the page shows it.
class ObjectMenu : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    TestFileChooser().Reset();
  }

  // The page takes ownership and the returned pointer only borrows. Clearing the selection first
  // leaves exactly one object selected, even when earlier calls have left others on the page, as
  // in the metafile loop.
  TKXGraphic* Place(std::unique_ptr<TKXGraphic> Object)
  {
    TKXGraphic* Placed = Page()->AdoptObject(std::move(Object));
    Placed->SetObjectBounds(2, 2, 20, 8);
    Page()->UnselectAll();
    Page()->AddSelectedObject(Placed);
    return Placed;
  }

  // The click returns with the menu still open, so the caller can trigger actions and must then
  // close it. The menu is looked up in the window, not created here.
  QMenu* OpenOn(const TKXGraphic* Object)
  {
    auto* Menu = Window->findChild<QMenu*>("PMObject");
    QTest::mouseClick(Page()->viewport(), Qt::RightButton, {}, Object->BoundsRect().ToQRect().center());
    EXPECT_TRUE(Menu->isVisible());
    return Menu;
  }

  // Hex lets binary content be compared and printed as text. A file that cannot be opened gives an
  // empty string, which fails against any non-empty expectation.
  QString Read(const QString& Path)
  {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? QString::fromLatin1(File.readAll().toHex()) : QString();
  }
};

TEST_F(ObjectMenu, NamesTheOneObjectAndShowsOnlyItsItems)
{
  auto Rounded = std::make_unique<TKXRect>(Page()->Page());
  Rounded->SetRoundWidth(3);
  Rounded->SetRoundHeight(3);
  QMenu* Menu = OpenOn(Place(std::move(Rounded)));
  EXPECT_EQ(Window->Action("miRegInfo")->text(), "Curved rectangle registration information");
  EXPECT_TRUE(Window->Action("miRegInfo")->isVisible());
  EXPECT_FALSE(Window->Action("miObject1")->isEnabled()) << "one object cannot be grouped";
  EXPECT_FALSE(Window->Action("miLabelEdit")->isVisible());
  EXPECT_FALSE(Window->Action("miSaveImage")->isVisible());
  EXPECT_FALSE(Window->Action("miImageEdit")->isVisible());
  EXPECT_FALSE(Window->Action("miImageFieldImgSize")->isVisible());
  EXPECT_FALSE(Window->Action("miFirstData")->isVisible()) << "the page holds no linked data";
  EXPECT_FALSE(Window->Action("miLabelExtendVHCenter")->isEnabled());
  Menu->close();
}

TEST_F(ObjectMenu, CentringSizesATextToTheLabelAndCentresItsLines)
{
  auto* Text = dynamic_cast<TKXLabel*>(Place(std::make_unique<TKXLabel>(Page()->Page())));
  QMenu* Menu = OpenOn(Text);
  EXPECT_TRUE(Window->Action("miLabelEdit")->isVisible());
  QAction* Centre = Window->Action("miLabelExtendVHCenter");
  ASSERT_TRUE(Centre->isEnabled());
  Centre->trigger();
  Menu->close();
  // Place set the bounds before the menu opened, so a width matching the sheet comes from the
  // command. The casts are there because EXPECT_NEAR compares doubles.
  EXPECT_NEAR(static_cast<double>(Text->ObjectWidthMM()), static_cast<double>(Page()->Sheet().WidthMM()), 0.01);
  EXPECT_EQ(Text->Alignment(), taCenter);
  EXPECT_EQ(Text->Layout(), tlCenter);
}

TEST_F(ObjectMenu, SavesThePicturesOwnBytesAndAsksBeforeReplacing)
{
  const QByteArray Jpeg = PictureFiles::Jpeg(40, 20);
  auto Picture = std::make_unique<TKXImage>(Page()->Page());
  Picture->SetPicture(DecodePicture(Jpeg));
  TKXGraphic* Placed = Place(std::move(Picture));
  QMenu* Menu = OpenOn(Placed);
  QAction* Save = Window->Action("miSaveImage");
  ASSERT_TRUE(Save->isVisible());
  EXPECT_TRUE(Window->Action("miImageEdit")->isVisible());
  // The name is given without an extension; the file is expected with ".JPG" added.
  const QString Target = Folders.Path("Saved");
  TestFileChooser().QueueChoice(Target);
  Save->trigger();
  Menu->close();
  ASSERT_EQ(TestFileChooser().Shown().size(), 1);
  EXPECT_EQ(TestFileChooser().Shown().front().Filter, "JPEG Image File (*.jpg)|*.jpg|");
  EXPECT_EQ(Read(Target + ".JPG"), QString::fromLatin1(Jpeg.toHex()));

  // An existing file is replaced only after Yes.
  QFile Other(Target + ".JPG");
  // WriteOnly truncates the saved picture, so the file holds just "keep" and a replacement would
  // show. It is closed before the save so that the bytes are on disk.
  ASSERT_TRUE(Other.open(QIODevice::WriteOnly));
  Other.write("keep");
  Other.close();
  TestFileChooser().QueueChoice(Target + ".JPG");
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  Menu = OpenOn(Placed);
  Save->trigger();
  Menu->close();
  EXPECT_EQ(Read(Target + ".JPG"), QString::fromLatin1(QByteArray("keep").toHex()));
  EXPECT_TRUE(TestPresenter().Shown().back().Text.contains("already exists"));
}

// A metafile keeps its bytes and goes out under the extension of its kind.
TEST_F(ObjectMenu, AMetafileIsSavedUnderTheExtensionOfItsKind)
{
  const struct {
    const char* Kind;
    QByteArray Bytes;
    const char* Filter;
  } Cases[] = {{"WMF", WmfFiles::TWmfBuilder().Rectangle(0, 0, 50, 50).Placeable({0, 0, 100, 100}, 1440),
                "Metafiles (*.wmf)|*.wmf"},
               {"EMF", EmfFiles::TEmfBuilder().Rectangle(10, 10, 60, 60).File(), "Enhanced Metafiles (*.emf)|*.emf"}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Kind);
    auto Picture = std::make_unique<TKXImage>(Page()->Page());
    Picture->SetPicture(DecodePicture(Case.Bytes));
    // Both kinds decode to the same format, so that value alone cannot choose between .wmf and
    // .emf. The check must precede the move below, which empties Picture.
    ASSERT_EQ(Picture->Picture().Format(), TPictureFormat::pfMetafile);
    QMenu* Menu = OpenOn(Place(std::move(Picture)));
    const QString Target = Folders.Path(QStringLiteral("Drawing%1").arg(Case.Kind));
    // Without this the second case would count two chooser requests, and front() would still be
    // the WMF one.
    TestFileChooser().Reset();
    TestFileChooser().QueueChoice(Target);
    Window->Action("miSaveImage")->trigger();
    Menu->close();
    ASSERT_EQ(TestFileChooser().Shown().size(), 1);
    EXPECT_EQ(TestFileChooser().Shown().front().Filter, Case.Filter);
    // Kind is in both the name and the extension, so the first case reads DrawingWMF.WMF.
    EXPECT_EQ(Read(Target + "." + Case.Kind), QString::fromLatin1(Case.Bytes.toHex()));
  }
}

TEST_F(ObjectMenu, AClipFileSavedFromOneObjectMenuOpensFromThePageMenu)
{
  TKXGraphic* Shape = Place(std::make_unique<TKXRect>(Page()->Page()));
  const long double LeftMM = Shape->ObjectLeftMM();
  QMenu* Menu = OpenOn(Shape);
  const QString Clip = Folders.Path("Shapes");
  TestFileChooser().QueueChoice(Clip);
  Window->Action("miClipSave")->trigger();
  Menu->close();
  ASSERT_TRUE(QFile::exists(Clip + ".clp"));
  EXPECT_EQ(TestFileChooser().Shown().back().Filter, "Quorvel Design Clip File(*.clp)|*.clp");

  // With nothing selected, a click near the viewport's corner, away from the shape, brings up the
  // page menu instead of the object menu.
  Page()->UnselectAll();
  auto* PageMenu = Window->findChild<QMenu*>("PMDesigner");
  QTest::mouseClick(Page()->viewport(), Qt::RightButton, {}, QPoint(2, 2));
  ASSERT_TRUE(PageMenu->isVisible());
  TestFileChooser().QueueChoice(Clip + ".clp");
  Window->Action("N10")->trigger();
  PageMenu->close();
  ASSERT_EQ(Page()->Objects().size(), 2u);
  ASSERT_EQ(Page()->SelectedObjects().size(), 1u) << "the objects read are selected";
  const TKXGraphic* Read = AsObject(Page()->SelectedObjects().front());
  // The selected object must be a new one beside the original, at the same left position.
  ASSERT_NE(Read, Shape);
  EXPECT_NEAR(static_cast<double>(Read->ObjectLeftMM()), static_cast<double>(LeftMM), 1e-6);
  // The message counts of 1 and 2 further down rely on none having been shown up to here.
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());

  // A file cut inside its first record is damage, said as such.
  QFile Whole(Clip + ".clp");
  ASSERT_TRUE(Whole.open(QIODevice::ReadOnly));
  const QByteArray Cut = Whole.readAll().left(9);
  Whole.close();
  QFile Damaged(Folders.Path("Cut.clp"));
  ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
  Damaged.write(Cut);
  Damaged.close();
  QTest::mouseClick(Page()->viewport(), Qt::RightButton, {}, QPoint(2, 2));
  TestFileChooser().QueueChoice(Folders.Path("Cut.clp"));
  Window->Action("N10")->trigger();
  PageMenu->close();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Text, "This file is corrupt.");

  // A clip file that cannot be created is said so.
  Page()->UnselectAll();
  // Reading the clip moved the selection to the new object, so the shape is selected again to give
  // the save something to write.
  Page()->AddSelectedObject(Shape);
  // The folder Missing is never made, so the file cannot be created in it.
  TestFileChooser().QueueChoice(Folders.Path("Missing/Shapes"));
  Window->Action("miClipSave")->trigger();
  ASSERT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_TRUE(TestPresenter().Shown().back().Text.contains("could not be written"));
}

} // namespace
