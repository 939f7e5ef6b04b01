/*
 * Drives the object commands of the main window through its buttons, menu items and position
 * boxes, then checks the page's objects. The fixture lays two shapes on a fresh page; each test
 * selects what it needs, because the commands act on the selection. Results are compared with a
 * direct call to the page or with stated orders, locks and millimetres. Undo is checked by the
 * number of steps and by the state it restores, and in one test by the bytes of the saved design.
 */
#include "MainWindowPage.h"

#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "shell/uMainPositionBox.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// The object tab's buttons and boxes, used as a user uses them.
class ArrangeCommands : public TMainWindowPage {
protected:
  // The base class goes first because AddPage needs its window. The shapes lie apart, the first
  // ending at 21 mm and the second starting at 30, so a click at the centre of one cannot hit the
  // other.
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    Rect = Add(std::make_unique<TKXRect>(Page()->Page()), 1, 1);
    Ellipse = Add(std::make_unique<TKXEllipse>(Page()->Page()), 30, 12);
  }

  // The page takes ownership, so the returned pointer is valid only while the page keeps the
  // object. Bounds are in millimetres: left, top, then a fixed 20 x 8 size.
  TKXGraphic* Add(std::unique_ptr<TKXGraphic> Shape, long double LeftMM, long double TopMM)
  {
    TKXGraphic* Added = Page()->AdoptObject(std::move(Shape));
    Added->SetObjectBounds(LeftMM, TopMM, 20, 8);
    return Added;
  }

  void SelectBoth()
  {
    // AddSelectedObject extends the selection, so whatever was selected before has to be dropped
    // first.
    Page()->UnselectAll();
    Page()->AddSelectedObject(Rect);
    Page()->AddSelectedObject(Ellipse);
  }

  // A failed ASSERT here leaves only this helper; the calling test records the failure but runs
  // on.
  void Click(const char* Name)
  {
    auto* Button = Window->findChild<QPushButton*>(Name);
    ASSERT_NE(Button, nullptr) << Name;
    ASSERT_TRUE(Button->isEnabled()) << Name;
    Button->click();
  }

  TPositionBox* Box(const char* Name) const { return Window->findChild<TPositionBox*>(Name); }

  // Selecting all makes the keys replace the old number instead of adding to it, and Return
  // commits the entry. Name must be that of an existing position box.
  void Type(const char* Name, const QString& Text)
  {
    TPositionBox* Edited = Box(Name);
    Edited->selectAll();
    QTest::keyClicks(Edited, Text);
    QTest::keyClick(Edited, Qt::Key_Return);
  }

  TKXGraphic* Rect = nullptr;
  TKXGraphic* Ellipse = nullptr;
};

// Each align button and its item in the object menu give the page the
// alignment code of its tag: 95-98 across, 99-102 down.
TEST_F(ArrangeCommands, AlignButtonsAndMenuItemsGiveThePageTheirCodes)
{
  // Code is what the page's own SelectedObjectAlign is given: 11 to 14 for the Horz commands and
  // 21 to 24 for the Vert ones.
  const struct {
    const char* Button;
    const char* Item;
    int Code;
  } Cases[] = {{"btnObjHorzLeft", "N34", 11},   {"btnObjHorzCenter", "N35", 12}, {"btnObjHorzRight", "N36", 13},
               {"btnObjHorzEqual", "N37", 14},  {"btnObjVertTop", "N40", 21},    {"btnObjVertCenter", "N41", 22},
               {"btnObjVertBottom", "N42", 23}, {"btnObjVertEqual", "N43", 24}};
  // A third shape gives the two Equal commands one between the outer two. The three sizes differ,
  // so aligning by one edge, the other edge or the centre leads to different places.
  TKXGraphic* Third = Add(std::make_unique<TKXRect>(Page()->Page()), 70, 4);
  const std::vector<TKXGraphic*> Shapes{Rect, Ellipse, Third};
  using TPlaces = std::vector<std::pair<long double, long double>>;
  const auto PlaceAndSelect = [&] {
    Rect->SetObjectBounds(1, 1, 20, 8);
    Ellipse->SetObjectBounds(30, 12, 10, 5);
    Third->SetObjectBounds(70, 4, 6, 14);
    Page()->UnselectAll();
    for (TKXGraphic* Shape : Shapes)
      Page()->AddSelectedObject(Shape);
    // Clearing the flag after placing makes a later Modified() the work of the command alone.
    Page()->SetModified(false);
  };
  const auto Places = [&] {
    TPlaces Result;
    for (const TKXGraphic* Shape : Shapes)
      Result.emplace_back(Shape->ObjectLeftMM(), Shape->ObjectTopMM());
    return Result;
  };
  PlaceAndSelect();
  // The start is read back from the page rather than taken from the literals, so exact comparison
  // is not upset by how the page stores a position.
  const TPlaces Start = Places();
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Button);
    PlaceAndSelect();
    Page()->SelectedObjectAlign(Case.Code);
    const TPlaces Expected = Places();
    // If the alignment moved nothing, a button or menu item without effect would pass the checks
    // below.
    ASSERT_NE(Expected, Start);

    PlaceAndSelect();
    Click(Case.Button);
    EXPECT_EQ(Places(), Expected);
    EXPECT_TRUE(Page()->Modified());

    PlaceAndSelect();
    QAction* Item = Window->Action(Case.Item);
    ASSERT_NE(Item, nullptr);
    Item->trigger();
    EXPECT_EQ(Places(), Expected);
    Window->Action("btnUndo")->trigger();
    // The shapes were put back just before the trigger, so returning to Start means that one undo
    // reverses the whole alignment, for all three shapes together.
    EXPECT_EQ(Places(), Start) << "one step takes the alignment back";
  }
}

