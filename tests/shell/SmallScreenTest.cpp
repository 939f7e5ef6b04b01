#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXReportPage.h"
#include "datamerge/UDataManager.h"
#include "platform/NavBar.h"
#include "shell/uSelectSheet.h"
#include "support/ModalDialogs.h"
#include "support/SmallScreen.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

QRect GlobalRect(const QWidget& Widget)
{
  return {Widget.mapToGlobal(QPoint(0, 0)), Widget.size()};
}

// Why the user cannot press Button, or nothing: it must lie inside every
// panel that holds it, inside its window's frame and on the screen. A button
// inside a scrolled area is reached by scrolling, so there the area's visible
// part stands for it.
QString WhyOutOfReach(const QAbstractButton& Button)
{
  QRect Reach = GlobalRect(Button);
  for (const QWidget* Holder = Button.parentWidget(); Holder != nullptr && !Holder->isWindow();
       Holder = Holder->parentWidget()) {
    const auto* Area = qobject_cast<const QAbstractScrollArea*>(Holder->parentWidget());
    if (Area != nullptr && Area->viewport() == Holder)
      Reach = GlobalRect(*Holder);
    else if (!GlobalRect(*Holder).contains(Reach))
      return QStringLiteral("cut off by %1").arg(Holder->objectName());
  }
  const QWidget& Window = *Button.window();
  if (!Window.frameGeometry().contains(Reach))
    return QStringLiteral("outside the window");
  if (!Window.screen()->availableGeometry().contains(Reach))
    return QStringLiteral("off the screen");
  return {};
}

// The visible buttons of Window the mouse cannot reach, each with why.
QStringList ButtonsOutOfReach(const QWidget& Window)
{
  QStringList OutOfReach;
  for (const QAbstractButton* Button : Window.findChildren<QAbstractButton*>()) {
    // A button laid out to no size is none the user sees.
    if (!Button->isVisible() || Button->window() != &Window || Button->size().isEmpty())
      continue;
    const QString Why = WhyOutOfReach(*Button);
    if (!Why.isEmpty()) {
      const QRect At = GlobalRect(*Button);
      OutOfReach << QStringLiteral("%1 \"%2\" at %3,%4 %5x%6: %7")
                        .arg(Button->objectName(), Button->text())
                        .arg(At.x())
                        .arg(At.y())
                        .arg(At.width())
                        .arg(At.height())
                        .arg(Why);
    }
  }
  return OutOfReach;
}

// Why Widget is not shown whole without scrolling, or nothing.
QString WhyNotShownWhole(const QWidget& Widget)
{
  if (!Widget.isVisible())
    return QStringLiteral("hidden");
  const QRect Rect = GlobalRect(Widget);
  for (const QWidget* Holder = Widget.parentWidget(); Holder != nullptr; Holder = Holder->parentWidget())
    if (!GlobalRect(*Holder).contains(Rect))
      return QStringLiteral("cut off by %1").arg(Holder->objectName());
  return {};
}

// The visible buttons of Window that are not seen whole without scrolling or
// moving the window, each with why.
QStringList ButtonsNeedingScroll(const QWidget& Window)
{
  QStringList Hidden;
  for (const QAbstractButton* Button : Window.findChildren<QAbstractButton*>()) {
    if (!Button->isVisible() || Button->window() != &Window || Button->size().isEmpty())
      continue;
    QString Why = WhyNotShownWhole(*Button);
    if (Why.isEmpty() && !Window.screen()->availableGeometry().contains(GlobalRect(*Button)))
      Why = QStringLiteral("off the screen");
    if (!Why.isEmpty())
      Hidden << QStringLiteral("%1 \"%2\": %3").arg(Button->objectName(), Button->text(), Why);
  }
  return Hidden;
}

