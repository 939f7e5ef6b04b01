/*
 * Plays a new user's first session on a virtual X display and leaves two screenshots. The test
 * executable starts itself a second time: DrawnPageOnScreen brings the display up and runs the
 * UserOnDisplay tests in a child process, with VM_TEST_ON_DISPLAY set to tell the two runs apart.
 * In the child, AsNewUser prepares the window and hands it to each test's own actions. The parent
 * judges the child by its exit code, its printed summary and the picture files, which it deletes
 * beforehand.
 */
#include "ScreenFit.h"
#include "ShellTestFolders.h"
#include "support/VirtualDisplay.h"

#include "common/UDataManagement.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDLabel.h"
#include "document/KXDLine.h"
#include "shell/uMain.h"
#include "shell/uSelectSheet.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"
#include "support/ScopedState.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The child process writes these pictures and the parent reads them; both run the same executable
// and so agree on the paths.
const QString ScreenshotFile = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_DrawnPage.png");
const QString TextsScreenshotFile = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_TextsOnScreen.png");

QToolButton* RibbonButtonOf(const TfrmMain& Window, const char* Name)
{
  for (auto* Button : Window.findChildren<QToolButton*>()) {
    // Buttons on a ribbon tab that isn't in front are not visible and don't count. A null result
    // therefore also means that the tab is still behind, which ChooseAddressStockAndInsertTab uses
    // to wait for it.
    if (Button->defaultAction() == Window.Action(Name) && Button->isVisible())
      return Button;
  }
  return nullptr;
}

// Opens the ribbon's line and shape menu and clicks the entry with that caption.
void ChooseShape(TfrmMain& Window, const QString& Caption)
{
  QToolButton* Shapes = RibbonButtonOf(Window, "sibtnFigure");
  ASSERT_NE(Shapes, nullptr);
  // This has to be set up before showMenu, which doesn't return until the menu has closed.
  const TWhenShown ChooseFromMenu([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                                  [Caption](QWidget& Shown) {
                                    auto& Menu = static_cast<QMenu&>(Shown);
                                    for (QAction* Item : Menu.actions()) {
                                      if (Item->text() == Caption)
                                        QTest::mouseClick(&Menu, Qt::LeftButton, {},
                                                          Menu.actionGeometry(Item).center());
                                    }
                                    // Closes the menu even when no entry has the caption;
                                    // otherwise showMenu would wait forever. The test then notices
                                    // the missing shape by its object count.
                                    Menu.close();
                                  });
  Shapes->showMenu();
}

// Chooses the 30-up address stock on the backstage page and opens the Insert tab.
void ChooseAddressStockAndInsertTab(TfrmMain& Window)
{
  Window.findChild<QComboBox*>("cmbDBLComp")->setCurrentText("Avery");
  auto* Types = Window.findChild<QListWidget*>("dgTypeName");
  Types->setCurrentItem(Types->findItems("Address Labels", Qt::MatchExactly).value(0));
  auto* Codes = Window.findChild<QListWidget*>("dgLablName");
  Codes->setCurrentItem(Codes->findItems("5160", Qt::MatchExactly).value(0));
  // The choice and the page change may take effect later than the click, so each is waited for, up
  // to ten seconds, before the next step relies on it.
  ASSERT_TRUE(QTest::qWaitFor([&Window] { return Window.SelectSheet()->CurrentLablName() == "5160"; }, 10000));
  QTest::mouseClick(Window.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&Window] { return !Window.BackstageVisible(); }, 10000));

  auto* Ribbon = Window.findChild<QTabWidget*>("rbMain");
  QTabBar* Tabs = Ribbon->tabBar();
  for (int Index = 0; Index < Tabs->count(); ++Index) {
    // The tab is found by its caption, so its position in the ribbon may change.
    if (Tabs->tabText(Index) == "Insert")
      QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Index).center());
  }
  ASSERT_TRUE(QTest::qWaitFor([&Window] { return RibbonButtonOf(Window, "sibtnFigure") != nullptr; }, 10000));
}