TEST_F(ArrangeCommands, GroupLockAndStackingActOnTheSelection)
{
  SelectBoth();
  Click("btnObjBind");
  ASSERT_EQ(Page()->SelectedObjects().size(), 1u);
  EXPECT_NE(AsGroup(Page()->SelectedObjects().front()), nullptr);
  Click("btnObjRelease");
  EXPECT_EQ(Page()->SelectedObjects().size(), 2u);

  Page()->UnselectAll();
  Page()->AddSelectedObject(Rect);
  Click("btnBringToFront");
  // The object list runs from the bottom of the stack to the top, so back() is the frontmost
  // object.
  EXPECT_EQ(Page()->Objects().back().get(), Rect);
  Click("btnSendToBack");
  EXPECT_EQ(Page()->Objects().front().get(), Rect);

  Click("btnObjLock");
  EXPECT_TRUE(Rect->Lock());
  Page()->UnselectAll();
  Page()->AddSelectedObject(Ellipse);
  // Selecting the unlocked ellipse must release the button, and selecting the rectangle must press
  // it again: its checked state follows the selection, not the last click.
  EXPECT_FALSE(Window->findChild<QPushButton*>("btnObjLock")->isChecked());
  Page()->UnselectAll();
  Page()->AddSelectedObject(Rect);
  EXPECT_TRUE(Window->findChild<QPushButton*>("btnObjLock")->isChecked());
  Click("btnObjLock");
  EXPECT_FALSE(Rect->Lock());
}