// A picture of the window for a person to look at.
void SavePicture(QWidget& Window, const QString& Name)
{
  Window.grab().save(QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_SmallScreen_%1.png").arg(Name));
}

void ExpectWithinReach(QWidget& Window, const QString& Name)
{
  SavePicture(Window, Name);
  const QRect Screen = Window.screen()->availableGeometry();
  EXPECT_LE(Window.frameGeometry().width(), Screen.width()) << Name.toStdString();
  EXPECT_LE(Window.frameGeometry().height(), Screen.height()) << Name.toStdString();
  const QStringList OutOfReach = ButtonsOutOfReach(Window);
  EXPECT_TRUE(OutOfReach.isEmpty()) << Name.toStdString() << ": " << OutOfReach.join("; ").toStdString();
}

// The main window as a user on a small screen has it: maximised, with a
// document on the address stock.
class OnSmallScreen : public TMainWindowPage {
protected:
  void SetUp() override
  {
    if (!OnTheSmallScreen())
      GTEST_SKIP() << "runs on the 1280 x 800 screen SmallScreen.EveryWindowsButtonsCanBePressed gives it";
    TMainWindowPage::SetUp();
    if (HasFatalFailure())
      return;
    Window->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    AddPage(AddressStock());
  }

  // Opens the modal window Open shows and checks it.
  void ExpectDialogWithinReach(const QString& Name, const std::function<void()>& Open)
  {
    bool Shown = false;
    WhenDialogShows([&](QDialog& Dialog) {
      Shown = true;
      QCoreApplication::processEvents();
      ExpectWithinReach(Dialog, Name);
      Dialog.reject();
    });
    QApplication::setActiveWindow(Window.get());
    Open();
    EXPECT_TRUE(Shown) << Name.toStdString();
    ForgetPendingDialogActions();
  }

  void ExpectMainWindowWithinReach(const QString& Name)
  {
    QCoreApplication::processEvents();
    ExpectWithinReach(*Window, Name);
    const QRect Bar = GlobalRect(*Window->statusBar());
    EXPECT_TRUE(Window->screen()->availableGeometry().contains(Bar)) << Name.toStdString() << ": the status bar";
  }

  void ShowBackstageTab(const char* Sheet)
  {
    if (!Window->BackstageVisible())
      QTest::mouseClick(Window->findChild<QToolButton*>("rbApplicationButton"), Qt::LeftButton);
    auto* Backstage = Window->findChild<QTabWidget*>("rbBackView");
    QTabBar* Tabs = Backstage->tabBar();
    const int Index = Backstage->indexOf(Window->findChild<QWidget*>(Sheet));
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Index).center());
    ASSERT_EQ(Backstage->currentIndex(), Index);
    ASSERT_TRUE(Window->BackstageVisible());
  }
};

TEST_F(OnSmallScreen, TheMainWindowAndItsBackstagePages)
{
  ExpectMainWindowWithinReach("MainWindow");
  for (const char* Sheet : {"bvsSelectSheet", "bvsEnvironment"}) {
    ShowBackstageTab(Sheet);
    ExpectMainWindowWithinReach(QString::fromLatin1(Sheet));
  }
  Window->HideBackstage();
}

TEST_F(OnSmallScreen, TheMainWindowWithLinkedData)
{
  const QString File = Folders.Path("Clients.sqlite");
  WriteClientsFile(File, {"Name", "Town"}, {{"Kim", "Seoul"}, {"Lee", "Busan"}});
  LinkDataFile(File);
  ExpectMainWindowWithinReach("MainWindowWithData");
  ExpectDialogWithinReach("PrintWindowWithData", [this] { Press("lbtnPrint"); });
}

// The stock page of New keeps its search box and its Confirm button in
// sight with the records docked below the page.
TEST_F(OnSmallScreen, TheStockPageWithTheRecordsDocked)
{
  const QString File = Folders.Path("Clients.sqlite");
  WriteClientsFile(File, {"Name", "Town"}, {{"Kim", "Seoul"}, {"Lee", "Busan"}});
  LinkDataFile(File);
  ASSERT_TRUE(Window->findChild<QDockWidget*>("dpnData")->isVisible());
  QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(Window->BackstageVisible());
  ExpectMainWindowWithinReach("StockPageWithRecords");
  for (const char* Control : {"txtCode", "btnCodeSearch", "btnOK", "btnCancel"}) {
    const auto* Widget = Window->SelectSheet()->findChild<QWidget*>(Control);
    ASSERT_NE(Widget, nullptr) << Control;
    EXPECT_EQ(WhyNotShownWhole(*Widget), QString()) << Control;
  }
  Window->HideBackstage();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Window->findChild<QDockWidget*>("dpnData")->isVisible()) << "the records come back with the page";
}

