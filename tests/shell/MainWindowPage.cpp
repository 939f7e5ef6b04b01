/*
 * Holds the steps shared by tests that run the real main window: opening it, choosing a stock,
 * filling pages, pressing commands, linking data and printing to PDF. SetUp opens a copy of the
 * catalogue and then calls Restart, which closes any earlier window and builds a new one; TearDown
 * closes the last. Helpers that meet a modal dialog register its handler before they trigger the
 * command, because the trigger does not return until the dialog has closed.
 */
#include "MainWindowPage.h"

#include "datamerge/KXFieldPlacing.h"
#include "datamerge/UDataManager.h"
#include "datamerge/USetFieldPos.h"
#include "datamerge/UWizardData.h"
#include "designer/view/KXDPvGeometry.h"
#include "designer/view/KXDPvLabel.h"
#include "shell/KXMergeSet.h"
#include "shell/uPrnPreview.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringFileChooser.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

void TMainWindowPage::SetUp()
{
  REQUIRE_ORACLE(QFile::exists(CatalogueFilePath()), "the built catalogue");
  // A copy keeps whatever a test writes to the catalogue out of the built one.
  const QString Catalogue = Folders.Path("Quorvel.sqlite");
  ASSERT_TRUE(QFile::copy(CatalogueFilePath(), Catalogue));
  DataModule.connQuorvel.Open(Catalogue);
  Restart();
}

void TMainWindowPage::TearDown()
{
  Close();
}

// May be called with no window open, as in SetUp's first Restart; resetting an empty pointer does
// nothing.
void TMainWindowPage::Close()
{
  // The test's document is never saved, so closing asks nothing.
  if (Window) {
    Window->Document().SetModified(false);
    Window->close();
  }
  Window.reset();
}

void TMainWindowPage::Restart()
{
  Close();
  // The new window's own page is free again. Without this, AddPage would create a second page and
  // leave the first without a stock.
  FirstPageGiven = false;
  Window = std::make_unique<TfrmMain>(QStringList{"vez"});
  Window->show();
  QApplication::setActiveWindow(Window.get());
  QCoreApplication::processEvents();
  Window->HideBackstage();
  Window->Document().SetFileName(Window->Settings.KXDesignDir + "New Design.kvz");
  // Records handed over link as they are unless a test places fields.
  Window->ShowFieldPlacement = [](TfrmSetFieldPos& Placement) { return Placement.ApplyToMain(false); };
}

void TMainWindowPage::StartAsAtFirstStart()
{
  Close();
  Window = std::make_unique<TfrmMain>(QStringList());
  Window->resize(1600, 1000);
  Window->show();
  QApplication::setActiveWindow(Window.get());
  QCoreApplication::processEvents();
  ASSERT_TRUE(Window->BackstageVisible());
}

