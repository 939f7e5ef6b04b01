/*
 * Drives the shell's main window through clicks, tab changes and actions, and checks the design
 * document, its pages, the sheet pictures and the saved files that result. The fixture opens a
 * copy of the label catalogue; a test then starts the window, chooses a stock by company, type and
 * code, and confirms it with btnOK, which turns the choice into a design or a change of sheet.
 * Messages are answered from a queue and read back later, so an answer has to be queued before the
 * click that raises its question. Where a window and a document without one should agree, both run
 * the same steps and their files are compared byte for byte.
 */
#include "ShellTestFolders.h"
#include "designer/DocumentWithoutAWindow.h"

#include "common/UDataManagement.h"
#include "designer/PageSupport.h"
#include "designer/ReferenceImages.h"
#include "designer/page/KXDPageEdits.h"
#include "designer/page/KXDPageUndo.h"
#include "designer/page/KXDUndo.h"
#include "designer/page/KXDesignDocument.h"
#include "designer/view/KXDPvGeometry.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDPvSheet.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDObjectFactory.h"
#include "platform/Registry.h"
#include "shell/uMain.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ScopedState.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The pixels of Box in Picture that a drawn outline leaves: dark ones and
// the red of the current label.
int OutlinePixels(const QImage& Picture, const QRect& Box)
{
  int Count = 0;
  // The box grows by one pixel on each side so that an outline rounded just outside it still
  // counts. Clipping to the picture keeps pixelColor in range; a box wholly outside gives an empty
  // rectangle and a count of 0.
  const QRect Inside = Box.adjusted(-1, -1, 1, 1) & Picture.rect();
  for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y)
    for (int X = Inside.left(); X <= Inside.right(); ++X) {
      const QColor Pixel = Picture.pixelColor(X, Y);
      // Lightness runs from 0 to 255, and pure red (255, 0, 0) has 127, so the first test alone
      // would miss the current label's red outline.
      if (Pixel.lightness() < 100 || (Pixel.red() > 180 && Pixel.green() < 90))
        ++Count;
    }
  return Count;
}

// Every shape of a mixed stock's small sheet picture has at least half its
// box's outline drawn, and the picture is the one kept for it.
void ExpectEveryMixedShapeDrawn(QWidget* Picture, const TKXSheetInfo& Stock, const char* Name)
{
  SCOPED_TRACE(Name);
  const QImage Shown = Picture->grab().toImage();
  // QImage::save does not create folders, so the output folder has to exist first.
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  Shown.save(QString(VM_TEST_OUTPUT_DIR "/shell_MixedStock_%1.png").arg(QLatin1String(Name)));
  // Built from the same stock and widget size as the grabbed picture, so MixedRect gives boxes in
  // the picture's own pixels. A geometry of another size would look for the outlines in the wrong
  // places.
  const TKXPvGeometry Geometry(Stock, Picture->width(), Picture->height());
  // Shapes are numbered from 1, so the last one is MixLBLCnt itself. With a count of 0 nothing is
  // checked here, which is why the caller first asserts the count of the stock it previews.
  for (int Shape = 1; Shape <= Stock.MixLBLCnt; ++Shape) {
    const QRect Box = Geometry.MixedRect(Shape);
    // A full outline is about twice width plus height, so this asks for half of it: a box of 40 x
    // 20 pixels needs 60 of its roughly 120 outline pixels.
    EXPECT_GE(OutlinePixels(Shown, Box), Box.width() + Box.height()) << "shape " << Shape;
  }
  // Only the reference name is lower-cased, for example mixed_stock_sheetpreview; the picture
  // saved above keeps the capitals of Name.
  EXPECT_LT(DifferingFromReferenceIn(Shown, "shell", QString("mixed_stock_%1").arg(QLatin1String(Name)).toLower()),
            0.005);
}

// Captions come in tab order, so comparing the list checks the number of tabs, their order and
// their texts at once.
QStringList TabCaptions(const QTabBar* Tabs)
{
  QStringList Captions;
  for (int Index = 0; Index < Tabs->count(); ++Index)
    Captions << Tabs->tabText(Index);
  return Captions;
}

// A designer started on its own settings and a copy of the catalogue.
class DesignPages : public testing::Test {
protected:
  // Works on a copy because some tests change catalogue rows. The window is not started here, so a
  // test can first store settings or alter the catalogue that the window will read.
  void SetUp() override
  {
    const QString Catalogue = Folders.Path("Quorvel.sqlite");
    ASSERT_TRUE(QFile::copy(CatalogueFilePath(), Catalogue));
    DataModule.connQuorvel.Open(Catalogue);
  }

  // A test may already have destroyed the window itself, hence the null check. The window goes
  // here, while the data module and the folders it works on still exist.
  void TearDown() override
  {
    if (Window)
      Window->hide();
    Window.reset();
  }

  // Has to run before Click or ChooseStock, which use Window without a check. Events are processed
  // before returning so that the first showing and layout are done when the test looks at the
  // window.
  TfrmMain& Start()
  {
    Window = std::make_unique<TfrmMain>(QStringList());
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    QCoreApplication::processEvents();
    return *Window;
  }

  // Sends a real mouse click to the button with this object name, so a disabled button does not
  // react, just as for a user. The name has to exist in the window, as findChild returns null
  // otherwise.
  void Click(const char* Name) { QTest::mouseClick(Window->findChild<QPushButton*>(Name), Qt::LeftButton); }