// The data manager in each state a user meets it: at first, with a file
// open, back on easy data and data creation after that, on the list report,
// the postal codes and the recent files, and with the data closed again.
// Every button is seen whole without scrolling the pages.
TEST_F(OnSmallScreen, TheDataManagerInEveryState)
{
  // The status bar names the file; a long path must not widen the window.
  const QString Folder = Folders.Path("Customers of the harbour office kept since the first of January with every "
                                      "address and telephone number/Sorted by town and by the name of each company, "
                                      "checked again by the sales office every spring");
  ASSERT_TRUE(QDir().mkpath(Folder));
  const QString File = Folder + QStringLiteral("/Clients.sqlite");
  WriteClientsFile(File, {"CustomerName", "Company", "Department", "Address", "Town", "Phone", "Mobile", "Email"},
                   {{"Kim Minsoo", "Quorvel Labels GmbH", "Sales and Marketing", "12 Harbour Road, Flat 2", "Seoul",
                     "02-123-4567", "010-1234-5678", "kim.minsoo@quorvel.example"},
                    {"Lee Jiyoung", "Harbour Freight", "Accounts", "2 Lake Road", "Busan", "051-222-3333", "",
                     "lee@harbour.example"}});
  bool Shown = false;
  bool PostalShown = false;
  WhenDialogShows([&](QDialog& Dialog) {
    Shown = true;
    auto& Manager = dynamic_cast<TfrmDataManager&>(Dialog);
    const auto Check = [&Manager](const QString& Name) {
      QCoreApplication::processEvents();
      ExpectWithinReach(Manager, Name);
      const QStringList Hidden = ButtonsNeedingScroll(Manager);
      EXPECT_TRUE(Hidden.isEmpty()) << Name.toStdString() << ": " << Hidden.join("; ").toStdString();
    };
    Check("DataManager");
    Manager.ChangePage(3, File);
    ASSERT_EQ(Manager.pgControl->currentWidget(), Manager.tbData1_3);
    Check("DataManagerWithData");
    Manager.biEasyDataCreate->trigger();
    Check("DataManagerEasyDataAfterData");
    EXPECT_EQ(WhyNotShownWhole(*Manager.btnEasyCreateSave).toStdString(), "") << "Save Data";
    Manager.biDataCreate->trigger();
    Check("DataManagerCreateAfterData");
    Manager.ChangePage(3, File);
    Check("DataManagerOpenedAgain");
    Manager.ChangePage(6);
    ASSERT_EQ(Manager.pgControl->currentIndex(), Manager.pgControl->indexOf(Manager.tbData1_5));
    Check("DataManagerReport");
    WhenDialogShows([&](QDialog& Postal) {
      PostalShown = true;
      QCoreApplication::processEvents();
      ExpectWithinReach(Postal, "DataManagerPostalCodes");
      Postal.reject();
    });
    Manager.ChangePage(7);
    Manager.biRecentFileOpen->trigger();
    Check("DataManagerRecentFiles");
    Manager.biDataClose->trigger();
    Check("DataManagerClosedData");
    EXPECT_EQ(WhyNotShownWhole(*Manager.btnEasyCreateSave).toStdString(), "") << "Save Data";
    Dialog.reject();
  });
  QApplication::setActiveWindow(Window.get());
  Press("lbtnDataManager");
  EXPECT_TRUE(Shown);
  EXPECT_TRUE(PostalShown);
  ForgetPendingDialogActions();
}

TEST_F(OnSmallScreen, TheWindowsOfTheRibbonsCommands)
{
  const struct {
    const char* Name;
    const char* Command;
  } Windows[] = {
      {"PrintWindow", "lbtnPrint"},       {"BarcodeDialog", "lbtnBarCode"}, {"TwoDBarcodeDialog", "lbtn2DBarcode"},
      {"DataManager", "lbtnDataManager"}, {"DataWizard", "lbtnDataWizard"}, {"SerialNumberDialog", "lbtnFxLabel"},
      {"WordArtDialog", "lbtnWordArt"},   {"TableDialog", "lbtnTable"},     {"AboutBox", "lbtnVantaMarkInfo"},
  };
  for (const auto& Entry : Windows)
    ExpectDialogWithinReach(QString::fromLatin1(Entry.Name), [this, &Entry] { Press(Entry.Command); });
}

} // namespace

// Starts this program again on a 1280 x 800 screen of its own, where the
// cases above open each window and look for buttons out of reach.
TEST(SmallScreen, EveryWindowsButtonsCanBePressed)
{
  if (OnTheSmallScreen())
    GTEST_SKIP() << "already on the small screen";
  const TSmallScreenRun Run = RunOnTheSmallScreen(QStringLiteral("OnSmallScreen.*"), 240000);
  ASSERT_TRUE(Run.Finished);
  EXPECT_EQ(Run.ExitCode, 0) << Run.Output.toStdString();
  EXPECT_TRUE(Run.Output.contains(QStringLiteral("[  PASSED  ] 5 tests"))) << Run.Output.toStdString();
}
