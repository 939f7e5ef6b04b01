/*
 * Checks that edits to a page become the right number of undo steps and that undoing them gives
 * back the page as it was, without a widget. The tests start from two rectangles and change them
 * through the page's edit calls, or record a step first and then move the objects themselves. The
 * tables of cases take a snapshot of boxes and group sizes, run one edit, count the steps, undo
 * that many and compare with the snapshot. A small view supplies a selection and notes what the
 * undo reports to it.
 */
#include "designer/page/KXDPageUndo.h"
#include "designer/page/KXDPageEdits.h"
#include "designer/page/KXDPageModel.h"
#include "document/KXDRectangle.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TBox = std::array<long double, 4>;

// What an undo must give back: each object's box in stacking order, and
// the size of each group (group ids are handed out anew on a restore).
struct TPageState {
  std::vector<TBox> Boxes;
  std::vector<int> GroupSizes;
  bool operator==(const TPageState&) const = default;
};

// The boxes are later compared with ==, so a restore has to bring back the very same long double
// values, not merely close ones.
TPageState StateOf(const TKXPageModel& Page)
{
  TPageState State;
  for (const auto& Object : Page.Objects())
    State.Boxes.push_back(
        {Object->ObjectLeftMM(), Object->ObjectTopMM(), Object->ObjectWidthMM(), Object->ObjectHeightMM()});
  for (int i = 0; i < Page.Groups().Count(); ++i)
    State.GroupSizes.push_back(Page.Groups().GetItem(i)->ObjectCount());
  return State;
}

// A view that has a selection and watches what the undo shows.
struct TSelectionView : TKXUndoView {
  std::vector<TObjectOrGroup> UndoSelection() const override { return Selection; }
  void SelectRestored(const std::vector<TKXGraphic*>& Objects) override { Restored = Objects.size(); }
  void UndoInfoChanged(const TKXUndoSteps& Steps) override { Reported = Steps.Count(); }

  std::vector<TObjectOrGroup> Selection;
  // Each call sets this anew, so it holds the size of the last selection shown. It stays 0 when no
  // restored objects are reported.
  size_t Restored = 0;
  // Starts at -1 so that a view that was told nothing differs from one that was told of 0 steps.
  int Reported = -1;
};

// A page without a widget holding two rectangles side by side.
struct TWidgetFreePage {
  TWidgetFreePage()
  {
    // Well above the five steps that the longest test counts, so the limit plays no part in the
    // numbers.
    Page.Undo().SetMaxUndoLevel(10);
    First = Add({10, 10, 30, 20});
    Second = Add({50, 10, 30, 20});
  }

  TKXGraphic* Add(const TBox& Box)
  {
    // The page owns the object, so the pointer handed back is good only while the object stays
    // there. Adopting records no step, which lets the tests count from 0.
    TKXGraphic* Made = Page.AdoptObject(std::make_unique<TKXRect>(Page));
    Made->SetObjectBounds(Box[0], Box[1], Box[2], Box[3]);
    return Made;
  }

  TGroupInfo* GroupBoth() { return Page.Edits().GroupObjects({First, Second}); }

  TKXPageModel Page;
  TKXGraphic* First = nullptr;
  TKXGraphic* Second = nullptr;
};

struct TEditCase {
  const char* Name;
  // The two rectangles are grouped before the edit.
  bool Grouped;
  std::function<void(TWidgetFreePage&, TSelectionView&)> Edit;
  int Steps;
  // How many objects the undo puts back and selects.
  size_t Restored;
};

