/*
 * Drives the real main window through its commands, keys, slider, menus and docks, and checks
 * zoom, current page, skin colours, panel layout and stored settings. The fixture's SetUp opens
 * the window; tests that need a label call AddPage, then trigger commands by name with Press and
 * read the outcome from the designer, the widgets and the commands' enabled state. Pages share one
 * surface, one strip and one zoom, so the tests also check that these agree. Tests that read
 * layout or pixels let events run first, so that pending resizes and repaints have taken effect.
 */
#include "MainWindowPage.h"

#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDPvLabel.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "platform/Registry.h"
#include "shell/uMainSkins.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Looks its widgets up by object name on each call instead of keeping pointers, because Restart
// destroys the window and builds another, which would leave a kept pointer dangling.
class View : public TMainWindowPage {
protected:
  QSlider* ZoomBar() const { return Window->findChild<QSlider*>("ZoomBar"); }
  QDockWidget* ToolPanel() const { return Window->findChild<QDockWidget*>("dpnInsert"); }
  QColor StatusText() const
  {
    return Window->findChild<QLabel*>("stbarLabelInfo")->palette().color(QPalette::WindowText);
  }
};

TEST_F(View, EnlargeAndReduceStepByThirtyBetweenFortyAndFourHundred)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  // Nine presses go from 100 through 130, 160 and so on to 370. A step is still left at 370, so
  // the command has to stay enabled.
  for (int Expected = 130; Expected <= 370; Expected += 30) {
    Press("lbtnViewZin");
    EXPECT_EQ(Designer->Zoom(), Expected);
    EXPECT_TRUE(Enabled("lbtnViewZin"));
  }
  // 370 + 30 lands exactly on 400, the ceiling, and there the command turns off. The slider and
  // the window's own record of the zoom have to follow the button.
  Press("lbtnViewZin");
  EXPECT_EQ(Designer->Zoom(), 400);
  EXPECT_FALSE(Enabled("lbtnViewZin"));
  EXPECT_EQ(ZoomBar()->value(), 400);
  EXPECT_EQ(Window->mnStateZoom, 400);
  EXPECT_TRUE(Designer->CentringSize().isEmpty());

  Press("lbtnViewZReal");
  EXPECT_EQ(Designer->Zoom(), 100);
  EXPECT_TRUE(Enabled("lbtnViewZin"));
  // 100 - 30 gives 70 and 70 - 30 gives 40, so the floor is also reached in full steps.
  Press("lbtnViewZOut");
  EXPECT_EQ(Designer->Zoom(), 70);
  Press("lbtnViewZOut");
  EXPECT_EQ(Designer->Zoom(), 40);
  EXPECT_FALSE(Enabled("lbtnViewZOut"));
  // Reduce comes back as soon as the zoom is above its floor.
  Press("lbtnViewZin");
  EXPECT_EQ(Designer->Zoom(), 70);
  EXPECT_TRUE(Enabled("lbtnViewZOut"));
}

