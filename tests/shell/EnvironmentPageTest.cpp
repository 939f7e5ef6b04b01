/*
 * Works the settings tab of the main window's backstage with clicks and field values, then checks
 * where a confirmed value lands: the settings store, the window's own fields and the open design.
 * A typical test adds a design with AddPage(), reaches the tab through Open(), edits fields and
 * clicks OK through Confirm(). It then compares StoredSetting(), the boxes recorded by the
 * presenter and whether the backstage is still visible. A confirm that succeeds closes the
 * backstage, so a test calls Open() again to see what the page shows next. Values seeded with
 * Store() have to be in place before the Open() or Restart() meant to pick them up.
 */
#include "MainWindowPage.h"

#include "common/uDetailInfo.h"
#include "designer/view/KXDSheet.h"
#include "platform/FileReplacement.h"
#include "platform/KXColorBox.h"
#include "platform/Registry.h"
#include "shell/uEnvironmentPage.h"
#include "shell/uMainSettings.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Tests compare this with the whole list of shown texts, so a second box fails them as surely as a
// wrong wording.
const QString SettingsChanged = "Setting values have been changed.";

class EnvironmentPage : public TMainWindowPage {
protected:
  // The reset comes after the base set-up, so boxes shown while the window starts are not counted
  // against a test.
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    TestPresenter().Reset();
  }

  // Opens the backstage on its settings tab as the user does: File, then the tab.
  TEnvironmentPage& Open()
  {
    QTest::mouseClick(Window->findChild<QToolButton*>("rbApplicationButton"), Qt::LeftButton);
    auto* Backstage = Window->findChild<QTabWidget*>("rbBackView");
    QTabBar* Tabs = Backstage->tabBar();
    // The tab is found by its sheet's object name, so reordering the backstage tabs does not break
    // the click.
    const int Index = Backstage->indexOf(Window->findChild<QWidget*>("bvsEnvironment"));
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Index).center());
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // reference cannot do.
    EXPECT_EQ(Backstage->currentIndex(), Index);
    return Window->EnvironmentPage();
  }

  // Clicks the backstage tab holding the sheet named Sheet.
  void ShowBackstageTab(const char* Sheet)
  {
    auto* Backstage = Window->findChild<QTabWidget*>("rbBackView");
    QTabBar* Tabs = Backstage->tabBar();
    const int Index = Backstage->indexOf(Window->findChild<QWidget*>(Sheet));
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Index).center());
    // A failure here ends only this helper; the calling test runs on.
    ASSERT_EQ(Backstage->currentIndex(), Index);
  }

  // The click is delivered before this returns, so callers check the outcome on the next line
  // without waiting.
  void Confirm(TEnvironmentPage& Page) { QTest::mouseClick(Page.btnEnvOk, Qt::LeftButton); }

  QStringList ShownTexts() const
  {
    QStringList Texts;
    for (const TMessageRequest& Request : TestPresenter().Shown())
      Texts << Request.Text;
    return Texts;
  }

  // Writes to the settings key directly, past the page, so a page already open keeps the value it
  // loaded earlier.
  void Store(const QString& Name, const QString& Value)
  {
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(DesignerSettingsKey, true));
    Registry.WriteString(Name, Value);
  }
};

// The depth starts out equal to the design's own; after Confirm, 50 must be in the store, the
// current design and the window alike.
TEST_F(EnvironmentPage, UndoDepthFiftyIsStoredAndTakenByTheCurrentPage)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  TEnvironmentPage& Page = Open();
  EXPECT_EQ(Page.seMaxUndoLevel->value(), Designer->Page().Undo().MaxUndoLevel());
  Page.seMaxUndoLevel->setValue(50);
  // The picture is for people to look at; nothing is asserted about it.
  Page.grab().save(VM_TEST_OUTPUT_DIR "/shell_EnvironmentPage.png");
  Confirm(Page);
  EXPECT_EQ(StoredSetting("MaxUndoLevel"), "50");
  EXPECT_EQ(Designer->Page().Undo().MaxUndoLevel(), 50);
  EXPECT_EQ(Window->mnMaxUndoLevel, 50);
  EXPECT_EQ(ShownTexts(), QStringList{SettingsChanged});
  EXPECT_FALSE(Window->BackstageVisible());
  EXPECT_FALSE(Window->isModified);
}