  // The order matters: company, then type, then code, because each list is searched as it stands
  // after the choice before it. When nothing matches, value(0) gives null rather than reading an
  // empty result, so a misspelt name does not fail here but in the checks that follow.
  void ChooseStock(const QString& Company, const QString& Type, const QString& Code)
  {
    Window->findChild<QComboBox*>("cmbDBLComp")->setCurrentText(Company);
    auto* Types = Window->findChild<QListWidget*>("dgTypeName");
    Types->setCurrentItem(Types->findItems(Type, Qt::MatchExactly).value(0));
    auto* Codes = Window->findChild<QListWidget*>("dgLablName");
    Codes->setCurrentItem(Codes->findItems(Code, Qt::MatchExactly).value(0));
  }

  // The 30-up US letter address stock.
  void ChooseAddressStock() { ChooseStock("Avery", "Address Labels", "5160"); }

  // A new design on the address stock with a second page, neither modified.
  TfrmMain& StartWithTwoSavedPages()
  {
    TfrmMain& Main = Start();
    ChooseAddressStock();
    Click("btnOK");
    Click("btnNewPage");
    // Saved here means only that the modified flags are cleared; no file is written. Without this
    // the added page would make a later close or new design ask about saving, with no answer
    // queued.
    for (TKXPageModel* Page : Main.Document().Pages())
      Page->SetModified(false);
    return Main;
  }

  // Members are destroyed in reverse order: the window first, then the scoped frmDM, then the data
  // module it was given, and the folders last. CurrentDataModule takes the address of DataModule
  // and so has to come after it.
  TShellTestFolders Folders;
  TfrmDM DataModule;
  const TScopedCurrent<TfrmDM> CurrentDataModule{frmDM, &DataModule};
  std::unique_ptr<TfrmMain> Window;
};

TEST_F(DesignPages, ChoosingTheAddressStockStartsANewDesignOnIt)
{
  TfrmMain& Main = Start();
  EXPECT_EQ(StoredSetting("ShowSelectSheetWindow"), "1");
  EXPECT_EQ(StoredSetting("CatalogueEditorWord"), "QUORVEL");
  // No default stock is stored in this test, so the window opens on the selection page.
  // TheDefaultStockStartsADesignWithoutTheSelectionPage covers the other case.
  ASSERT_TRUE(Main.BackstageVisible());

  ChooseAddressStock();
  TSelectSheetPage* Page = Main.SelectSheet();
  // US letter sheets are measured in inches.
  EXPECT_EQ(Page->SheetInfoText().toStdString(),
            "Address Labels (US-Letter [8.5 x 11.0 Inch], Size: 2.62 x 1.00 Inch, Labels: 30)");
  EXPECT_EQ(Page->LabelCountText(), "30");
  // LabelRows counts the labels across and LabelCols those down: 3 x 2.62 inch fits the 8.5 inch
  // width and 10 x 1.00 inch the 11 inch height, while ten across would need 26.2 inches.
  EXPECT_EQ(Page->SheetPreview()->SheetInfo().LabelRows, 3);
  EXPECT_EQ(Page->SheetPreview()->SheetInfo().LabelCols, 10);

  Click("btnOK");
  EXPECT_FALSE(Main.BackstageVisible());
  EXPECT_EQ(Main.Document().FileName(), Main.Settings.KXDesignDir + "New Design.kvz");
  TKXDesigner* Designer = Main.CurrentDesigner();
  ASSERT_NE(Designer, nullptr);
  EXPECT_TRUE(Designer->Sheet().Visible());
  // The surface measures in millimetres: 66.675 is 2.625 x 25.4, the unrounded width behind the
  // 2.62 inch in the info text.
  EXPECT_NEAR(static_cast<double>(Designer->Sheet().WidthMM()), 66.675, 0.001);
  EXPECT_NEAR(static_cast<double>(Designer->Sheet().HeightMM()), 25.4, 0.001);
  EXPECT_EQ(Designer->Page().Stock().CompName, "Avery");
  EXPECT_EQ(Designer->Page().Stock().TypeName, "Address Labels");
  EXPECT_EQ(Designer->Page().Stock().CodeName, "5160");
  EXPECT_EQ(Main.CurrentPrvLabel()->SheetInfo().LabelName, "5160");
  EXPECT_EQ(TabCaptions(Main.PageTabs()), QStringList({"1 Page"}));
  EXPECT_EQ(TabCaptions(Main.PreviewTabs()), QStringList({"1P"}));
}