// Objects are measured from the label's corner: a window made larger and
// smaller centres the label again and shows the objects with it, but writes
// nothing into any object of the page.
TEST_F(View, ResizingTheWindowChangesNoObject)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->resize(1000, 700);
  Window->show();
  // The reference positions below are only worth comparing once the window has been laid out on
  // the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  // Sizes with odd fractions seldom fall on whole pixels. If a resize wrote pixel positions back
  // as millimetres, 3.3 would return slightly changed.
  Designer->AdoptObject(std::make_unique<TKXRect>(Designer->Page()))->SetObjectBounds(3.3L, 2.7L, 20.1L, 10.9L);
  Designer->AdoptObject(std::make_unique<TKXEllipse>(Designer->Page()))->SetObjectBounds(40.2L, 12.6L, 15.5L, 9.1L);
  using TBox = std::array<long double, 4>;
  // Reads the millimetres afresh on each call. They are compared exactly, without a tolerance, so
  // even a rounding difference counts as a change.
  const auto Boxes = [&] {
    std::vector<TBox> Stored;
    for (const auto& Object : Designer->Page().Objects())
      Stored.push_back(
          {Object->ObjectLeftMM(), Object->ObjectTopMM(), Object->ObjectWidthMM(), Object->ObjectHeightMM()});
    return Stored;
  };
  const std::vector<TBox> Before = Boxes();
  const TRect Outline = Designer->Sheet().PaintBox().Bounds();
  const TRect Shown = Designer->Page().Objects().front()->BoundsRect();
  // Goes larger, then smaller, and ends at 1280 wide against 1000 at the start, so the centred
  // label ends at another left edge, as the check after the loop expects.
  for (const QSize Size : {QSize(1600, 1000), QSize(900, 650), QSize(1280, 900)}) {
    SCOPED_TRACE(Size.width());
    Window->resize(Size);
    QCoreApplication::processEvents();
    EXPECT_EQ(Boxes(), Before);
  }
  // The label moved on the surface, and the object moved with it.
  const TRect Moved = Designer->Sheet().PaintBox().Bounds();
  EXPECT_NE(Moved.Left, Outline.Left);
  const TRect Follows = Designer->Page().Objects().front()->BoundsRect();
  // Compares the object's distance from the label, not its place. If the label moved from 100 to
  // 240, an object shown at 130 would have to be within a pixel of 270.
  EXPECT_NEAR(Follows.Left - Moved.Left, Shown.Left - Outline.Left, 1);
  EXPECT_NEAR(Follows.Top - Moved.Top, Shown.Top - Outline.Top, 1);
}