// The stock button copies the current design's stock into the setting. Clearing works one way
// only: it empties the setting and leaves the design alone.
TEST_F(EnvironmentPage, DefaultStockIsTheCurrentPagesAndUnspecifiedEmptiesItButNotTheOpenDesign)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  TEnvironmentPage& Page = Open();
  QTest::mouseClick(Page.btnConfigPaper, Qt::LeftButton);
  EXPECT_EQ(Page.stDefaultSheet->text(), "Address Labels (5160 )");
  Confirm(Page);
  EXPECT_EQ(StoredSetting("DefaultSheetComp"), "Avery");
  EXPECT_EQ(StoredSetting("DefaultSheetCode"), "5160");
  EXPECT_EQ(Window->Settings.DefaultSheetText, "Address Labels (5160 )");

  TEnvironmentPage& Again = Open();
  EXPECT_EQ(Again.stDefaultSheet->text(), "Address Labels (5160 )");
  QTest::mouseClick(Again.btnClearSheet, Qt::LeftButton);
  EXPECT_EQ(Again.stDefaultSheet->text(), "Unspecified");
  Confirm(Again);
  // All three keys must be emptied together; one left over would still describe part of a stock.
  for (const char* Name : {"DefaultSheetComp", "DefaultSheetType", "DefaultSheetCode"})
    EXPECT_EQ(StoredSetting(Name), "") << Name;
  EXPECT_TRUE(Window->Settings.mstrDefaultSheetCode.isEmpty());
  // A preference: the open design keeps its stock, and saves it.
  EXPECT_EQ(Designer->Page().Stock().CodeName, "5160");
  EXPECT_EQ(Designer->Page().Stock().TypeName, "Address Labels");
}

// The wheel over a field the user has not clicked into scrolls the page.
TEST_F(EnvironmentPage, TheWheelScrollsThePageAndTurnsOnlyAFieldTheUserClickedInto)
{
  TEnvironmentPage& Page = Open();
  auto* Area = Page.findChild<QScrollArea*>("sbEnvironment");
  ASSERT_NE(Area, nullptr);
  // Squeezes the area so that its content overflows; without a scroll range the wheel could not
  // move the page.
  Area->setMaximumHeight(200);
  // The new height takes effect in a later layout pass, so the range has to be waited for.
  QTRY_VERIFY(Area->verticalScrollBar()->maximum() > 0);
  const QString Size = Page.cbMainFontSize->currentText();
  // One notch towards the user, sent to the field itself. The scroll area sees it only if the
  // field ignores the event and Qt passes it on to the parents.
  const auto TurnDown = [](QWidget* Field) {
    const QPointF At = QRectF(Field->rect()).center();
    QWheelEvent Wheel(At, Field->mapToGlobal(At), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Field, &Wheel);
  };
  TurnDown(Page.cbMainFontSize);
  EXPECT_EQ(Page.cbMainFontSize->currentText(), Size);
  EXPECT_GT(Area->verticalScrollBar()->value(), 0);

  Page.cbMainFontSize->setFocus();
  // Focus may arrive only after events are processed; turning the wheel sooner would repeat the
  // unfocused case.
  QTRY_VERIFY(Page.cbMainFontSize->hasFocus());
  TurnDown(Page.cbMainFontSize);
  EXPECT_NE(Page.cbMainFontSize->currentText(), Size);
}