TEST_F(DesignPages, TheMixedStockDrawsItsLabelShapesOnTheSheetPreviewTheStripAndThePage)
{
  TfrmMain& Main = Start();
  // The size is fixed because the pictures compared below depend on how large the window lays them
  // out.
  Main.resize(1600, 1000);
  ChooseStock("Quorvel", "Mixed sheets", "QV-MIX3");
  QCoreApplication::processEvents();
  TKXPvSheet* Preview = Main.SelectSheet()->SheetPreview();
  // Guards the check that follows, which would pass without looking at any shape if the count were
  // 0.
  ASSERT_GT(Preview->SheetInfo().MixLBLCnt, 1);
  ExpectEveryMixedShapeDrawn(Preview, Preview->SheetInfo(), "SheetPreview");

  Click("btnOK");
  ASSERT_FALSE(Main.BackstageVisible());
  QCoreApplication::processEvents();
  TKXPvLabel* Strip = Main.CurrentPrvLabel();
  ExpectEveryMixedShapeDrawn(Strip, Strip->SheetInfo(), "Strip");

  // The page shows the current shape as a white label on the grey desk, at
  // least a quarter of its area whatever the zoom rounds.
  TKXDesigner* Designer = Main.CurrentDesigner();
  const QImage Page = Designer->grab().toImage();
  Page.save(VM_TEST_OUTPUT_DIR "/shell_MixedStock_Page.png");
  EXPECT_LT(DifferingFromReferenceIn(Page, "shell", "mixed_stock_page"), 0.005);
  int LabelPixels = 0;
  for (int Y = 0; Y < Page.height(); ++Y)
    for (int X = 0; X < Page.width(); ++X)
      LabelPixels += Page.pixelColor(X, Y).lightness() > 240 ? 1 : 0;
  // Turns millimetres into pixels: at 96 dpi this is about 3.78, so a shape of 10 x 10 mm covers
  // about 1428 pixels and at least 357 of them have to be white.
  const double PxPerMM = Designer->logicalDpiX() / 25.4;
  const double ShapeAreaPx =
      static_cast<double>(Designer->Sheet().WidthMM() * Designer->Sheet().HeightMM()) * PxPerMM * PxPerMM;
  // With an area of 0 the last check would hold for a page that shows no label at all.
  EXPECT_GT(ShapeAreaPx, 0.0);
  EXPECT_GE(LabelPixels, ShapeAreaPx / 4);
}

// The edit follows the dragged shape, and the shape it left stays empty.
TEST_F(DesignPages, DraggingTheCurrentShapeOfAMixedSheetMovesItsContent)
{
  TfrmMain& Main = Start();
  Main.resize(1600, 1000);
  ChooseStock("Quorvel", "Mixed sheets", "QV-MIX3");
  Click("btnOK");
  QCoreApplication::processEvents();
  TKXPvLabel* Strip = Main.CurrentPrvLabel();
  TKXDesigner* Designer = Main.CurrentDesigner();
  ASSERT_EQ(Designer->Page().CurrentLabel(), 1);
  // Puts one object on shape 1, so that the drag has content to carry.
  Main.Action("btnRect")->trigger();
  ASSERT_EQ(Designer->ObjectCount(), 1);

  // Taken after the resize and its events, so the centres used for the drag and the click match
  // the strip's final size.
  const TKXPvGeometry Geometry(Strip->SheetInfo(), Strip->width(), Strip->height());
  DragWidget(Strip, Geometry.MixedRect(1).center(), Geometry.MixedRect(2).center());
  EXPECT_EQ(Designer->Page().CurrentLabel(), 2);
  EXPECT_EQ(Designer->MixLblNo(), 2);
  // Still one object: the drag moves the content and does not copy it.
  EXPECT_EQ(Designer->ObjectCount(), 1);
  EXPECT_FALSE(Designer->Page().LabelHasContent(1));
  EXPECT_TRUE(Designer->Page().LabelHasContent(2));
  // ObjectCount covers only the current shape, so going back to the emptied shape 1 has to show 0
  // while the object stays on shape 2.
  QTest::mouseClick(Strip, Qt::LeftButton, {}, Geometry.MixedRect(1).center());
  EXPECT_EQ(Designer->Page().CurrentLabel(), 1);
  EXPECT_EQ(Designer->ObjectCount(), 0);
}

TEST_F(DesignPages, PagesAreAddedAndDeletedByTheirSlots)
{
  TfrmMain& Main = Start();
  ChooseAddressStock();
  Click("btnOK");
  for (int Page = 0; Page < 3; ++Page)
    Click("btnNewPage");
  EXPECT_EQ(TabCaptions(Main.PageTabs()), QStringList({"1 Page", "2 Page", "3 Page", "4 Page"}));
  EXPECT_EQ(TabCaptions(Main.PreviewTabs()), QStringList({"1P", "2P", "3P", "4P"}));
  // Slots count from 0 and captions from 1: the page captioned "4 Page" is slot 3, and the page
  // added last is the one shown.
  EXPECT_EQ(Main.mnCurrDesigner, 3);
  EXPECT_NEAR(static_cast<double>(Main.CurrentDesigner()->Sheet().WidthMM()), 66.675, 0.001);

  const QString Temp = Main.Settings.KXTempDir;
  // The third page, slot 2, owns the files that start with 03_ and also veztemp_2, which counts
  // from 0. The 02_ and 04_ files belong to its neighbours and show that the deletion takes no
  // more than its own page's files.
  for (const char* File : {"03_000.$$$", "03_030.$$$", "veztemp_2.$$$", "02_001.$$$", "04_001.$$$"})
    WriteTestFile(Temp + File, "label");
  Main.PageTabs()->setCurrentIndex(2);
  EXPECT_EQ(Main.mnCurrDesigner, 2);
  // Queued before the click because the question is asked and answered while the click is being
  // handled.
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Click("btnPageDel");
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().first().Text,
            "A deleted page cannot be restored. Do you really want to delete this page?");
  EXPECT_EQ(TabCaptions(Main.PageTabs()), QStringList({"1 Page", "2 Page", "4 Page"}));
  EXPECT_EQ(TabCaptions(Main.PreviewTabs()), QStringList({"1P", "2P", "4P"}));
  // Numbers stays at 4 although three pages remain: the freed slot is kept and holds null. From
  // here on a tab's position and its page's slot can differ, as "4 Page" is the third tab but slot
  // 3.
  EXPECT_EQ(Main.Document().Numbers(), 4);
  EXPECT_EQ(Main.Document().Page(2), nullptr);
  EXPECT_EQ(Main.mnCurrDesigner, 0);
  for (const char* Gone : {"03_000.$$$", "03_030.$$$", "veztemp_2.$$$"})
    EXPECT_FALSE(QFileInfo::exists(Temp + Gone)) << Gone;
  for (const char* Kept : {"02_001.$$$", "04_001.$$$"})
    EXPECT_TRUE(QFileInfo::exists(Temp + Kept)) << Kept;

  // A new page takes the next slot, never the freed one.
  Click("btnNewPage");
  EXPECT_EQ(TabCaptions(Main.PageTabs()), QStringList({"1 Page", "2 Page", "4 Page", "5 Page"}));

  // The first page stays.
  Main.PageTabs()->setCurrentIndex(0);
  // Forgets the earlier question, so the count below covers this click alone.
  TestPresenter().Reset();
  Click("btnPageDel");
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().first().Text, "Default page cannot be deleted.");
  EXPECT_EQ(Main.PageTabs()->count(), 4);
}