void TMainWindowPage::StartOnChosenStock(const QString& Company, const QString& Type, const QString& Code)
{
  StartAsAtFirstStart();
  // A failed ASSERT returns only from the function it stands in, so the caller has to check before
  // it goes on.
  if (HasFatalFailure())
    return;
  ChooseStock(Company, Type, Code);
  ASSERT_EQ(Window->SelectSheet()->CurrentLablName(), Code);
  QTest::mouseClick(Window->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  ASSERT_FALSE(Window->BackstageVisible());
}

void TMainWindowPage::ChooseStock(const QString& Company, const QString& Type, const QString& Code)
{
  Window->findChild<QComboBox*>("cmbDBLComp")->setCurrentText(Company);
  auto* Types = Window->findChild<QListWidget*>("dgTypeName");
  // value(0) gives null when no entry matches, which clears the current item. StartOnChosenStock
  // then compares the code that was really chosen.
  Types->setCurrentItem(Types->findItems(Type, Qt::MatchExactly).value(0));
  auto* Codes = Window->findChild<QListWidget*>("dgLablName");
  Codes->setCurrentItem(Codes->findItems(Code, Qt::MatchExactly).value(0));
}

void TMainWindowPage::ShowMixedShape(int Shape)
{
  TKXPvLabel* Strip = Window->CurrentPrvLabel();
  const TKXPvGeometry Geometry(Strip->SheetInfo(), Strip->width(), Strip->height());
  const QRect Box = Geometry.MixedRect(Shape);
  // Clicks a quarter of the height above the centre: for a box 80 high centred at 100, at 80,
  // still inside the shape.
  QTest::mouseClick(Strip, Qt::LeftButton, {}, Box.center() - QPoint(0, Box.height() / 4));
  ASSERT_EQ(Page()->Page().CurrentLabel(), Shape);
}

TKXSheetInfo TMainWindowPage::AddressStock()
{
  TKXSheetInfo Stock;
  Stock.LabelName = "5160";
  Stock.LabelDescription = "Address labels";
  Stock.LabelGubun = "Label";
  Stock.SheetCode = "US-Letter";
  Stock.SheetWidth = 215.9L;
  Stock.SheetHeight = 279.4L;
  Stock.LabelRows = 3;
  Stock.LabelCols = 10;
  // Across, 215.9 - 2 * 4.7625 - 2 * 3.175 leaves 200.025, or 66.675 mm for each of three labels;
  // down, 279.4 - 2 * 12.7 leaves 254, or 25.4 mm for each of ten. So LabelRows counts across the
  // sheet and LabelCols down it.
  Stock.LeftMargin = Stock.RightMargin = 4.7625L;
  Stock.TopMargin = Stock.BottomMargin = 12.7L;
  Stock.DistRows = 3.175L;
  Stock.RoundWidth = Stock.RoundHeight = 1.5875L;
  return Stock;
}

TKXDesigner* TMainWindowPage::AddPage(const TKXSheetInfo& Stock)
{
  if (FirstPageGiven)
    Window->CreatePage();
  FirstPageGiven = true;
  TKXDesigner* Designer = Window->CurrentDesigner();
  TKXStockChoice Choice;
  Choice.SheetInfo = Stock;
  Choice.CompName = QStringLiteral("Avery");
  Choice.TypeName = QStringLiteral("Address Labels");
  Choice.CodeName = Stock.LabelName;
  // An empty answer means the stock was accepted. ASSERT cannot be used here, as it needs a
  // function that returns void.
  EXPECT_EQ(Designer->Page().StartOnStock(Choice), QString());
  Designer->Sheet().SetBrush({clWhite, bsSolid});
  Window->CurrentPrvLabel()->SyncFromDesigner();
  QCoreApplication::processEvents();
  // As confirming a stock on the stock page does.
  Window->SetFileMenuEnabled();
  Window->SetDataBtnEnabled();
  return Designer;
}

// An action of that name is preferred to a widget. A name that fits neither fails the test and
// counts as disabled.
bool TMainWindowPage::Enabled(const char* Command) const
{
  if (QAction* Action = Window->Action(Command))
    return Action->isEnabled();
  QWidget* Control = Window->findChild<QWidget*>(Command);
  EXPECT_NE(Control, nullptr) << Command;
  return Control != nullptr && Control->isEnabled();
}

void TMainWindowPage::Press(const char* Tool)
{
  if (QAction* Action = Window->Action(Tool)) {
    Action->trigger();
    return;
  }
  auto* Button = Window->findChild<QAbstractButton*>(Tool);
  ASSERT_NE(Button, nullptr) << Tool;
  QTest::mouseClick(Button, Qt::LeftButton);
}

void TMainWindowPage::LinkDataFile(const QString& File)
{
  // The handler stays in the window after this function returns, so it holds its own copy of the
  // file name.
  Window->ShowDataManager = [File](TfrmDataManager& Manager) {
    Manager.ChangePage(3, File);
    Manager.biLabelDesignClick();
  };
  Window->Action("lbtnDataManager")->trigger();
  ASSERT_TRUE(Window->MergeSet().Active());
}

void TMainWindowPage::LinkThroughDataWizard(const QString& File)
{
  WhenDialogShows([File](QDialog& Dialog) {
    auto& Wizard = dynamic_cast<TfrmWizardData&>(Dialog);
    // The answer has to be queued before the click that asks for a file.
    TestFileChooser().QueueChoice(File);
    QTest::mouseClick(Wizard.edFileNameButton, Qt::LeftButton);
    QTest::mouseClick(Wizard.btnNext, Qt::LeftButton);
    QTest::mouseClick(Wizard.Placing->btnAddAll, Qt::LeftButton);
    QTest::mouseClick(Wizard.btnOk, Qt::LeftButton);
  });
  Window->Action("lbtnDataWizard")->trigger();
  ASSERT_TRUE(Window->MergeSet().Active());
}

bool TMainWindowPage::PrintToPdf(const QString& File, const std::function<void(TfrmPrnPreview&)>& Options)
{
  bool Printed = false;
  WhenDialogShows([&](QDialog& Dialog) {
    auto* Print = qobject_cast<TfrmPrnPreview*>(&Dialog);
    // On failure this leaves only the handler; Printed stays false and tells the caller.
    ASSERT_NE(Print, nullptr);
    if (Options)
      Options(*Print);
    Print->cbPrinterName->setCurrentText(PdfFileEntry);
    Print->AskPdfFileName = [File] { return File; };
    QTest::mouseClick(Print->btnPrint, Qt::LeftButton);
    Printed = true;
    // A print window left open would keep its modal loop running, and the key press below would
    // not return.
    if (Print->isVisible())
      Print->reject();
  });
  // Qt delivers a window's shortcuts only while that window is active.
  QApplication::setActiveWindow(Window.get());
  QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier);
  return Printed;
}
