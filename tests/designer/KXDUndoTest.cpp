/*
 * Drives a designer page by key presses, mouse events and direct calls, and checks what undo
 * brings back. The fixture TUndoPage holds the designer and the step count last announced by its
 * change event, so a test can compare the list itself with what a listener hears. Tests create
 * objects, change them, undo, and then compare boxes, groups, selection or properties. The order
 * matters for property steps: they are recorded before the change they are to take back, while
 * creations, moves and deletions record their own.
 */
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDMemoBox.h"
#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDLabel.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"

#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// A shown page at 96 pixels per inch that keeps ten undo steps.
struct TUndoPage : testing::Test {
  TUndoPage()
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(500, 400);
    Designer.Page().Undo().SetMaxUndoLevel(10);
    Designer.Events().AfterUndoInfoChange = [this](TKXDesigner*, const TKXUndoSteps&, int Count) { Reported = Count; };
    Designer.show();
    // Key and mouse events go to real widgets, so the window is awaited here. EXPECT is used
    // because the ASSERT macros cannot return from a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Designer));
  }

  // Goes through Creation(), which records an undo step and leaves the new rectangle selected, so
  // key presses that follow act on it. AdoptObject, used further down, records no step.
  TKXGraphic* Place(TRect Rect) { return Designer.Creation().AddObject(TObjectType::otRect, Rect); }
  void Key(Qt::Key Pressed, Qt::KeyboardModifiers Keys = {}) { QTest::keyClick(&Designer, Pressed, Keys); }
  int Steps() const { return Designer.Page().Undo().UndoSteps().Count(); }

  TKXDesigner Designer;
  // Stays -1 until the change event has fired, so a 0 means that an emptied list was announced.
  int Reported = -1;
};

using TBox = std::array<long double, 4>;

// Comparing two of these is exact, with no tolerance, so an undo has to bring back the very same
// millimetres.
TBox BoxOf(const TKXGraphic* Object)
{
  return {Object->ObjectLeftMM(), Object->ObjectTopMM(), Object->ObjectWidthMM(), Object->ObjectHeightMM()};
}

TEST_F(TUndoPage, LevelZeroKeepsNothingAndLevelTwoKeepsTheLastTwoMoves)
{
  Designer.Page().Undo().SetMaxUndoLevel(0);
  TKXGraphic* Box = Place({50, 50, 90, 80});
  EXPECT_EQ(Steps(), 0);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Designer.ObjectCount(), 1);

  Designer.Page().Undo().SetMaxUndoLevel(2);
  const TBox Start = BoxOf(Box);
  Key(Qt::Key_Right);
  const TBox AfterFirst = BoxOf(Box);
  // With level 2 the third move pushes the first off the list. Of the three Ctrl+Z below, two take
  // back Down and the second Right, and the last finds the list empty, so the box ends where the
  // first Right left it.
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  EXPECT_EQ(Steps(), 2);
  EXPECT_EQ(Reported, 2);
  for (int i = 0; i < 3; ++i)
    Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(BoxOf(Box), AfterFirst);
  EXPECT_NE(BoxOf(Box), Start);
  EXPECT_EQ(Reported, 0);
}

TEST_F(TUndoPage, UndoingACreationRemovesTheObjectAndItsSelection)
{
  Place({50, 50, 90, 80});
  // Cleared so that the flag found set below comes from the undo, which itself counts as a change.
  Designer.SetModified(false);
  ASSERT_EQ(Steps(), 1);
  Designer.Page().Undo().Undo();
  EXPECT_EQ(Designer.ObjectCount(), 0);
  EXPECT_TRUE(Designer.SelectedObjects().empty());
  EXPECT_TRUE(Designer.Modified());
  EXPECT_EQ(Steps(), 0);
}

TEST_F(TUndoPage, DeletedGroupComesBackSelectedAndAnEarlierMoveActsOnIt)
{
  TKXGraphic* First = Place({50, 50, 90, 80});
  TKXGraphic* Second = Place({150, 50, 190, 80});
  const TBox FirstStart = BoxOf(First);
  const TBox SecondStart = BoxOf(Second);
  Designer.SelectAll();
  // Four steps end up on the list: two creations, this move and the deletion. BindGroup adds none,
  // so the four undos below empty it.
  Key(Qt::Key_Right, Qt::ControlModifier);
  Designer.BindGroup();
  Key(Qt::Key_Delete);
  ASSERT_EQ(Designer.ObjectCount(), 0);

  Designer.Page().Undo().Undo();
  ASSERT_EQ(Designer.ObjectCount(), 2);
  ASSERT_EQ(Designer.SelectedObjects().size(), 1u);
  TGroupInfo* Group = AsGroup(Designer.SelectedObjects().front());
  ASSERT_NE(Group, nullptr);
  EXPECT_EQ(Group->ObjectCount(), 2);

  Designer.Page().Undo().Undo();
  EXPECT_EQ(BoxOf(Designer.Objects()[0].get()), FirstStart);
  EXPECT_EQ(BoxOf(Designer.Objects()[1].get()), SecondStart);
  // The creations now name the restored objects too.
  Designer.Page().Undo().Undo();
  // Taking back the second creation leaves the group with one member, and such a group is
  // dissolved.
  EXPECT_EQ(Designer.ObjectCount(), 1);
  EXPECT_EQ(Designer.Groups().Count(), 0);
  Designer.Page().Undo().Undo();
  EXPECT_EQ(Designer.ObjectCount(), 0);
  EXPECT_EQ(Steps(), 0);
}