TEST_F(DesignPages, TheEleventhPageIsRefused)
{
  TfrmMain& Main = Start();
  ChooseAddressStock();
  Click("btnOK");
  // The design starts with one page, so nine clicks reach the limit of ten and the tenth is
  // refused with a single message.
  for (int Page = 0; Page < 10; ++Page)
    Click("btnNewPage");
  EXPECT_EQ(Main.PageTabs()->count(), 10);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().first().Text, "Can create up to 10 pages.");
}

TEST_F(DesignPages, ClosingWithAModifiedPageAsksAndCancelKeepsEverything)
{
  TfrmMain& Main = Start();
  ChooseAddressStock();
  Click("btnOK");
  Click("btnNewPage");
  // Adding a page is enough to make the design modified, even with nothing drawn on it.
  EXPECT_TRUE(Main.Document().Modified());
  const QString Temp = Main.Settings.KXTempDir;
  // Belongs to the second page by its 02_ prefix, so it shows whether a cancelled close has
  // already begun to clear up.
  WriteTestFile(Temp + "02_001.$$$", "label");

  TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
  // close returns false when the window turns the request down. Cancel has to take effect before
  // any page, file or name is dropped, which the checks below go through one by one.
  EXPECT_FALSE(Main.close());
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().first().Text, "Would you like to save the design you were working on?");
  EXPECT_TRUE(Main.isVisible());
  EXPECT_EQ(Main.PageTabs()->count(), 2);
  EXPECT_TRUE(QFileInfo::exists(Temp + "02_001.$$$"));
  EXPECT_EQ(Main.Document().FileName(), Main.Settings.KXDesignDir + "New Design.kvz");

  // Without a modified page there is nothing to ask.
  for (TKXPageModel* Page : Main.Document().Pages())
    Page->SetModified(false);
  EXPECT_FALSE(Main.Document().Modified());
  TestPresenter().Reset();
  EXPECT_TRUE(Main.close());
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

// Starting a new design from the stock page asks when any page is modified,
// not only the one shown; Cancel keeps the design and its pages.
TEST_F(DesignPages, ANewDesignAsksAboutAModifiedPageThatIsNotShown)
{
  TfrmMain& Main = StartWithTwoSavedPages();
  // Only the second page is modified, and the next line shows the first, so a check of the current
  // page alone would find nothing to ask about.
  Main.Document().Page(1)->SetModified(true);
  Main.PageTabs()->setCurrentIndex(0);

  Main.Action("btnFileNew")->trigger();
  ChooseStock("Avery", "Address Labels", "5159");
  // Cleared just before btnOK, so the single message counted below is the one raised by confirming
  // the stock.
  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
  Click("btnOK");
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().first().Text, "Would you like to save the design you were working on?");
  EXPECT_EQ(Main.PageTabs()->count(), 2);
  EXPECT_TRUE(Main.Document().Page(1)->Modified());
  // The cancelled choice of 5159 must not have reached the page.
  EXPECT_EQ(Main.Document().Page(0)->Stock().CodeName, "5160");
}

TEST_F(DesignPages, CancelAfterChangeSheetForgetsTheChange)
{
  TfrmMain& Main = Start();
  ChooseAddressStock();
  Click("btnOK");
  // This sets isChangeSheet, which makes the next btnOK give its stock to the existing pages
  // instead of starting a new design. Left set after Cancel, it would turn a later new design into
  // a change of the old one.
  Main.Action("btnChangeSheet")->trigger();
  EXPECT_TRUE(Main.isChangeSheet);
  EXPECT_TRUE(Main.BackstageVisible());
  Click("btnCancel");
  EXPECT_FALSE(Main.isChangeSheet);
  EXPECT_FALSE(Main.BackstageVisible());
}

TEST_F(DesignPages, ChangeSheetGivesEveryPageTheNewStock)
{
  TfrmMain& Main = StartWithTwoSavedPages();
  // The command itself is off while more than one page exists; a pending
  // change of sheet still reaches every page.
  EXPECT_FALSE(Main.Action("btnChangeSheet")->isEnabled());
  Main.isChangeSheet = true;
  Main.ShowBackstage();
  ChooseStock("Avery", "Address Labels", "5159");
  Click("btnOK");
  EXPECT_FALSE(Main.isChangeSheet);
  for (const TKXPageModel* Page : Main.Document().Pages()) {
    EXPECT_EQ(Page->Stock().CodeName, "5159");
    // 101.6 mm is 4 inches, against 66.675 mm for the 5160 stock, so the page took the new
    // measures and not just the new code.
    EXPECT_NEAR(static_cast<double>(Page->Stock().Outline.Width), 101.6, 0.01);
    EXPECT_TRUE(Page->Modified());
  }
  EXPECT_EQ(Main.PageTabs()->count(), 2);
}