// A stored font the machine lacks shows its substitute in the box; Confirm
// keeps the stored name unless the user picks another font.
TEST_F(EnvironmentPage, AMissingFontsSubstituteNeverReplacesTheStoredName)
{
  Store("DefaultFont", "Arial");
  Store("UseFont", "No Such Font Family");
  // The window has to start again to load both fonts from the store.
  Restart();
  TEnvironmentPage& Page = Open();
  // An unrelated change is needed here: a confirm without changes writes nothing, and the font
  // names would survive without being put to the test.
  Page.seMaxUndoLevel->setValue(Page.seMaxUndoLevel->value() + 1);
  Confirm(Page);
  EXPECT_EQ(StoredSetting("DefaultFont"), "Arial");
  EXPECT_EQ(StoredSetting("UseFont"), "No Such Font Family");

  TEnvironmentPage& Again = Open();
  // A real pick replaces the stored name, and only for this box: DefaultFont must stay Arial.
  Again.cbUseFont->setCurrentFont(QFont("Liberation Serif"));
  Confirm(Again);
  EXPECT_EQ(StoredSetting("DefaultFont"), "Arial");
  EXPECT_EQ(StoredSetting("UseFont"), "Liberation Serif");
}

TEST_F(EnvironmentPage, BorderPreviewFramesTheTextAt999AndMarksTheCornersAt4)
{
  AddPage(AddressStock());
  TEnvironmentPage& Page = Open();
  Page.cbTextBorder->setChecked(true);
  // The panel takes the colour with red in the lowest byte, so 0x0000FF is the QColor(255, 0, 0)
  // compared below.
  Page.BorderColorPanel->ChooseColor(0x0000FF);
  const QColor Red(255, 0, 0);
  // Grabs the preview anew on each call, so a sample reflects the latest setting. It reads the
  // topmost pixel row.
  const auto TopEdge = [&Page](int X) { return Page.pbPreviewBorder->grab().toImage().pixelColor(X, 0); };
  const int Middle = Page.pbPreviewBorder->width() / 2;
  Page.seBorderLength->setValue(999);
  EXPECT_EQ(TopEdge(Middle), Red);
  // With length 4 the pixel at x = 2 falls inside the corner mark and the middle of the edge falls
  // outside it; with 999 the line reached the middle too.
  Page.seBorderLength->setValue(4);
  EXPECT_EQ(TopEdge(2), Red);
  EXPECT_NE(TopEdge(Middle), Red);
  Page.cbTextBorder->setChecked(false);
  EXPECT_NE(TopEdge(2), Red);
  EXPECT_FALSE(Page.seBorderLength->isEnabled());
}

// The check acts at once, without Confirm: the store, the window's settings and the edit field all
// hold the corrected path after one click.
TEST_F(EnvironmentPage, PathCheckMakesDoubledSeparatorsSingleAndKeepsANetworkPathsPair)
{
  AddPage(AddressStock());
  const QString Base = Folders.Path("Base");
  // Doubled both inside and at the end: "//Image//" becomes "/Image/", so the trailing separator
  // is kept.
  Store("9ImageDir", Base + "//Image//");
  Store("DefaultDataPath", "//server/share//Data");
  TEnvironmentPage& Page = Open();
  QTest::mouseClick(Page.btnChkPath, Qt::LeftButton);
  EXPECT_EQ(Page.lblPathInfo->text(), "There is a '//' in the path name of the usage environment. It changes to '/'.");
  EXPECT_EQ(StoredSetting("9ImageDir"), Base + "/Image/");
  EXPECT_EQ(StoredSetting("DefaultDataPath"), "//server/share/Data");
  EXPECT_EQ(Window->Settings.KXImageDir, Base + "/Image/");
  EXPECT_EQ(Window->Settings.KXDataDir2, "//server/share/Data");
  EXPECT_EQ(Page.deDataPath->text(), "//server/share/Data");

  // The second run must find nothing, although the network path still begins with a pair: that
  // pair does not count as doubled.
  QTest::mouseClick(Page.btnChkPath, Qt::LeftButton);
  EXPECT_EQ(Page.lblPathInfo->text(), "There is no '\\\\' in the path name of the use environment.");
}