// The whole screen once the X server shows the same picture twice in a row:
// what the window painted has reached it.
QImage SettledScreen()
{
  QImage Shown;
  const bool Settled = QTest::qWaitFor(
      [&Shown] {
        const QImage Now = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        // The first picture is compared with a null image, so a real screen takes at least two
        // grabs to settle. If grabbing fails, two null images match, and saving the result fails
        // in SaveScreenshot.
        const bool Same = Now == Shown;
        Shown = Now;
        return Same;
      },
      10000);
  // A screen that never settles fails the test, but the last picture is still returned, so there
  // is something to look at.
  EXPECT_TRUE(Settled) << "the screen kept changing";
  return Shown;
}

void SaveScreenshot(const QString& File)
{
  // Saving an image doesn't create missing folders.
  QDir().mkpath(QFileInfo(File).path());
  EXPECT_TRUE(SettledScreen().save(File));
}

// A new user's session on the virtual display: the designer started on a
// copy of the catalogue with the 30-up address stock chosen and the Insert
// tab open; Act does the rest. Leaves the design unmodified so closing asks nothing.
void AsNewUser(const std::function<void(TfrmMain&)>& Act)
{
  // The order of these locals matters, as they are destroyed in reverse: first the guard clears
  // the modified flag, then the window goes, then the current data module is put back, and the
  // catalogue's folder goes last.
  TShellTestFolders Folders;
  const QString Catalogue = Folders.Path("Quorvel.sqlite");
  ASSERT_TRUE(QFile::copy(CatalogueFilePath(), Catalogue));
  TfrmDM DataModule;
  DataModule.connQuorvel.Open(Catalogue);
  const TScopedCurrent<TfrmDM> Current(frmDM, &DataModule);
  TfrmMain Window({});
  // Closing asks nothing, however far the test came.
  const auto Unmodified = qScopeGuard([&Window] {
    Window.Document().SetModified(false);
    Window.Document().SetFileName({});
  });
  Window.showMaximized();
  QApplication::setActiveWindow(&Window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Window.BackstageVisible());
  ExpectFitsTheScreen(Window);
  ChooseAddressStockAndInsertTab(Window);
  // A failed ASSERT in the helper leaves only the helper, so without this check Act would run on a
  // window that isn't ready.
  if (testing::Test::HasFatalFailure())
    return;
  ExpectFitsTheScreen(Window);
  Act(Window);
  ExpectFitsTheScreen(Window);
}

} // namespace