TEST_F(DesignPages, AChangeOfSheetOnThreePagesSavesTheDesignItAlwaysSaved)
{
  TfrmMain& Main = StartWithTwoSavedPages();
  Click("btnNewPage");
  ASSERT_EQ(Main.Document().Count(), 3);
  Main.isChangeSheet = true;
  Main.ShowBackstage();
  ChooseStock("Avery", "Address Labels", "5159");
  Main.SelectSheet()->LandScapeBox()->setChecked(true);
  Click("btnOK");
  for (const TKXPageModel* Page : Main.Document().Pages()) {
    EXPECT_EQ(Page->Stock().Orientation, QPageLayout::Landscape);
    // Taking the stock is one step a page can take back.
    EXPECT_EQ(Page->Undo().UndoSteps().Count(), 1);
  }
  const QString File = Folders.Path("Three pages.kvf");
  ASSERT_TRUE(Main.SaveToQuorvelFile(File));
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  QFile::remove(VM_TEST_OUTPUT_DIR "/three.kvf");
  // Compared byte for byte with a stored file, so any change in what is written for these steps
  // fails here, even one that would still open.
  EXPECT_EQ(ReadTestFile(File), ReadTestFile(TestDataPath("shell/three_pages_on_5159_landscape.kvf")));

  // Undo puts the page's earlier stock back whole, and the surface shows it.
  TKXPageModel& Shown = Main.CurrentDesigner()->Page();
  // The change was one step, so a single Undo has to bring back code, orientation and sheet size
  // together.
  Shown.Undo().Undo();
  EXPECT_EQ(Shown.Stock().CodeName, "5160");
  EXPECT_EQ(Shown.Stock().Orientation, QPageLayout::Portrait);
  EXPECT_NEAR(static_cast<double>(Main.CurrentDesigner()->Sheet().WidthMM()), 66.675, 0.001);
}

// A document with no window opens the window's two saved pages, adds a
// page, places a box on the first and takes the turned 5159 stock on every
// page: it saves the bytes the window saves from the same steps.
TEST_F(DesignPages, ADocumentWithoutAWindowSavesTheBytesTheWindowSavesFromTheSameSteps)
{
  TfrmMain& Main = StartWithTwoSavedPages();
  const QString Opened = Folders.Path("Two pages.kvf");
  ASSERT_TRUE(Main.SaveToQuorvelFile(Opened));
  // The window reopens its own file so that both runs start from what that file holds, not from
  // state left in memory.
  ASSERT_TRUE(Main.OpenDesignFile(Opened));
  // Shared by both runs, so the box is made by the same edits in each and a difference in the
  // files cannot come from the steps.
  const auto PlaceBox = [](TKXPageModel& Page) {
    TKXGraphic* Box = Page.Edits().AddObject(NewDesignObject(TObjectType::otRect, Page));
    Page.Edits().SetObjectBox(*Box, 5, 4, 20, 10);
  };
  Click("btnNewPage");
  // The page just added is the one shown, so this edits a page that is not on screen.
  PlaceBox(*Main.Document().Page(0));
  Main.isChangeSheet = true;
  Main.ShowBackstage();
  ChooseStock("Avery", "Address Labels", "5159");
  Main.SelectSheet()->LandScapeBox()->setChecked(true);
  // Taken from the preview while the window still exists; the document uses the same choice after
  // the window is gone.
  const TKXStockChoice Chosen{Main.SelectSheet()->SheetPreview()->SheetInfo(), "Avery", "Address Labels", "5159",
                              QPageLayout::Landscape};
  Click("btnOK");
  ASSERT_TRUE(Main.SaveToQuorvelFile(Folders.Path("Window.kvf")));
  // Destroyed before the document starts, so nothing in the second half can lean on an open
  // window.
  Window.reset();

  const QString Pages = Folders.Path("Document pages/");
  ASSERT_TRUE(QDir().mkpath(Pages));
  TKXDesignDocument Document;
  KeepPagesIn(Document, Pages);
  ASSERT_TRUE(Document.Open(Opened).Read());
  Document.AddPage();
  PlaceBox(*Document.Page(0));
  // An empty text means that the stock was taken.
  ASSERT_EQ(Document.TakeStock(Chosen, true), QString());
  QString Why;
  ASSERT_TRUE(Document.Save(Folders.Path("Document.kvf"), Why));
  EXPECT_EQ(ReadTestFile(Folders.Path("Document.kvf")), ReadTestFile(Folders.Path("Window.kvf")));
}