TEST_F(EnvironmentPage, ASizeThatIsNoNumberIsReportedAndNothingIsWritten)
{
  AddPage(AddressStock());
  TEnvironmentPage& Page = Open();
  // A valid edit beside the bad one. The stored depth staying at 100 shows that one unreadable
  // field holds back the others too.
  Page.seMaxUndoLevel->setValue(50);
  Page.cbMainFontSize->setCurrentText("nine");
  Confirm(Page);
  // ASSERT, since front() on an empty list is undefined.
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Icon, TMessageIcon::Error);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("nine"));
  EXPECT_EQ(StoredSetting("MaxUndoLevel"), "100");
  EXPECT_TRUE(Window->BackstageVisible());
  EXPECT_TRUE(Window->isModified);
}

// Confirm on a full disk: the user is told why, the settings file stays byte
// for byte with nothing left beside it, and the page stays open with its changes.
TEST_F(EnvironmentPage, ConfirmOnAFullDiskKeepsTheOldSettingsFile)
{
  AddPage(AddressStock());
  Store("MaxUndoLevel", "100");
  // Taken after Store(), so the snapshot holds the file with the old value in it.
  const QMap<QString, QByteArray> Before = TreeOf(RegistryFolder());
  TEnvironmentPage& Page = Open();
  Page.seMaxUndoLevel->setValue(50);
  {
    // The limit covers only the confirm and is lifted at the closing brace, before the checks run.
    const TScopedDiskRoom Full(10);
    Confirm(Page);
  }
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Icon, TMessageIcon::Error);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("No space left on device"))
      << TestPresenter().Shown().front().Text.toStdString();
  // Compares names and contents for the whole folder, so a leftover temporary file fails this as
  // well.
  EXPECT_EQ(TreeOf(RegistryFolder()), Before);
  EXPECT_EQ(StoredSetting("MaxUndoLevel"), "100");
  EXPECT_TRUE(Window->BackstageVisible());
  EXPECT_TRUE(Window->isModified);
}

TEST_F(EnvironmentPage, ConfirmWithoutAPageAppliesNothingToAPage)
{
  TEnvironmentPage& Page = Open();
  // The pages go after the settings tab has opened, so Confirm must look at the current design
  // afresh and cope with there being none.
  Window->FreeAllPages();
  ASSERT_EQ(Window->CurrentDesigner(), nullptr);
  Page.seMaxUndoLevel->setValue(30);
  Confirm(Page);
  EXPECT_EQ(StoredSetting("MaxUndoLevel"), "30");
  EXPECT_EQ(ShownTexts(), QStringList{SettingsChanged});
}

// Confirm without a change writes nothing and does not claim a change.
TEST_F(EnvironmentPage, ConfirmWithoutChangesWritesNothingAndSaysNothing)
{
  AddPage(AddressStock());
  Store("MaxUndoLevel", "77");
  TEnvironmentPage& Page = Open();
  // The page loaded 77. Had Confirm written its own value back, 78 would be gone.
  Store("MaxUndoLevel", "78");
  Confirm(Page);
  EXPECT_EQ(StoredSetting("MaxUndoLevel"), "78");
  EXPECT_EQ(ShownTexts(), QStringList());
  EXPECT_FALSE(Window->BackstageVisible());
}

// The help-video setting, captioned in English, is kept for the next start.
TEST_F(EnvironmentPage, TheVideoButtonSettingOutlivesARestart)
{
  TEnvironmentPage& Page = Open();
  EXPECT_EQ(Page.cbSetVideoBtns->text(), "Show the help video buttons");
  EXPECT_TRUE(Page.cbSetVideoBtns->isChecked());
  Page.cbSetVideoBtns->click();
  Confirm(Page);
  EXPECT_EQ(ShownTexts(), QStringList{SettingsChanged});
  Restart();
  // isHidden() tells whether the widget itself was hidden; isVisible() would also be false merely
  // because a parent is not shown.
  EXPECT_TRUE(Window->findChild<QWidget*>("pnInsertVdoHelp")->isHidden());
  EXPECT_FALSE(Open().cbSetVideoBtns->isChecked());
}