// Restacking and locking are edits of the page: each is one step the Undo
// command takes back, the command given again makes it again, and the saved
// design follows each state byte for byte.
TEST_F(ArrangeCommands, RestackingAndLockingAreEachOneUndoStepAndTheSavedDesignFollows)
{
  // Added last, this shape lies on top, which gives the starting order Rect, Ellipse, Third that
  // each case relies on.
  TKXGraphic* Third = Add(std::make_unique<TKXRect>(Page()->Page()), 50, 4);
  const auto Order = [this] {
    std::vector<const TKXGraphic*> Result;
    for (const auto& Object : Page()->Objects())
      Result.push_back(Object.get());
    return Result;
  };
  int Saves = 0;
  const auto SavedBytes = [&] {
    // Each save gets a new file name, so no bytes of an earlier save can be read by mistake. A
    // file that cannot be opened gives an empty array, and two of those would fail the check that
    // the bytes differ.
    const QString File = Folders.Path(QStringLiteral("Arranged%1.kvf").arg(++Saves));
    EXPECT_TRUE(Window->SaveToQuorvelFile(File));
    QFile Saved(File);
    return Saved.open(QIODevice::ReadOnly) ? Saved.readAll() : QByteArray();
  };
  QAction* Undo = Window->Action("btnUndo");
  const auto Select = [this](const std::vector<TKXGraphic*>& Objects) {
    Page()->UnselectAll();
    for (TKXGraphic* Object : Objects)
      Page()->AddSelectedObject(Object);
  };
  // The restacking cases select the objects against their page order to show that the page order
  // counts. Selecting Ellipse, then Rect and bringing them to the front gives Third, Rect,
  // Ellipse: Rect stays below Ellipse.
  const struct {
    const char* Command;
    std::vector<TKXGraphic*> Selected;
    std::vector<const TKXGraphic*> After;
    bool LockedAfter;
  } Cases[] = {
      {"btnBringToFront", {Ellipse, Rect}, {Third, Rect, Ellipse}, false},
      {"btnSendToBack", {Third, Ellipse}, {Ellipse, Third, Rect}, false},
      {"btnObjLock", {Ellipse, Third}, {Rect, Ellipse, Third}, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Command);
    Select(Case.Selected);
    const std::vector<const TKXGraphic*> Before = Order();
    ASSERT_EQ(Before, (std::vector<const TKXGraphic*>{Rect, Ellipse, Third}));
    const QByteArray BytesBefore = SavedBytes();
    const int Steps = Page()->Page().Undo().UndoSteps().Count();

    Click(Case.Command);
    EXPECT_EQ(Order(), Case.After);
    for (const TKXGraphic* Object : Order()) {
      const bool Selected = std::count(Case.Selected.begin(), Case.Selected.end(), Object) > 0;
      EXPECT_EQ(Object->Lock(), Selected && Case.LockedAfter);
    }
    // Two objects change, yet the count grows by one: the command is a single step however many
    // objects it touches.
    EXPECT_EQ(Page()->Page().Undo().UndoSteps().Count(), Steps + 1);
    const QByteArray BytesAfter = SavedBytes();
    EXPECT_NE(BytesAfter, BytesBefore);

    ASSERT_TRUE(Undo->isEnabled());
    Undo->trigger();
    EXPECT_EQ(Order(), Before);
    for (const TKXGraphic* Object : Order())
      EXPECT_FALSE(Object->Lock());
    // An undone step leaves the list, so the count is back where it was before the click.
    EXPECT_EQ(Page()->Page().Undo().UndoSteps().Count(), Steps);
    EXPECT_EQ(SavedBytes(), BytesBefore);

    // The selection is made afresh so that the repeated command acts on the same objects whatever
    // the undo left selected.
    Select(Case.Selected);
    Click(Case.Command);
    EXPECT_EQ(Order(), Case.After);
    EXPECT_EQ(SavedBytes(), BytesAfter);
    // Takes back the repeated command too, since the next case asserts the starting order and
    // expects unselected objects to be unlocked.
    Undo->trigger();
  }

  // The object menu's lock item is the same edit.
  Select({Third});
  auto* ObjectMenu = Window->findChild<QMenu*>("PMObject");
  QTest::mouseClick(Page()->viewport(), Qt::RightButton, {}, Third->BoundsRect().ToQRect().center());
  ASSERT_TRUE(ObjectMenu->isVisible());
  Window->Action("miObject4")->trigger();
  ObjectMenu->close();
  EXPECT_TRUE(Third->Lock());
  Undo->trigger();
  EXPECT_FALSE(Third->Lock());
}

TEST_F(ArrangeCommands, CentreAndSizeFollowTheLabel)
{
  Page()->UnselectAll();
  Page()->AddSelectedObject(Ellipse);
  Click("btnObjAdjustCenter");
  // A centred object has equal margins, so twice its left plus its width is the label's width: on
  // a label 100 wide, an object 20 wide sits at 40, and 2 * 40 + 20 = 100.
  EXPECT_NEAR(static_cast<double>(Ellipse->ObjectLeftMM() * 2 + Ellipse->ObjectWidthMM()),
              static_cast<double>(Page()->LabelWidth()), 0.01);
  EXPECT_NEAR(static_cast<double>(Ellipse->ObjectTopMM() * 2 + Ellipse->ObjectHeightMM()),
              static_cast<double>(Page()->LabelHeight()), 0.01);
  EXPECT_EQ(Box("seLeft")->cleanText(), CutPositionText(Ellipse->ObjectLeftMM()));
}