// File > New on a chosen stock starts the design a document without a
// window starts on the same stock: both save the same bytes, for a turned
// stock and for a mixed one.
TEST_F(DesignPages, NewOnTheRibbonStartsTheDesignTheDocumentStartsOnTheSameStock)
{
  const struct {
    const char* Company;
    const char* Type;
    const char* Code;
    bool Landscape;
  } Cases[] = {{"Avery", "Address Labels", "5159", true}, {"Quorvel", "Mixed sheets", "QV-MIX3", false}};
  TfrmMain& Main = StartWithTwoSavedPages();
  const QString Pages = Folders.Path("Document pages/");
  ASSERT_TRUE(QDir().mkpath(Pages));
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Code);
    Main.Action("btnFileNew")->trigger();
    ChooseStock(Case.Company, Case.Type, Case.Code);
    // Set in both directions, because the window is reused: the first case ticks the box and the
    // second needs it clear again.
    Main.SelectSheet()->LandScapeBox()->setChecked(Case.Landscape);
    const TKXStockChoice Chosen{Main.SelectSheet()->SheetPreview()->SheetInfo(), Case.Company, Case.Type, Case.Code,
                                Case.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait};
    Click("btnOK");
    ASSERT_FALSE(Main.BackstageVisible());
    // The two pages from the start are replaced by one, not added to.
    EXPECT_EQ(Main.Document().Count(), 1);
    EXPECT_FALSE(Main.Document().Modified());
    EXPECT_EQ(Main.Document().FileName(), Main.Settings.KXDesignDir + "New Design.kvz");
    EXPECT_EQ(Main.CurrentDesigner()->Page().Stock().CodeName, Case.Code);
    EXPECT_EQ(Main.CurrentPrvLabel()->SheetInfo().LabelName, Case.Code);
    const QString FromWindow = Folders.Path(QString("Window %1.kvf").arg(Case.Code));
    ASSERT_TRUE(Main.SaveToQuorvelFile(FromWindow));

    TKXDesignDocument Document;
    KeepPagesIn(Document, Pages);
    ASSERT_EQ(Document.New(Chosen, Folders.Path("New Design.kvz")), QString());
    const QString FromDocument = Folders.Path(QString("Document %1.kvf").arg(Case.Code));
    QString Why;
    ASSERT_TRUE(Document.Save(FromDocument, Why)) << Why.toStdString();
    EXPECT_EQ(ReadTestFile(FromDocument), ReadTestFile(FromWindow));
    // The next case replaces this design, and a modified one would raise the question about saving
    // with no answer queued.
    Main.Document().SetModified(false);
  }
}

TEST_F(DesignPages, ResizingTheWindowChangesNoPage)
{
  TfrmMain& Main = StartWithTwoSavedPages();
  // One page is shown and the other is hidden, and the resize has to leave both alone.
  Main.PageTabs()->setCurrentIndex(1);
  // Printing was set to start further down the sheet; only taking a stock starts it at the first label again.
  for (TKXPageModel* Page : Main.Document().Pages()) {
    // A changed copy is put back whole. If the resize took the stock again, the position would
    // return to the first label and give itself away in the checks below.
    TKXPageStock Started = Page->Stock();
    Started.SheetInfo.FirstLabelPos = QPoint(1, 2);
    Page->PutBackStock(Started);
  }
  const QString Before = Folders.Path("Before.kvf");
  ASSERT_TRUE(Main.SaveToQuorvelFile(Before));
  for (TKXPageModel* Page : Main.Document().Pages()) {
    // Clears what the setup itself may have left, so any flag or undo step found later comes from
    // the resize.
    Page->SetModified(false);
    Page->Undo().ClearUndo();
  }

  const QSize Size = Main.size();
  Main.resize(Size.width() - 200, Size.height() - 150);
  // Waits, with events running, until the designer has become narrower. Going back to the old size
  // at once could let both changes pass without the page being laid out for the smaller one.
  QTRY_VERIFY(Main.CurrentDesigner()->width() < Size.width() - 150);
  Main.resize(Size);
  QCoreApplication::processEvents();

  for (const TKXPageModel* Page : Main.Document().Pages()) {
    EXPECT_FALSE(Page->Modified());
    EXPECT_EQ(Page->Undo().UndoSteps().Count(), 0);
    EXPECT_EQ(Page->Stock().SheetInfo.FirstLabelPos, QPoint(1, 2));
  }
  const QString After = Folders.Path("After.kvf");
  ASSERT_TRUE(Main.SaveToQuorvelFile(After));
  EXPECT_EQ(ReadTestFile(After), ReadTestFile(Before));
}

TEST_F(DesignPages, ARecentStockIsTakenOnlyOnAnExactMatch)
{
  TfrmMain& Main = Start();
  TSelectSheetPage* Page = Main.SelectSheet();
  EXPECT_TRUE(Page->LocateSheet("Avery", "Address Labels", "5160"));
  EXPECT_EQ(Page->CurrentLablName(), "5160");
  // A code that only begins like a listed one, or a type spelled otherwise, is no match.
  EXPECT_FALSE(Page->LocateSheet("Avery", "Address Labels", "516"));
  // A failed search leaves the earlier choice in place.
  EXPECT_EQ(Page->CurrentLablName(), "5160");
  EXPECT_FALSE(Page->LocateSheet("Avery", "Address", "5160"));
  EXPECT_FALSE(Page->LocateSheet("Ave", "Address Labels", "5160"));

  Page->SetRecentLabels({{"Avery", "Address Labels", "5160'X"}});
  auto* Recent = Main.findChild<QTableWidget*>("dgRecentLabel");
  // The click goes to the viewport, because a table's items take their mouse events there and
  // visualItemRect uses its coordinates. Column 2 holds the code, and as the catalogue has no such
  // stock, the double-click must start no design.
  QTest::mouseDClick(Recent->viewport(), Qt::LeftButton, {}, Recent->visualItemRect(Recent->item(0, 2)).center());
  EXPECT_TRUE(Main.BackstageVisible());
  EXPECT_TRUE(Main.Document().FileName().isEmpty());
}