TEST(PageUndoWithoutWidget, EachEditIsTakenBackToThePageBeforeIt)
{
  const std::vector<TEditCase> Cases = {
      {"move by a typed box", false,
       [](TWidgetFreePage& P, TSelectionView&) { P.Page.Edits().SetObjectBox(*P.First, 25, 40, 30, 20); }, 1, 0},
      {"resize by a gesture", false,
       [](TWidgetFreePage& P, TSelectionView&) {
         const std::vector<TKXGraphic*> Sized{P.Second};
         // The step must be made before the resize because it holds the old box. It is handed over
         // afterwards, ownership included, when there is a new box to set against the old one.
         std::unique_ptr<TUndoList> Before = P.Page.Undo().PositionStep(&Sized);
         P.Second->SetObjectBounds(50, 10, 45, 35);
         P.Page.Undo().AddPositionStepIfMoved(std::move(Before));
       },
       1, 0},
      {"a selected group moved", true,
       [](TWidgetFreePage& P, TSelectionView& View) {
         // AddUndoPosition is given no objects and has to ask the view, so the selection comes
         // first, then the step, then the move. The one group entry stands for both rectangles.
         View.Selection = {P.Page.Groups().GetItem(0)};
         P.Page.Undo().AddUndoPosition();
         for (TKXGraphic* Object : {P.First, P.Second})
           Object->SetObjectBounds(Object->ObjectLeftMM() + 5, Object->ObjectTopMM() + 7, 30, 20);
       },
       1, 0},
      {"a group deleted", true,
       [](TWidgetFreePage& P, TSelectionView&) { P.Page.Edits().DeleteEntries({P.Page.Groups().GetItem(0)}); }, 1, 2},
      {"both objects deleted after a move", false,
       [](TWidgetFreePage& P, TSelectionView&) {
         // The deletion is undone first and selects two objects. Undoing the move after it must
         // leave that count at 2.
         P.Page.Edits().SetObjectBox(*P.First, 0, 0, 5, 5);
         P.Page.Edits().DeleteEntries({P.First, P.Second});
       },
       2, 2},
      {"a held arrow key", false,
       [](TWidgetFreePage& P, TSelectionView&) {
         const std::vector<TKXGraphic*> Nudged{P.First};
         // The first press opens a step and the three repeats join it. Four moves of 1 mm take the
         // left edge from 10 to 14, and one undo brings it back to 10.
         for (const bool Repeated : {false, true, true, true}) {
           P.Page.Undo().AddUndoNudge(Nudged, Repeated);
           P.First->SetObjectBounds(P.First->ObjectLeftMM() + 1, 10, 30, 20);
         }
       },
       1, 0},
  };
  for (const TEditCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TWidgetFreePage P;
    TSelectionView View;
    P.Page.Undo().SetView(&View);
    if (Case.Grouped)
      P.GroupBoth();
    // Taken after the grouping, so a deleted group has to return as a group of two and not as two
    // loose objects.
    const TPageState Before = StateOf(P.Page);
    Case.Edit(P, View);
    ASSERT_EQ(P.Page.Undo().UndoSteps().Count(), Case.Steps);
    EXPECT_EQ(View.Reported, Case.Steps);
    // Without a visible change the comparison after the undo would prove nothing.
    ASSERT_NE(StateOf(P.Page), Before);
    // Cleared after the edit so that the check below shows that the undo itself marks the page as
    // modified.
    P.Page.SetModified(false);

    for (int i = 0; i < Case.Steps; ++i)
      P.Page.Undo().Undo();
    EXPECT_EQ(StateOf(P.Page), Before);
    EXPECT_EQ(View.Restored, Case.Restored);
    EXPECT_EQ(P.Page.Undo().UndoSteps().Count(), 0);
    EXPECT_EQ(View.Reported, 0);
    EXPECT_TRUE(P.Page.Modified());
    // The view is declared after the page and is therefore destroyed first, so the page has to let
    // go of the pointer here.
    P.Page.Undo().SetView(nullptr);
  }
}