TEST_F(View, TheSliderAndTheZoomKeysZoomTheCurrentPage)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  // setValue emits valueChanged as dragging the handle does, so the zoom follows the path it takes
  // for a user.
  ZoomBar()->setValue(400);
  EXPECT_EQ(Designer->Zoom(), 400);
  EXPECT_FALSE(Enabled("lbtnViewZin"));
  EXPECT_TRUE(Enabled("lbtnViewZOut"));
  ZoomBar()->setValue(40);
  EXPECT_EQ(Designer->Zoom(), 40);
  EXPECT_TRUE(Enabled("lbtnViewZin"));
  EXPECT_FALSE(Enabled("lbtnViewZOut"));
  // Each command was turned off by one of the two limits above; 250 lies between them, so both
  // have to come back.
  ZoomBar()->setValue(250);
  EXPECT_TRUE(Enabled("lbtnViewZin"));
  EXPECT_TRUE(Enabled("lbtnViewZOut"));

  // The key steps count from 100: one up gives 130, two down give 70. Starting from 250 the first
  // would give 280.
  Press("lbtnViewZReal");
  QTest::keyClick(Window.get(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Designer->Zoom(), 130);
  QTest::keyClick(Window.get(), Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(Window.get(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(Designer->Zoom(), 70);
}

TEST_F(View, ZoomWithoutAStockDoesNothing)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  // AddPage puts the page on a stock, so the test hides the sheet to reach the state without one.
  Designer->Sheet().SetVisible(false);
  Press("lbtnViewZin");
  EXPECT_EQ(Designer->Zoom(), 100);
}

// However many pages a design has, the window shows one surface and one
// strip; the tabs bring each page's model to them, and the document keeps
// the pages without widgets.
TEST_F(View, OneSurfaceAndOneStripShowEveryPage)
{
  // AddPage fills the page the window opened with, and each press of btnNewPage adds another: 1 +
  // 2 = 3.
  AddPage(AddressStock());
  Press("btnNewPage");
  Press("btnNewPage");
  ASSERT_EQ(Window->Document().Count(), 3);
  EXPECT_EQ(Window->findChildren<TKXDesigner*>().size(), 1);
  EXPECT_EQ(Window->findChildren<TKXPvLabel*>().size(), 1);
  for (const int Tab : {2, 0, 1}) {
    Window->PageTabs()->setCurrentIndex(Tab);
    // Comparing addresses shows that the surface holds the document's own model and not a copy of
    // it.
    EXPECT_EQ(&Page()->Page(), Window->Document().Page(Tab)) << Tab;
    EXPECT_EQ(Window->PreviewTabs()->currentIndex(), Tab);
    EXPECT_EQ(Window->CurrentPrvLabel()->Designer(), Page());
  }
}

TEST_F(View, TheChosenZoomIsCarriedToThePageThatBecomesCurrent)
{
  // Keeps the page models rather than the designers: both calls return the same surface, whose
  // Page() changes with the current tab.
  const TKXPageModel& First = AddPage(AddressStock())->Page();
  const TKXPageModel& Second = AddPage(AddressStock())->Page();
  Window->PageTabs()->setCurrentIndex(0);
  ASSERT_EQ(&Page()->Page(), &First);
  Press("lbtnViewZin");
  Press("lbtnViewZin");
  EXPECT_EQ(Page()->Zoom(), 160);
  // The second page was not zoomed itself, so its 160 can only be the 100 + 30 + 30 chosen on the
  // first.
  Window->PageTabs()->setCurrentIndex(1);
  ASSERT_EQ(&Page()->Page(), &Second);
  EXPECT_EQ(Page()->Zoom(), 160);
  EXPECT_EQ(ZoomBar()->value(), 160);
}

TEST_F(View, TheChosenSkinIsKeptAcrossAStartAndTheStatusTextStaysReadable)
{
  EXPECT_EQ(Window->SkinName, "office2013LightGray");
  EXPECT_EQ(StatusText(), QColor(Qt::black));

  auto* Gallery = qobject_cast<QAction*>(Window->Action("scSkins"));
  QAction* Dark = nullptr;
  // The entry is found by the text the user sees, which differs from the stored name: "Office 2016
  // Dark" is kept as "Office2016Dark".
  for (QAction* Skin : Gallery->menu()->actions()) {
    if (Skin->text() == "Office 2016 Dark")
      Dark = Skin;
  }
  ASSERT_NE(Dark, nullptr);
  Dark->trigger();
  EXPECT_EQ(Window->SkinName, "Office2016Dark");
  EXPECT_EQ(StatusText(), QColor(Qt::white));
  // Lightness runs from 0 to 255, so below 128 is the dark half, on which the white status text
  // can be read.
  EXPECT_LT(Window->palette().color(QPalette::Window).lightness(), 128);

  Restart();
  EXPECT_EQ(Window->SkinName, "Office2016Dark");
  EXPECT_EQ(StatusText(), QColor(Qt::white));

  // A stored name without a palette is kept and shown in the native look.
  Window->scSkinsSkinChanged("Lilian");
  Restart();
  EXPECT_EQ(Window->SkinName, "Lilian");
  EXPECT_EQ(StatusText(), QColor(Qt::black));
  // The palette is found whatever the case of the name: it is stored as Office2016Dark and asked
  // for here in capitals.
  EXPECT_EQ(MainSkins::Palette("OFFICE2016DARK").has_value(), true);
}

// Every entry of the skin menu, chosen from the menu, shows the window in
// colours of its own.
TEST_F(View, EachSkinChosenFromTheMenuChangesHowTheWindowLooks)
{
  Window->resize(1600, 1000);
  Window->show();
  QCoreApplication::processEvents();
  QList<QImage> Seen;
  const QList<QAction*> Skins = Window->Action("scSkins")->menu()->actions();
  // With a single skin the loop would have no earlier picture to compare and would pass without
  // testing anything.
  ASSERT_GE(Skins.size(), 2);
  for (QAction* Skin : Skins) {
    SCOPED_TRACE(Skin->text().toStdString());
    EXPECT_TRUE(Skin->isEnabled());
    Skin->trigger();
    QCoreApplication::processEvents();
    const QImage Shown = Window->grab().toImage();
    // Compares with each earlier picture, not just the last one, so two skins that look alike are
    // found wherever they stand in the menu.
    for (const QImage& Earlier : Seen)
      EXPECT_TRUE(Shown != Earlier);
    Seen.append(Shown);
  }
}

TEST_F(View, GreyedRibbonButtonsStayReadableInEverySkin)
{
  Window->resize(1600, 1000);
  QCoreApplication::processEvents();
  QToolButton* Cut = nullptr;
  for (QToolButton* Button : Window->findChildren<QToolButton*>()) {
    if (Button->defaultAction() == Window->Action("btnCut"))
      Cut = Button;
  }
  ASSERT_NE(Cut, nullptr);
  // Nothing is selected in a fresh window, so Cut is greyed from the start. An enabled button
  // would say nothing about greyed text.
  ASSERT_FALSE(Cut->isEnabled());
  // The pixel scan below looks for the caption to the right of the icon, which holds only for this
  // style.
  ASSERT_EQ(Cut->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  for (QAction* Skin : Window->Action("scSkins")->menu()->actions()) {
    SCOPED_TRACE(Skin->text().toStdString());
    Skin->trigger();
    QCoreApplication::processEvents();
    const QImage Shown = Cut->grab().toImage();
    Shown.save(QString(VM_TEST_OUTPUT_DIR "/shell_GreyedCut_%1.png").arg(Skin->text()).remove(' '));
    // The caption lies right of the icon; its strongest pixel against the
    // button's own background is what the eye reads.
    const QColor Background = Shown.pixelColor(Shown.width() - 1, 0);
    // Equal colours have a contrast ratio of 1, so a caption drawn in the background's own colour
    // would leave this at 1 and fail the check for 3.
    double Strongest = 1;
    // Starts four pixels past the icon's width, at column 20 for an icon 16 wide, so the icon's
    // own colours are not taken for text.
    for (int Y = 0; Y < Shown.height(); ++Y)
      for (int X = Cut->iconSize().width() + 4; X < Shown.width(); ++X)
        Strongest = std::max(Strongest, MainSkins::ContrastRatio(Shown.pixelColor(X, Y), Background));
    EXPECT_GE(Strongest, 3.0);
    // Greyed still reads as greyed: fainter than enabled text.
    const QPalette& Colours = Cut->palette();
    // Uses palette colours instead of pixels, because the button stays disabled here and its
    // enabled text is never drawn.
    EXPECT_LT(MainSkins::ContrastRatio(Colours.color(QPalette::Disabled, QPalette::ButtonText), Background),
              MainSkins::ContrastRatio(Colours.color(QPalette::Active, QPalette::ButtonText), Background));
  }
}

TEST_F(View, TheToolPanelLaysItsToolsAlongTheSideItIsDockedAt)
{
  auto* Tools = qobject_cast<QBoxLayout*>(Window->findChild<QWidget*>("pnInsert")->layout());
  // The sides go round the window, so from the second on each move has to change both the title
  // and the direction; what the previous side left behind cannot pass.
  const struct {
    Qt::DockWidgetArea Area;
    const char* Caption;
    QBoxLayout::Direction Direction;
  } Sides[] = {{Qt::TopDockWidgetArea, "Insert", QBoxLayout::LeftToRight},
               {Qt::RightDockWidgetArea, "", QBoxLayout::TopToBottom},
               {Qt::BottomDockWidgetArea, "Insert", QBoxLayout::LeftToRight},
               {Qt::LeftDockWidgetArea, "", QBoxLayout::TopToBottom}};
  for (const auto& Side : Sides) {
    SCOPED_TRACE(Side.Caption);
    Window->addDockWidget(Side.Area, ToolPanel());
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->dockWidgetArea(ToolPanel()), Side.Area);
    EXPECT_EQ(ToolPanel()->windowTitle(), Side.Caption);
    EXPECT_EQ(Tools->direction(), Side.Direction);
  }
}

// On a 1000-pixel screen the object tab scrolls down to its last button; the
// panel keeps the width it has in a window tall enough for the whole column,
// and no button is cut at its side.
TEST_F(View, TheObjectTabScrollsInAShortWindowAndKeepsItsWidth)
{
  AddPage(AddressStock());
  auto* Tabs = Window->findChild<QTabWidget*>("pgLabelObjEdit");
  Tabs->setCurrentWidget(Window->findChild<QWidget*>("tsObjEdit"));
  auto* Column = Window->findChild<QScrollArea*>("sbObjEdit");
  const QWidget* Panel = Window->findChild<QDockWidget*>("dpnLabelObjEdit");
  Window->resize(1600, 1200);
  // Waits for the scroll bar to go instead of running events once, since the layout may need
  // several rounds. The width taken next is then that of a panel without the bar.
  EXPECT_TRUE(QTest::qWaitFor([Column] { return !Column->verticalScrollBar()->isVisible(); }, 10000));
  QCoreApplication::processEvents();
  const int TallWidthPx = Panel->width();

  Window->resize(1600, 1000);
  EXPECT_TRUE(QTest::qWaitFor([Column] { return Column->verticalScrollBar()->isVisible(); }, 10000));
  QCoreApplication::processEvents();
  // A minimum height above 1000 would keep the window taller, and the short screen would not be
  // tested.
  EXPECT_EQ(Window->height(), 1000);
  EXPECT_EQ(Panel->width(), TallWidthPx);
  for (const auto* Button : Column->widget()->findChildren<QPushButton*>()) {
    const QRect Shown(Button->mapTo(Column->viewport(), QPoint(0, 0)), Button->size());
    EXPECT_GE(Shown.left(), 0) << Button->objectName().toStdString();
    // QRect::right() is left + width - 1, so in a viewport 200 wide the last visible column is
    // 199.
    EXPECT_LE(Shown.right(), Column->viewport()->width() - 1) << Button->objectName().toStdString();
  }
  auto* Last = Window->findChild<QPushButton*>("btnVFlip");
  Column->ensureWidgetVisible(Last);
  // Maps the point just under the button, so it may equal the viewport's height: a button 30 high
  // at 470 ends at 500 in a viewport of 500.
  EXPECT_LE(Last->mapTo(Column->viewport(), QPoint(0, Last->height())).y(), Column->viewport()->height());
}

TEST_F(View, ViewButtonsShowAndHidePanelsRulersAndClipping)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  {
    // Stores a known value for the setting with the similar name, so that the checks below can
    // tell the two apart: the button writes 0 to ClippingScreenEnabled and leaves ClippingEnabled
    // at 1.
    TRegistry Registry;
    Registry.OpenKey(DesignerSettingsKey, true);
    Registry.WriteBool("ClippingEnabled", true);
  }
  const struct {
    const char* Button;
    QWidget* Panel;
  } Panels[] = {{"lbtnViewInsert", ToolPanel()},
                {"lbtnViewLabelObjEdit", Window->findChild<QDockWidget*>("dpnLabelObjEdit")}};
  for (const auto& Case : Panels) {
    // Both panels start out shown, so the first press hides and the second shows again. Without
    // the second there would be nothing left to close.
    Press(Case.Button);
    EXPECT_FALSE(Case.Panel->isVisible()) << Case.Button;
    Press(Case.Button);
    EXPECT_TRUE(Case.Panel->isVisible()) << Case.Button;
    // Closing the panel itself releases its button.
    Case.Panel->close();
    EXPECT_FALSE(Window->Action(Case.Button)->isChecked()) << Case.Button;
  }

  Press("lbtnViewRuler");
  EXPECT_FALSE(Designer->ShowRuler());
  Press("lbtnViewRuler");
  EXPECT_TRUE(Designer->ShowRuler());

  // If clipping started off, the press would turn it on and the checks after it would be about the
  // wrong direction.
  ASSERT_TRUE(Window->Action("lbtnClipping")->isChecked());
  Press("lbtnClipping");
  EXPECT_FALSE(Designer->Clipping());
  EXPECT_TRUE(Window->isModified);
  EXPECT_EQ(StoredSetting("ClippingScreenEnabled"), "0");
  EXPECT_EQ(StoredSetting("ClippingEnabled"), "1");
  // A new object does not bring the clipping back.
  Press("btnRect");
  EXPECT_FALSE(Designer->Clipping());
}

TEST_F(View, TheKeyboardPanelShowsInsertOrOverwrite)
{
  auto* Keys = Window->findChild<QLabel*>("stbarKeyboardState");
  EXPECT_EQ(Keys->text(), "INS");
  // The key toggles the state, so a second press is needed to show that it also comes back.
  QTest::keyClick(Window.get(), Qt::Key_Insert);
  EXPECT_EQ(Keys->text(), "OVR");
  QTest::keyClick(Window.get(), Qt::Key_Insert);
  EXPECT_EQ(Keys->text(), "INS");
}

} // namespace