TEST_F(DesignPages, AnApostropheInAProductCodeIsJustACharacter)
{
  TfrmMain& Main = Start();
  TSelectSheetPage* Page = Main.SelectSheet();
  // Pasted into a query as it is, the apostrophe would end the text early and the query would
  // fail, so the call must neither throw nor find anything.
  EXPECT_NO_THROW(EXPECT_EQ(Page->MixImageNames("O'Brien"), ""));
  // Read as part of a query, this text would hold for every row; as a plain value it matches no
  // code.
  EXPECT_FALSE(Page->LocateSheet("Avery", "Address Labels", "x' OR '1'='1"));
}

TEST_F(DesignPages, TheDefaultStockStartsADesignWithoutTheSelectionPage)
{
  {
    // Written before Start, because the window looks for a default stock as it starts. The block
    // ends the registry object's life first.
    TRegistry Registry;
    Registry.OpenKey(DesignerSettingsKey, true);
    Registry.WriteString("DefaultSheetComp", "Avery");
    Registry.WriteString("DefaultSheetType", "Address Labels");
    Registry.WriteString("DefaultSheetCode", "5160");
  }
  TfrmMain& Main = Start();
  EXPECT_FALSE(Main.BackstageVisible());
  EXPECT_TRUE(Main.CurrentDesigner()->Sheet().Visible());
  EXPECT_EQ(Main.Document().FileName(), Main.Settings.KXDesignDir + "New Design.kvz");
}

TEST_F(DesignPages, ADamagedStockRowIsRefusedAndTheSelectionPageStays)
{
  // Shapes of the mixed stock gone, margins of the address stock wider than its sheet.
  DataModule.connQuorvel.Execute(
      "DELETE FROM TA131 WHERE LABL_NOXX = (SELECT LABL_NOXX FROM TA130 WHERE LABL_NAME = 'QV-MIX3')");
  DataModule.connQuorvel.Execute("UPDATE TA130 SET MAGN_LEFT = 200, MAGN_RIGT = 200 WHERE LABL_NAME = '5160'");
  TfrmMain& Main = Start();
  const struct {
    const char* Company;
    const char* Type;
    const char* Code;
  } Damaged[] = {{"Quorvel", "Mixed sheets", "QV-MIX3"}, {"Avery", "Address Labels", "5160"}};
  for (const auto& Stock : Damaged) {
    SCOPED_TRACE(Stock.Code);
    TestPresenter().Reset();
    ChooseStock(Stock.Company, Stock.Type, Stock.Code);
    Click("btnOK");
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().first().Text,
              QString("The label stock \"%1\" has labels without a size and cannot be used.").arg(Stock.Code));
    EXPECT_TRUE(Main.BackstageVisible());
    EXPECT_TRUE(Main.Document().FileName().isEmpty());
    // With no design there is nothing to draw on, so the drawing command stays off after the
    // refusal.
    EXPECT_FALSE(Main.Action("btnRect")->isEnabled());
  }

  // A refusal must not block the page: an undamaged stock chosen next still starts a design.
  ChooseStock("Avery", "Address Labels", "5159");
  Click("btnOK");
  EXPECT_FALSE(Main.BackstageVisible());
  EXPECT_EQ(Main.CurrentDesigner()->Page().Stock().CodeName, "5159");
}

} // namespace

// Closing a design forgets the mixed stock's parts in the stock preview and
// closes the address book's members and groups; a mixed stock just chosen
// for the next design keeps its parts through the close it causes.
TEST_F(DesignPages, ClosingEmptiesTheMixedPartsAndTheAddressBook)
{
  TfrmMain& Main = Start();
  TKXPvSheet* Preview = Main.SelectSheet()->SheetPreview();
  ChooseStock("Quorvel", "Mixed sheets", "QV-MIX3");
  Click("btnOK");
  ASSERT_NE(Main.CurrentDesigner(), nullptr);
  // An unmodified design closes without a question, so none has to be queued for the close that
  // the second btnOK causes.
  Main.CurrentDesigner()->SetModified(false);
  Main.btnFileNewClick();
  // The first design is still open here. Confirming this stock closes it, and that close empties
  // the preview's parts, so the parts just chosen have to be kept through it.
  ChooseStock("Quorvel", "Mixed sheets", "QV-MIX3");
  Click("btnOK");
  ASSERT_NE(Main.CurrentDesigner(), nullptr);
  EXPECT_GT(Main.CurrentPrvLabel()->SheetInfo().MixLBLCnt, 1);
  EXPECT_GT(Preview->SheetInfo().MixLBLCnt, 1);

  const QString Book = Folders.Path("Book.sqlite");
  // SQLite takes an empty file as an empty database, so this is enough for the table to be created
  // in it.
  QFile(Book).open(QIODevice::WriteOnly);
  DataModule.connData1.Open(Book);
  DataModule.connData1.Execute(
      "CREATE TABLE [MEMBER] ([NAME] VARCHAR(20), [GROUP_SERIAL_NUM] INTEGER, [MEMBER_SERIAL_NUM] INTEGER)");
  DataModule.connData1.Execute("INSERT INTO [MEMBER] VALUES ('Kim', 1, 1)");
  // Both datasets read the same table, since all the test needs is that each is open before the
  // design closes.
  for (TDbDataset* Table : {&DataModule.tbMember, &DataModule.tbGroup}) {
    Table->SetTableName("MEMBER");
    Table->Open();
  }
  Main.CurrentDesigner()->SetModified(false);
  Main.FileCloseCmdExecute();
  EXPECT_EQ(Preview->SheetInfo().MixLBLCnt, 0);
  EXPECT_EQ(Preview->SheetInfo().MixLBLInfo, TKXMixLBLInfo{});
  EXPECT_FALSE(DataModule.tbMember.Active());
  EXPECT_FALSE(DataModule.tbGroup.Active());
}