// What a new user does: start, choose the 30-up address stock, draw a
// rectangle and an arrow from the ribbon, zoom to 160 %. Runs only inside the
// virtual display the test below starts it on.
TEST(UserOnDisplay, ChoosesTheAddressStockDrawsAndZooms)
{
  if (!qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
    GTEST_SKIP() << "runs on the virtual display of DrawnPageOnScreen";
  AsNewUser([](TfrmMain& Window) {
    // Choosing the entry is enough to put the shape on the page; no mouse is dragged. The objects
    // stand in the order they were chosen, the rectangle at 0 and the arrow at 1.
    ChooseShape(Window, "Rectangle");
    ChooseShape(Window, "Arrow");
    QTest::keyClick(&Window, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&Window, Qt::Key_Plus, Qt::ControlModifier);

    TKXDesigner* Page = Window.CurrentDesigner();
    ASSERT_EQ(Page->ObjectCount(), 2);
    EXPECT_EQ(Page->Objects()[0]->ObjectType(), TObjectType::otRect);
    // An arrow is a line with a solid head at its end, so both the type and the end style are
    // checked.
    auto* Arrow = dynamic_cast<TKXLine*>(Page->Objects()[1].get());
    ASSERT_NE(Arrow, nullptr);
    EXPECT_EQ(Arrow->EndArrowStyle(), asSolidArrow);
    EXPECT_EQ(Page->Zoom(), 160);
    SaveScreenshot(ScreenshotFile);
  });
}

// A new user types a label from the Horizontal string button and adds a
// serial number and a word art through their dialogs.
TEST(UserOnDisplay, TypesALabelAndAddsASerialNumberAndAWordArt)
{
  if (!qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
    GTEST_SKIP() << "runs on the virtual display of DrawnPageOnScreen";
  AsNewUser([](TfrmMain& Window) {
    QToolButton* Horizontal = RibbonButtonOf(Window, "lbtnLabel");
    ASSERT_NE(Horizontal, nullptr);
    QTest::mouseClick(Horizontal, Qt::LeftButton);
    TKXDesigner* Page = Window.CurrentDesigner();
    QWidget* Editor = Page->findChild<QWidget*>("TKXMemoBox");
    ASSERT_NE(Editor, nullptr);
    QTest::keyClicks(Editor, QStringLiteral("Hello Label"));

    // The dialog's answers are set up before the click that opens it, because the dialog has to be
    // filled in while that click is still being handled.
    WhenDialogShows([](QDialog& Dialog) {
      Dialog.findChild<QLineEdit*>("edTokenStr")->setText(QStringLiteral("No.{SERIALNO}"));
      // With a width of 3 the first number, 1, is padded to 001, which gives the caption No.001
      // expected below.
      Dialog.findChild<QSpinBox*>("txtW")->setValue(3);
      QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
    QToolButton* Serial = RibbonButtonOf(Window, "lbtnFxLabel");
    ASSERT_NE(Serial, nullptr);
    QTest::mouseClick(Serial, Qt::LeftButton);

    WhenDialogShows([](QDialog& Dialog) {
      Dialog.findChild<QLineEdit*>("edText")->setText(QStringLiteral("Vanta 워드아트"));
      QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
    QToolButton* WordArt = RibbonButtonOf(Window, "lbtnWordArt");
    ASSERT_NE(WordArt, nullptr);
    QTest::mouseClick(WordArt, Qt::LeftButton);

    ASSERT_EQ(Page->ObjectCount(), 3);
    auto* Label = dynamic_cast<TKXCustomLabel*>(Page->Objects()[0].get());
    auto* Number = dynamic_cast<TKXCustomLabel*>(Page->Objects()[1].get());
    auto* Art = dynamic_cast<TKXCustomLabel*>(Page->Objects()[2].get());
    ASSERT_TRUE(Label && Number && Art);
    // No key ended the typing, so this also checks that the text reached the label while the other
    // two objects were added.
    EXPECT_EQ(Label->Caption(), QStringLiteral("Hello Label"));
    EXPECT_TRUE(Label->Visible());
    EXPECT_EQ(Number->Caption(), QStringLiteral("No.001"));
    // All three objects pass the cast to TKXCustomLabel, so only the object type tells the word
    // art from a plain label.
    EXPECT_EQ(Art->ObjectType(), TObjectType::otWordArt);
    EXPECT_EQ(Art->Caption(), QStringLiteral("Vanta 워드아트"));
    SaveScreenshot(TextsScreenshotFile);
  });
}

TEST(DrawnPageOnScreen, ANewUsersFirstDrawingEndsInAScreenshot)
{
  if (qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
    GTEST_SKIP() << "already on the virtual display";
  TVirtualDisplay Display;
  REQUIRE_ORACLE(Display.Running(), "a virtual X server (Xvfb) to start the designer on");
  // Pictures left by an earlier run would otherwise pass for this one's.
  QFile::remove(ScreenshotFile);
  QFile::remove(TextsScreenshotFile);
  QProcessEnvironment Environment = Display.Environment();
  Environment.insert("VM_TEST_ON_DISPLAY", "1");
  QProcess User;
  User.setProcessEnvironment(Environment);
  // Both output channels are merged so that a failure message below holds everything the child
  // printed.
  User.setProcessChannelMode(QProcess::MergedChannels);
  User.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=UserOnDisplay.*"});
  ASSERT_TRUE(User.waitForFinished(60000));
  const QString Output = QString::fromLocal8Bit(User.readAll());
  EXPECT_EQ(User.exitCode(), 0) << Output.toStdString();
  // Skipped tests also end with exit code 0 but aren't counted as passed, so the summary has to
  // name both. The number must grow with each test added to UserOnDisplay.
  EXPECT_TRUE(Output.contains("[  PASSED  ] 2 tests")) << Output.toStdString();
  const QImage Shot(ScreenshotFile);
  ASSERT_FALSE(Shot.isNull());
  EXPECT_EQ(Shot.size(), QSize(1600, 1000));
  // A missing file loads as a null image of size 0 by 0, so this comparison also fails when the
  // second picture was never written.
  EXPECT_EQ(QImage(TextsScreenshotFile).size(), QSize(1600, 1000));
}