// The page's own moves and sizes in millimetres: exact without a view's
// pixels, one step each when something changed, and taken back whole.
TEST(PageUndoWithoutWidget, MovesAndSizesInMillimetresAreOneStepEachAndUndoBack)
{
  const struct {
    const char* Name;
    std::function<void(TWidgetFreePage&)> Edit;
    // The boxes expected after the edit, as left, top, width and height. Fractions such as 2.5 and
    // 8.75 are exact in binary, so == is enough to compare them.
    TBox First;
    TBox Second;
    int Steps;
  } Cases[] = {
      {"both moved",
       [](TWidgetFreePage& P) {
         P.Page.Edits().MoveObjects({P.First, P.Second}, 2.5L, -1.25L);
       },
       {12.5L, 8.75L, 30, 20},
       {52.5L, 8.75L, 30, 20},
       1},
      {"a locked object stays",
       [](TWidgetFreePage& P) {
         // The lock holds the second rectangle at 50, 10 while the first goes from 10, 10 to 6,
         // 13. One moved object is enough for a step.
         P.Second->SetLock(true);
         P.Page.Edits().MoveObjects({P.First, P.Second}, -4, 3);
       },
       {6, 13, 30, 20},
       {50, 10, 30, 20},
       1},
      {"a move by nothing is no step",
       [](TWidgetFreePage& P) { P.Page.Edits().MoveObjects({P.First}, 0, 0); },
       {10, 10, 30, 20},
       {50, 10, 30, 20},
       0},
      {"sized by a corner",
       [](TWidgetFreePage& P) {
         // ResizeObjects takes edges and not a size: left 5, top 6, right 45 and bottom 36 make a
         // box of 40 x 30.
         P.Page.Edits().ResizeObjects({{P.First, {5, 6, 45, 36}}});
       },
       {5, 6, 40, 30},
       {50, 10, 30, 20},
       1},
      {"sized past its other corner",
       [](TWidgetFreePage& P) {
         // The left edge 45 lies beyond the right edge 15, and the top 35 below the bottom 12.
         // Each pair is swapped, so the box starts at 15, 12 and measures 30 x 23.
         P.Page.Edits().ResizeObjects({{P.First, {45, 35, 15, 12}}});
       },
       {15, 12, 30, 23},
       {50, 10, 30, 20},
       1},
      {"both sized in one step",
       [](TWidgetFreePage& P) {
         P.Page.Edits().ResizeObjects({{P.First, {10, 10, 45, 30}}, {P.Second, {50, 10, 82.5L, 30}}});
       },
       {10, 10, 35, 20},
       {50, 10, 32.5L, 20},
       1},
      {"a held arrow key",
       [](TWidgetFreePage& P) {
         for (const bool Repeated : {false, true, true})
           P.Page.Edits().NudgeObjects({P.First}, 1, 0, Repeated);
       },
       {13, 10, 30, 20},
       {50, 10, 30, 20},
       1},
      {"two presses",
       [](TWidgetFreePage& P) {
         // Neither press is a repeat, so each makes its own step although object and direction are
         // the same.
         P.Page.Edits().NudgeObjects({P.First, P.Second}, 0, 0.5L, false);
         P.Page.Edits().NudgeObjects({P.First, P.Second}, 0, 0.5L, false);
       },
       {10, 11, 30, 20},
       {50, 11, 30, 20},
       2},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TWidgetFreePage P;
    // Cleared after the page is built, so that the mark checked below can come only from the edit.
    // A move by nothing must leave it off.
    P.Page.SetModified(false);
    const TPageState Before = StateOf(P.Page);
    Case.Edit(P);
    EXPECT_EQ(StateOf(P.Page).Boxes, (std::vector<TBox>{Case.First, Case.Second}));
    ASSERT_EQ(P.Page.Undo().UndoSteps().Count(), Case.Steps);
    EXPECT_EQ(P.Page.Modified(), Case.Steps > 0);
    for (int i = 0; i < Case.Steps; ++i)
      P.Page.Undo().Undo();
    EXPECT_EQ(StateOf(P.Page), Before);
  }
}