TEST_F(TUndoPage, UndoingACreationInsideAGroupLeavesTheGroupsSound)
{
  TKXGraphic* First = Place({50, 50, 90, 80});
  Place({150, 50, 190, 80});
  TKXGraphic* Third = Place({250, 50, 290, 80});
  // A nested group: (first, second) with third.
  Designer.UnselectAll();
  Designer.AddSelectedObject(First);
  Designer.AddSelectedObject(Designer.Objects()[1].get());
  Designer.BindGroup();
  // BindGroup leaves the new group selected, so adding the third object and binding again nests
  // the pair in an outer group.
  Designer.AddSelectedObject(Third);
  Designer.BindGroup();
  ASSERT_EQ(Designer.Groups().Count(), 2);

  Designer.Page().Undo().Undo(); // the third object
  EXPECT_EQ(Designer.ObjectCount(), 2);
  // Without the third object the outer group holds just the pair, so it dissolves and the pair
  // moves to the top level, where the parent ID is 0.
  ASSERT_EQ(Designer.Groups().Count(), 1);
  EXPECT_EQ(Designer.Groups().GetItem(0)->ParentGroupID(), 0);
  EXPECT_EQ(Designer.Groups().GetItem(0)->ObjectCount(), 2);
  Designer.Page().Undo().Undo(); // the second: the pair dissolves
  EXPECT_EQ(Designer.Groups().Count(), 0);
  EXPECT_EQ(First->GroupID(), 0);
  Designer.SelectAll();
  EXPECT_EQ(AsObject(Designer.SelectedObjects().front()), First);
  Designer.Page().Undo().Undo();
  EXPECT_EQ(Designer.ObjectCount(), 0);
}

TEST_F(TUndoPage, MovesByMouseAreKeptInMillimetresWhateverTheRulerShows)
{
  TKXGraphic* Box = Place({50, 50, 90, 80});
  Designer.SetRulerUnit(TRulerUnit::ruInch);
  const TBox Start = BoxOf(Box);
  // The press lands inside the box, and the pointer travels 60 pixels right and 30 down, about
  // 15.9 by 7.9 mm at 96 pixels per inch.
  QTest::mousePress(Designer.viewport(), Qt::LeftButton, {}, {60, 60});
  QTest::mouseEvent(QTest::MouseMove, Designer.viewport(), Qt::NoButton, {}, {61, 61});
  QTest::mouseEvent(QTest::MouseMove, Designer.viewport(), Qt::NoButton, {}, {120, 90});
  QTest::mouseRelease(Designer.viewport(), Qt::LeftButton, {}, {120, 90});
  ASSERT_NE(BoxOf(Box), Start);
  Designer.Page().Undo().Undo();
  EXPECT_EQ(BoxOf(Box), Start);
}

TEST_F(TUndoPage, PropertyStepsTakeBackWhatTheirTagKeeps)
{
  auto* Text = static_cast<TKXCustomLabel*>(Designer.AdoptObject(std::make_unique<TKXLabel>(Designer.Page())));
  TKXGraphic* Line = Designer.AdoptObject(std::make_unique<TKXLine>(Designer.Page()));
  TKXGraphic* Rect = Designer.AdoptObject(std::make_unique<TKXRect>(Designer.Page()));
  const std::vector<TKXGraphic*> All{Text, Line, Rect};
  // Entries is how many of the three objects the step should keep values for. The tags for text
  // properties give 1, as the line and the rectangle are passed over; tags 50 and 60 give 3.
  const struct {
    int Tag;
    size_t Entries;
    std::function<void()> Change;
    std::function<bool()> Restored;
  } Cases[] = {
      {10, 1, [&] { Text->SetFontSize(30); }, [&] { return Text->FontSize() != 30; }},
      {20, 1, [&] { Text->SetAlignment(taRightJustify); }, [&] { return Text->Alignment() == taLeftJustify; }},
      {30, 1, [&] { Text->SetLayout(tlBottom); }, [&] { return Text->Layout() == tlTop; }},
      {40, 1, [&] { Text->SetFontColor(clRed); }, [&] { return Text->FontColor() == clBlack; }},
      {50, 3,
       [&] {
         Text->SetTransparent(false);
         Text->SetColor(clYellow);
         Rect->SetBrush({clBlue, bsSolid});
       },
       [&] { return Text->Transparent() && Text->Color() == clWhite && Rect->Brush().Color != clBlue; }},
      {60, 3,
       [&] {
         Line->SetPen({clGreen});
         Rect->SetBrush({clBlue, bsSolid});
         Rect->SetPenWidthMM(1.5L);
       },
       [&] {
         // A new rectangle is transparent: its clear brush comes back with its colour.
         return Line->Pen().Color != clGreen && Rect->Brush().Color != clBlue && Rect->Brush().Style == bsClear &&
                Rect->PenWidthMM() != 1.5L;
       }},
      {70, 1,
       [&] {
         Text->SetCaption("Typed");
         Text->SetObjectBounds(Text->ObjectLeftMM(), Text->ObjectTopMM(), 60, 20);
       },
       [&] { return Text->Caption() != "Typed" && Text->ObjectWidthMM() != 60; }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Tag);
    // Recorded before Change runs, since the step keeps the values it finds at this moment.
    Designer.Page().Undo().AddUndoProperty(&All, Case.Tag);
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(Designer.Page().Undo().UndoSteps().Step(0).UndoInfoList.size(), Case.Entries);
    Case.Change();
    EXPECT_FALSE(Case.Restored());
    Designer.Page().Undo().Undo();
    EXPECT_TRUE(Case.Restored());
  }
}