// Clearing the default stock keeps the page's stock kind for the sample designs.
TEST_F(EnvironmentPage, ClearingTheDefaultStockRemembersThePagesStockKind)
{
  AddPage(AddressStock());
  // Emptied first, so the name checked at the end can only come from the clicks below.
  Window->mstrTypeNameBak.clear();
  TEnvironmentPage& Page = Open();
  QTest::mouseClick(Page.btnConfigPaper, Qt::LeftButton);
  QTest::mouseClick(Page.btnClearSheet, Qt::LeftButton);
  Confirm(Page);
  EXPECT_EQ(Window->mstrTypeNameBak, "Address Labels");
}

// Edits not yet confirmed outlive a look at another backstage tab; Cancel
// ends them, and the page then shows the stored settings again.
TEST_F(EnvironmentPage, EditsSurviveAnotherBackstageTabUntilCancel)
{
  AddPage(AddressStock());
  TEnvironmentPage& Page = Open();
  const int Depth = Page.seMaxUndoLevel->value();
  Page.seMaxUndoLevel->setValue(Depth + 10);
  Page.cbClippingScreen->setChecked(!Page.cbClippingScreen->isChecked());
  // Holds the edited state, so the stored one expected after Cancel is its opposite.
  const bool Clipping = Page.cbClippingScreen->isChecked();
  ShowBackstageTab("bvsSelectSheet");
  ShowBackstageTab("bvsEnvironment");
  EXPECT_EQ(Page.seMaxUndoLevel->value(), Depth + 10);
  EXPECT_EQ(Page.cbClippingScreen->isChecked(), Clipping);
  EXPECT_TRUE(Window->isModified);

  QTest::mouseClick(Page.btnEnvCancel, Qt::LeftButton);
  Open();
  EXPECT_EQ(Page.seMaxUndoLevel->value(), Depth);
  EXPECT_EQ(Page.cbClippingScreen->isChecked(), !Clipping);
}

// The build reads data files itself: the engine tab tells no one to download
// an engine, and says what its button's guidance says.
TEST_F(EnvironmentPage, TheEngineTabAgreesWithItsButtonsGuidance)
{
  AddPage(AddressStock());
  TEnvironmentPage& Page = Open();
  QWidget* EngineTab = Page.findChild<QWidget*>("tsUpdate");
  ASSERT_NE(EngineTab, nullptr);
  // Gathers the tab's caption, labels and button texts, so the word is looked for in all of them.
  QStringList Texts{Page.pgEnvironment->tabText(Page.pgEnvironment->indexOf(EngineTab))};
  for (const QLabel* Label : EngineTab->findChildren<QLabel*>())
    Texts << Label->text();
  for (const QPushButton* Button : EngineTab->findChildren<QPushButton*>())
    Texts << Button->text();
  for (const QString& Text : Texts)
    EXPECT_FALSE(Text.contains("download", Qt::CaseInsensitive)) << Text.toStdString();

  QString Guidance;
  // Set up before the click, because a modal dialog holds the click until it is closed.
  WhenDialogSettles<TfrmDetailInfo>([](TfrmDetailInfo&) { return true; },
                                    [&Guidance](TfrmDetailInfo& Shown) {
                                      Guidance = Shown.lbTitle->text();
                                      QTest::mouseClick(Shown.btnOk, Qt::LeftButton);
                                    });
  // The tab must be in front for its button to receive the click.
  Page.pgEnvironment->setCurrentWidget(EngineTab);
  QTest::mouseClick(Page.btnMADEDownLoad, Qt::LeftButton);
  ASSERT_TRUE(MissingDataReaders().isEmpty());
  EXPECT_TRUE(Guidance.startsWith("No database engine needs to be installed")) << Guidance.toStdString();
  // The list must hold this sentence as a complete entry, whereas the guidance need only begin
  // with it.
  EXPECT_TRUE(Texts.contains("No database engine needs to be installed")) << Texts.join(" | ").toStdString();
}

} // namespace