// Given a view's pixels, a drag and a keyboard size go in its whole pixels.
TEST(PageUndoWithoutWidget, OnAViewsPixelsMovesAndSizesGoInWholePixels)
{
  TWidgetFreePage P;
  const TPageState Before = StateOf(P.Page);
  // A view of one pixel a millimetre.
  const TKXPixelGrid Grid{254, 10, 0, 0};
  // On this grid 2.4 and 0.6 mm become 2 and 1 pixels, which takes the first box from 10, 10 to
  // 12, 11.
  P.Page.Edits().MoveObjects({P.First}, 2.4L, 0.6L, &Grid);
  // Here 2 and -1.4 mm become 2 and -1 pixels, so 30 x 20 grows to 32 x 19.
  P.Page.Edits().SizeObjectsBy({P.Second}, 2, -1.4L, false, &Grid);
  // Going through pixels may leave a tiny rounding difference, so these boxes are compared within
  // a tolerance, in the double that EXPECT_NEAR takes.
  const auto ExpectBox = [](const TKXGraphic& Object, const TBox& Box) {
    const TBox Actual{Object.ObjectLeftMM(), Object.ObjectTopMM(), Object.ObjectWidthMM(), Object.ObjectHeightMM()};
    for (size_t i = 0; i < Box.size(); ++i)
      EXPECT_NEAR(static_cast<double>(Actual[i]), static_cast<double>(Box[i]), 1e-12) << i;
  };
  ExpectBox(*P.First, {12, 11, 30, 20});
  ExpectBox(*P.Second, {50, 10, 32, 19});
  ASSERT_EQ(P.Page.Undo().UndoSteps().Count(), 2);
  P.Page.Undo().Undo();
  P.Page.Undo().Undo();
  EXPECT_EQ(StateOf(P.Page), Before);
}

TEST(PageUndoWithoutWidget, ADeletedGroupComesBackGroupedAndAnUndoneCreationLeavesNoThinGroup)
{
  TWidgetFreePage P;
  P.GroupBoth();
  P.Page.Edits().DeleteEntries({P.Page.Groups().GetItem(0)});
  ASSERT_EQ(P.Page.ObjectCount(), 0);
  ASSERT_EQ(P.Page.Groups().Count(), 0);
  P.Page.Undo().Undo();
  ASSERT_EQ(P.Page.ObjectCount(), 2);
  ASSERT_EQ(P.Page.Groups().Count(), 1);
  EXPECT_EQ(P.Page.Groups().GetItem(0)->ObjectCount(), 2);

  // A creation recorded for one member: taking it back leaves the other
  // ungrouped, and drops the older step that named only the freed object.
  TKXGraphic* Kept = P.Page.Objects()[0].get();
  // Both pointers come from the page's list, since P.First and P.Second date from before the
  // deletion.
  TKXGraphic* Made = P.Page.Objects()[1].get();
  P.Page.Edits().SetObjectBox(*Made, 0, 0, 5, 5);
  P.Page.Undo().AddUndoCreate(Made);
  P.Page.Undo().Undo();
  EXPECT_EQ(P.Page.ObjectCount(), 1);
  EXPECT_EQ(P.Page.Groups().Count(), 0);
  EXPECT_EQ(Kept->GroupID(), 0);
  // One undo empties the list of two steps: the creation is used up, and the step for the box of
  // the removed object goes with it.
  EXPECT_EQ(P.Page.Undo().UndoSteps().Count(), 0);
}

TEST(PageUndoWithoutWidget, APressAfterAHeldKeyOrAnotherObjectStartsANewStep)
{
  TWidgetFreePage P;
  const std::vector<TKXGraphic*> First{P.First};
  const std::vector<TKXGraphic*> Second{P.Second};
  P.Page.Undo().AddUndoNudge(First, false);
  P.Page.Undo().AddUndoNudge(First, true);
  EXPECT_EQ(P.Page.Undo().UndoSteps().Count(), 1);
  P.Page.Undo().AddUndoNudge(First, false);
  EXPECT_EQ(P.Page.Undo().UndoSteps().Count(), 2);
  // Marked as a repeat, but for another object than the step before, so it cannot join that step.
  P.Page.Undo().AddUndoNudge(Second, true);
  EXPECT_EQ(P.Page.Undo().UndoSteps().Count(), 3);
  // A step of another kind ends the run.
  P.Page.Edits().SetObjectBox(*P.Second, 0, 0, 5, 5);
  // The object is the same as in the last nudge, but the box edit in between was step 4, so this
  // becomes step 5.
  P.Page.Undo().AddUndoNudge(Second, true);
  EXPECT_EQ(P.Page.Undo().UndoSteps().Count(), 5);
}

} // namespace