// A click on an object, or on a grab handle, that moves nothing is no edit:
// no step to undo, and the page stays unchanged, even for an object that lies
// between the view's pixels, as one placed at whole millimetres does.
TEST_F(TUndoPage, AClickThatMovesNothingLeavesNoStep)
{
  TKXGraphic* Box = Place({50, 50, 90, 80});
  const QRectF Placed = Box->BoxMM();
  // Both edges shift alike, so the size stays. A pixel at 96 per inch is about 0.265 mm, so 0.37
  // and 0.21 mm are about 1.4 and 0.8 pixels, and a click that rounded the box to whole pixels
  // would show.
  Box->SetHandleBox({Placed.left() + 0.37L, Placed.top() + 0.21L, Placed.right() + 0.37L, Placed.bottom() + 0.21L},
                    nullptr);
  const TBox Start = BoxOf(Box);
  Designer.SetModified(false);
  const int Before = Steps();
  QTest::mouseClick(Designer.viewport(), Qt::LeftButton, {}, {60, 60});
  EXPECT_TRUE(Designer.IsObjectSelected(Box));
  QTest::mouseClick(Designer.viewport(), Qt::LeftButton, {}, {60, 60});
  EXPECT_EQ(Steps(), Before);
  EXPECT_FALSE(Designer.Modified());
  EXPECT_EQ(BoxOf(Box), Start);
  TGrabHandle& Corner = Designer.GrabHandlesOf(Box)->Handle(8);
  QTest::mouseClick(&Corner, Qt::LeftButton, {}, Corner.rect().center());
  EXPECT_EQ(Steps(), Before);
  EXPECT_FALSE(Designer.Modified());
  EXPECT_EQ(BoxOf(Box), Start);
}

// Typing in place is one step; undoing it brings back the text and its box.
TEST_F(TUndoPage, TextTypedInPlaceIsOneStep)
{
  auto* Text = static_cast<TKXCustomLabel*>(Designer.AdoptObject(std::make_unique<TKXLabel>(Designer.Page())));
  Text->SetObjectBounds(10, 10, 40, 8);
  Text->SetCaption("Before");
  const TBox Start = BoxOf(Text);
  const int Before = Steps();
  Text->ShowPropertyEditor(3);
  ASSERT_NE(Designer.MemoBox(), nullptr);
  QTest::keyClicks(Designer.MemoBox(), " and after it a much longer line of text");
  Designer.CloseInPlaceEditor();
  // Many key presses were sent, yet closing the editor leaves one step for the text and its box
  // together.
  ASSERT_EQ(Steps(), Before + 1);
  Designer.Page().Undo().Undo();
  EXPECT_EQ(Text->Caption(), "Before");
  EXPECT_EQ(BoxOf(Text), Start);
  // Opening and closing the editor without typing records nothing.
  Text->ShowPropertyEditor(3);
  Designer.CloseInPlaceEditor();
  EXPECT_EQ(Steps(), Before);
}

TEST_F(TUndoPage, AFontEntryWithoutAFontIsPassedOver)
{
  TKXLabel Text(Designer.Page());
  Text.SetFontSize(30);
  TUndoInfo Info;
  // The tag announces a font but the entry carries none, so the restore reports false and leaves
  // the size of 30 alone.
  Info.Tag = UndoTag::Font;
  EXPECT_FALSE(RestorePropertyInfo(Text, Info));
  EXPECT_EQ(Text.FontSize(), 30);
}

TEST_F(TUndoPage, ClearingThePageEmptiesTheList)
{
  Place({50, 50, 90, 80});
  Key(Qt::Key_Right);
  ASSERT_EQ(Steps(), 2);
  Designer.Clear();
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(Reported, 0);
}

} // namespace