TEST_F(ArrangeCommands, PositionBoxesCountFromTheLabelCornerInTheRulerUnit)
{
  Page()->UnselectAll();
  Page()->AddSelectedObject(Rect);
  EXPECT_EQ(Box("seLeft")->cleanText(), "1");
  EXPECT_EQ(Box("seTop")->cleanText(), "1");
  EXPECT_EQ(Box("seWidth")->cleanText(), "20");

  Type("seLeft", "5.5");
  Type("seTop", "2");
  EXPECT_NEAR(static_cast<double>(Rect->ObjectLeftMM()), 5.5, 1e-9);
  EXPECT_NEAR(static_cast<double>(Rect->ObjectTopMM()), 2, 1e-9);
  Type("seWidth", "12");
  EXPECT_NEAR(static_cast<double>(Rect->ObjectWidthMM()), 12, 1e-9);

  Page()->SetRulerUnit(TRulerUnit::ruInch);
  Page()->UnselectAll();
  Page()->AddSelectedObject(Rect);
  Type("seLeft", "1");
  // The box now counts in inches while the object still reports millimetres, so an entry of 1
  // becomes 25.4.
  EXPECT_NEAR(static_cast<double>(Rect->ObjectLeftMM()), 25.4, 1e-9);
  EXPECT_EQ(Box("seLeft")->cleanText(), "1");
}

TEST_F(ArrangeCommands, ATypedPositionIsOneUndoStepAndAnUntouchedBoxMovesNothing)
{
  // The extra decimals do not fit in the box, which shows 1.23. Writing that text back would shift
  // the object by 0.00456 mm, far more than the tolerance below.
  Rect->SetObjectBounds(1.23456L, 1, 20, 8);
  Page()->UnselectAll();
  Page()->AddSelectedObject(Rect);
  // Counted after the direct placement, so only what the boxes do is measured.
  const int Before = Page()->Page().Undo().UndoSteps().Count();

  // The box keeps the focus to the end: the window closes with it focused.
  Box("seTop")->setFocus();
  // Return in the untouched top box must not send the rounded left value to the object either.
  QTest::keyClick(Box("seTop"), Qt::Key_Return);
  EXPECT_NEAR(static_cast<double>(Rect->ObjectLeftMM()), 1.23456, 1e-12) << "the box showed 1.23; the object stays put";
  EXPECT_EQ(Page()->Page().Undo().UndoSteps().Count(), Before);

  Type("seWidth", "12");
  Type("seLeft", "6");
  ASSERT_EQ(Page()->Page().Undo().UndoSteps().Count(), Before + 2);
  QAction* Undo = Window->Action("btnUndo");
  ASSERT_TRUE(Undo->isEnabled());
  Undo->trigger();
  // Undo runs backwards: the left typed last returns to its full 1.23456 while the width stays at
  // 12 until the second undo.
  EXPECT_NEAR(static_cast<double>(Rect->ObjectLeftMM()), 1.23456, 1e-12);
  EXPECT_NEAR(static_cast<double>(Rect->ObjectWidthMM()), 12, 1e-9);
  Undo->trigger();
  EXPECT_NEAR(static_cast<double>(Rect->ObjectWidthMM()), 20, 1e-9);
  EXPECT_EQ(Page()->Page().Undo().UndoSteps().Count(), Before);
}

} // namespace

namespace {

TEST_F(ArrangeCommands, ARightClickOnThePageOpensTheObjectOrThePageMenu)
{
  auto* ObjectMenu = Window->findChild<QMenu*>("PMObject");
  auto* PageMenu = Window->findChild<QMenu*>("PMDesigner");
  ASSERT_NE(ObjectMenu, nullptr);
  ASSERT_NE(PageMenu, nullptr);
  // Both shapes are selected before the click on one of them. The menu command then leaves a
  // single group, which shows that a right click on a selected object keeps the rest of the
  // selection.
  SelectBoth();
  const QRect On = Ellipse->BoundsRect().ToQRect();
  QTest::mouseClick(Page()->viewport(), Qt::RightButton, {}, On.center());
  ASSERT_TRUE(ObjectMenu->isVisible());
  EXPECT_TRUE(Window->Action("miObject1")->isEnabled());
  Window->Action("miObject1")->trigger();
  ObjectMenu->close();
  ASSERT_EQ(Page()->SelectedObjects().size(), 1u);
  EXPECT_NE(AsGroup(Page()->SelectedObjects().front()), nullptr);

  // This point near the viewport's corner is off both shapes, so the page's own menu must open.
  QTest::mouseClick(Page()->viewport(), Qt::RightButton, {}, QPoint(2, 2));
  EXPECT_TRUE(PageMenu->isVisible());
  PageMenu->close();
}

} // namespace