// File > New forgets the mixed stock's parts in the stock preview and starts
// the stock page at the company's first product type; a mixed stock
// highlighted there has its parts read again, so confirming it at once gives
// a design with all its shapes.
TEST_F(DesignPages, NewForgetsTheMixedPartsAndStartsAtTheFirstType)
{
  TfrmMain& Main = Start();
  TKXPvSheet* Preview = Main.SelectSheet()->SheetPreview();
  auto* Types = Window->findChild<QListWidget*>("dgTypeName");
  ChooseStock("Quorvel", "Mixed sheets", "QV-MIX3");
  Click("btnOK");
  ASSERT_NE(Main.CurrentDesigner(), nullptr);
  Main.CurrentDesigner()->SetModified(false);
  ChooseStock("Avery", "Business Cards", "7414");
  // The type has to be away from row 0 now, or finding row 0 after File > New would prove nothing.
  ASSERT_NE(Types->currentRow(), 0);
  ASSERT_NE(Preview->SheetInfo().MixLBLInfo, TKXMixLBLInfo{}) << "a plain stock still holds the mixed one's texts";

  Main.Action("btnFileNew")->trigger();
  EXPECT_TRUE(Main.BackstageVisible());
  EXPECT_EQ(Types->currentRow(), 0);
  EXPECT_EQ(Preview->SheetInfo().MixLBLCnt, 0);
  EXPECT_EQ(Preview->SheetInfo().MixLBLInfo, TKXMixLBLInfo{});
  // The preview and the open design's strip hold their stock separately: emptying the first must
  // not take shapes from the second.
  EXPECT_GT(Main.CurrentPrvLabel()->SheetInfo().MixLBLCnt, 1) << "the open design keeps its stock";

  // Mixed sheets is this company's first type, so File > New lands on it again. Its parts were
  // just emptied and btnOK follows with no new choice, so they have to be read again for the
  // design to have its shapes.
  ChooseStock("Quorvel", "Mixed sheets", "QV-MIX3");
  Main.Action("btnFileNew")->trigger();
  EXPECT_EQ(Types->currentItem()->text(), "Mixed sheets");
  Click("btnOK");
  ASSERT_NE(Main.CurrentDesigner(), nullptr);
  EXPECT_GT(Main.CurrentPrvLabel()->SheetInfo().MixLBLCnt, 1);
}

// What the stock page shows a user: every maker's product types by name, a
// mixed sheet's count of shapes, and the preview turned as Landscape asks.
TEST_F(DesignPages, TheStockPageNamesEveryTypeCountsMixedShapesAndTurnsItsPreview)
{
  TfrmMain& Main = Start();
  auto* Makers = Main.findChild<QComboBox*>("cmbDBLComp");
  auto* Types = Main.findChild<QListWidget*>("dgTypeName");
  // Collects every row without a name, so one failure lists them all with maker and row, counted
  // from 1.
  QStringList Unnamed;
  for (int Maker = 0; Maker < Makers->count(); ++Maker) {
    // Choosing a maker fills the type list that the inner loop reads.
    Makers->setCurrentIndex(Maker);
    for (int Row = 0; Row < Types->count(); ++Row)
      if (Types->item(Row)->text().trimmed().isEmpty())
        Unnamed << QString("%1, row %2").arg(Makers->itemText(Maker)).arg(Row + 1);
  }
  EXPECT_EQ(Unnamed, QStringList());

  ChooseStock("Quorvel", "Mixed sheets", "QV-MIX3");
  TSelectSheetPage* Page = Main.SelectSheet();
  const int Shapes = Page->SheetPreview()->SheetInfo().MixLBLCnt;
  ASSERT_EQ(Shapes, 3);
  EXPECT_TRUE(Page->SheetInfoText().endsWith(", Labels: 3)")) << Page->SheetInfoText().toStdString();

  ChooseAddressStock();
  auto* Landscape = Main.findChild<QCheckBox*>("cbLandScape");
  const QImage Portrait = Page->SheetPreview()->grab().toImage();
  // click does nothing on a disabled box, so this tells a box that is off from a preview that
  // fails to turn.
  ASSERT_TRUE(Landscape->isEnabled());
  Landscape->click();
  ASSERT_TRUE(Landscape->isChecked());
  EXPECT_TRUE(Page->SheetPreview()->ShowTurned());
  const QImage Turned = Page->SheetPreview()->grab().toImage();
  EXPECT_NE(Turned, Portrait) << "the preview turns with the box";
  Turned.save(VM_TEST_OUTPUT_DIR "/shell_StockPage_Landscape.png");

  // The stock is applied printed across.
  Click("btnOK");
  // The box does more than turn the preview: its setting goes with the stock into the design.
  EXPECT_EQ(Main.CurrentDesigner()->PrinterOrientation(), QPageLayout::Landscape);
}
