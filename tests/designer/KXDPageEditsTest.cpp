/*
 * Runs page edits straight on a page model and checks the result, the number of undo steps and the
 * modified flag. Arrangement, fill, insertion and paste share one table: every entry edits a fresh
 * three-box page, must leave one step, and a single undo must give back the state recorded before.
 * Grouping, typing in place and replacing stored labels have tests of their own because they
 * follow other step rules. The label tests also go through files in a temporary folder, where the
 * label in front must be stored before another is shown.
 */
#include "PageSupport.h"

#include "designer/page/KXDPageEdits.h"
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
#include "document/KXDLabel.h"
#include "document/KXDRectangle.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TBox = std::array<long double, 4>;

TBox BoxOf(const TKXGraphic& Object)
{
  return {Object.ObjectLeftMM(), Object.ObjectTopMM(), Object.ObjectWidthMM(), Object.ObjectHeightMM()};
}

// What an undo must give back: each object's box and fill in stacking
// order, and the size of each group.
struct TPageState {
  std::vector<TBox> Boxes;
  std::vector<TColor> Fills;
  std::vector<int> GroupSizes;
  // Boxes are compared exactly, without a tolerance, so an undo has to restore the very values
  // that were there.
  bool operator==(const TPageState&) const = default;
};

TPageState StateOf(const TKXPageModel& Page)
{
  TPageState State;
  for (const auto& Object : Page.Objects()) {
    State.Boxes.push_back(BoxOf(*Object));
    State.Fills.push_back(Object->Brush().Color);
  }
  for (int i = 0; i < Page.Groups().Count(); ++i)
    State.GroupSizes.push_back(Page.Groups().GetItem(i)->ObjectCount());
  return State;
}

// A page without a widget, its label 80 x 50 mm, holding three rectangles:
// A at 10 mm, B at 30 mm and C at 70 mm from the label's left edge.
struct TThreeBoxPage {
  TThreeBoxPage()
  {
    SetLabelSize(Page, 80, 50);
    // The tests on this page record one step at most, so this limit never drops one.
    Page.Undo().SetMaxUndoLevel(10);
    A = Add({10, 10, 20, 10});
    B = Add({30, 30, 20, 16});
    C = Add({70, 50, 20, 10});
  }

  // Adopting goes round Edits(), so the starting boxes leave no undo step and the tests can count
  // from zero. The page owns the object; the pointer returned is only borrowed.
  TKXGraphic* Add(const TBox& Box)
  {
    TKXGraphic* Made = Page.AdoptObject(NewRect(Box));
    return Made;
  }

  // Box holds left, top, width and height in millimetres. The caller owns the rectangle until it
  // hands it to a page. The white fill is what the fill colour case expects to find unchanged on
  // B.
  std::unique_ptr<TKXGraphic> NewRect(const TBox& Box)
  {
    auto Rect = std::make_unique<TKXRect>(Page);
    Rect->SetObjectBounds(Box[0], Box[1], Box[2], Box[3]);
    Rect->SetBrush({clWhite, bsSolid});
    return Rect;
  }

  TKXPageModel Page;
  TKXGraphic* A = nullptr;
  TKXGraphic* B = nullptr;
  TKXGraphic* C = nullptr;
};

struct TEditCase {
  const char* Name;
  std::function<void(TThreeBoxPage&)> Edit;
  // What the edit must have done.
  std::function<void(TThreeBoxPage&)> Check;
};

TEST(PageEditsWithoutWidget, EachEditIsOneStepThatTakesThePageBackToBeforeIt)
{
  const std::vector<TEditCase> Cases = {
      {"left edges aligned with the first",
       [](TThreeBoxPage& P) {
         // The first object in the list is the reference: A stays at 10, while B moves from 30 and
         // C from 70.
         P.Page.Edits().AlignObjects({P.A, P.B, P.C}, 11);
       },
       [](TThreeBoxPage& P) {
         EXPECT_EQ(P.B->ObjectLeftMM(), 10);
         EXPECT_EQ(P.C->ObjectLeftMM(), 10);
       }},
      {"left edges spaced evenly between the first and the last",
       [](TThreeBoxPage& P) {
         // The outer two stay at 10 and 70, so the one between them goes to (10 + 70) / 2 = 40.
         P.Page.Edits().AlignObjects({P.A, P.B, P.C}, 14);
       },
       [](TThreeBoxPage& P) {
         EXPECT_EQ(P.B->ObjectLeftMM(), 40);
         EXPECT_EQ(P.C->ObjectLeftMM(), 70);
       }},
      {"bottom edges aligned with the first",
       [](TThreeBoxPage& P) {
         // A ends at 10 + 10 = 20. B has another height, so the check adds its top and height
         // instead of comparing tops.
         P.Page.Edits().AlignObjects({P.A, P.B}, 23);
       },
       [](TThreeBoxPage& P) { EXPECT_EQ(P.B->ObjectTopMM() + P.B->ObjectHeightMM(), 20); }},
      {"sized to the label", [](TThreeBoxPage& P) { P.Page.Edits().SizeObjectsToLabel({P.B}); },
       [](TThreeBoxPage& P) {
         EXPECT_EQ(BoxOf(*P.B), (TBox{0, 0, 80, 50}));
       }},
      {"centred on the label",
       [](TThreeBoxPage& P) {
         // Each object is centred by itself, not the selection as a block: (80 - 20) / 2 = 30 and
         // (50 - 10) / 2 = 20. A and C are the same size and so end on the same box.
         P.Page.Edits().CentreObjectsOnLabel({P.A, P.C});
       },
       [](TThreeBoxPage& P) {
         EXPECT_EQ(BoxOf(*P.A), (TBox{30, 20, 20, 10}));
         EXPECT_EQ(BoxOf(*P.C), (TBox{30, 20, 20, 10}));
       }},
      {"a fill colour",
       [](TThreeBoxPage& P) {
         // The change itself is made inside the callback, and two objects changed there still make
         // one step.
         P.Page.Edits().ChangeProperty({P.A, P.C}, UndoTag::BrushAndPen, [&] {
           P.A->SetBrush({clBlue, bsSolid});
           P.C->SetBrush({clBlue, bsSolid});
         });
       },
       [](TThreeBoxPage& P) {
         EXPECT_EQ(P.A->Brush().Color, clBlue);
         EXPECT_EQ(P.B->Brush().Color, clWhite);
       }},
      {"a new object",
       [](TThreeBoxPage& P) {
         P.Page.Edits().AddObject(P.NewRect({1, 2, 3, 4}));
       },
       [](TThreeBoxPage& P) {
         EXPECT_EQ(BoxOf(*P.Page.Objects().back()), (TBox{1, 2, 3, 4}));
       }},
      {"pictures inserted together",
       [](TThreeBoxPage& P) {
         std::vector<std::unique_ptr<TKXGraphic>> Made;
         Made.push_back(P.NewRect({1, 2, 3, 4}));
         Made.push_back(P.NewRect({5, 6, 7, 8}));
         // Two objects handed over in one call count as one step; 3 + 2 gives the five objects
         // checked below.
         P.Page.Edits().AddObjects(std::move(Made));
       },
       [](TThreeBoxPage& P) { EXPECT_EQ(P.Page.ObjectCount(), 5); }},
      {"a paste of two objects",
       [](TThreeBoxPage& P) {
         QByteArray Bytes;
         QBuffer Stream(&Bytes);
         Stream.open(QIODevice::ReadWrite);
         TKXPageModel Source;
         Source.AdoptObject(P.NewRect({1, 2, 3, 4}));
         Source.AdoptObject(P.NewRect({5, 6, 7, 8}));
         Source.LabelFiles().SaveAllObjectToStream(Stream);
         // A QBuffer has one position for reading and writing, which saving leaves behind the
         // data. Without going back to the start the paste would find nothing to read.
         Stream.seek(0);
         EXPECT_EQ(P.Page.Edits().PasteObjects(Stream, true).size(), 2U);
       },
       [](TThreeBoxPage& P) {
         EXPECT_EQ(BoxOf(*P.Page.Objects().back()), (TBox{5, 6, 7, 8}));
       }},
  };
  for (const TEditCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TThreeBoxPage P;
    const TPageState Before = StateOf(P.Page);
    Case.Edit(P);
    Case.Check(P);
    EXPECT_TRUE(P.Page.Modified());
    ASSERT_EQ(P.Page.Undo().UndoSteps().Count(), 1);
    // Cleared so that the check after the undo shows that the undo itself marks the page as
    // modified.
    P.Page.SetModified(false);

    P.Page.Undo().Undo();
    EXPECT_EQ(StateOf(P.Page), Before);
    EXPECT_TRUE(P.Page.Modified());
  }
}

// An empty selection must leave both the step list and the flag alone, or the user would be
// offered an undo that changes nothing.
TEST(PageEditsWithoutWidget, AnArrangementOfNoObjectsIsNoStepAndNoChange)
{
  TThreeBoxPage P;
  P.Page.Edits().AlignObjects({}, 11);
  P.Page.Edits().SizeObjectsToLabel({});
  P.Page.Edits().CentreObjectsOnLabel({});
  EXPECT_EQ(P.Page.Undo().UndoSteps().Count(), 0);
  EXPECT_FALSE(P.Page.Modified());
}

// Grouping is kept out of the steps: an undo after it takes back the edit
// before it, and the group stays.
TEST(PageEditsWithoutWidget, GroupsNestAndComeApartWithoutBeingSteps)
{
  TThreeBoxPage P;
  // Gives the later undo a real step to take back, so that it can show the grouping was passed
  // over.
  P.Page.Edits().SetObjectBox(*P.A, 0, 0, 5, 5);
  ASSERT_EQ(P.Page.Undo().UndoSteps().Count(), 1);
  P.Page.SetModified(false);

  // One object is not enough for a group. The refusal uses up no id either, as the next group
  // still gets 1.
  EXPECT_EQ(P.Page.Edits().GroupObjects({P.C}), nullptr);
  EXPECT_FALSE(P.Page.Modified());
  TGroupInfo* Inner = P.Page.Edits().GroupObjects({P.A, P.B});
  ASSERT_NE(Inner, nullptr);
  EXPECT_TRUE(P.Page.Modified());
  TGroupInfo* Outer = P.Page.Edits().GroupObjects({Inner, P.C});
  ASSERT_NE(Outer, nullptr);
  EXPECT_EQ(Inner->GroupID(), 1);
  EXPECT_EQ(Outer->GroupID(), 2);
  EXPECT_EQ(Inner->ParentGroupID(), 2);
  // A belongs to Inner directly; the search climbs through the parent to the outermost group.
  EXPECT_EQ(P.Page.Groups().GetTopMostGroup(P.A), Outer);
  EXPECT_EQ(P.Page.Undo().UndoSteps().Count(), 1);

  EXPECT_TRUE(P.Page.Edits().UngroupObjects(Inner).empty()) << "a nested group stays";
  EXPECT_EQ(P.Page.Groups().Count(), 2);

  P.Page.Undo().Undo();
  EXPECT_EQ(BoxOf(*P.A), (TBox{10, 10, 20, 10}));
  EXPECT_EQ(P.Page.Groups().Count(), 2);

  P.Page.SetModified(false);
  // Only one level comes apart: the members returned are Inner as a whole and C, not A and B.
  const std::vector<TObjectOrGroup> Members = P.Page.Edits().UngroupObjects(Outer);
  EXPECT_EQ(Members, (std::vector<TObjectOrGroup>{Inner, P.C}));
  EXPECT_TRUE(P.Page.Modified());
  // An id of 0 means belonging to no group.
  EXPECT_EQ(Inner->ParentGroupID(), 0);
  EXPECT_EQ(P.C->GroupID(), 0);
  EXPECT_EQ(P.Page.Groups().Count(), 1);
  EXPECT_EQ(P.Page.Groups().GetTopMostGroup(P.A), Inner);
}

TEST(PageEditsWithoutWidget, TypingInPlaceIsOneStepWhenItChangedTheText)
{
  TKXPageModel Page;
  Page.Undo().SetMaxUndoLevel(10);
  auto* Text = static_cast<TKXLabel*>(Page.AdoptObject(std::make_unique<TKXLabel>(Page)));
  Text->SetCaption("Before");

  Page.Edits().BeginTextEdit(*Text);
  Page.Edits().EndTextEdit();
  EXPECT_EQ(Page.Undo().UndoSteps().Count(), 0) << "nothing typed";

  Page.Edits().BeginTextEdit(*Text);
  // Two changes between begin and end make one step, so the undo goes back to the text at the
  // begin, not to "Bef".
  Text->SetCaption("Bef");
  Text->SetCaption("After");
  Page.Edits().EndTextEdit();
  ASSERT_EQ(Page.Undo().UndoSteps().Count(), 1);
  Page.Undo().Undo();
  EXPECT_EQ(Text->Caption(), "Before");

  // A text of another page is none of this page's steps.
  TKXPageModel Other;
  TKXLabel Stray(Other);
  Page.Edits().BeginTextEdit(Stray);
  Stray.SetCaption("Typed");
  Page.Edits().EndTextEdit();
  EXPECT_EQ(Page.Undo().UndoSteps().Count(), 0);
}

// Per-label storage of a 2 x 8 page in a temp folder, without a widget.
class LabelReplacementWithoutWidget : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Temp.isValid());
    Page.LabelFiles().StoreIn(Temp.path() + "/");
    Page.LabelFiles().NumberPage(1);
    Page.FollowStoredOrientation();
    TKXStockChoice Stock;
    Stock.SheetInfo = TwoByEightStock();
    ASSERT_EQ(Page.StartOnStock(Stock), QString());
    Page.Undo().SetMaxUndoLevel(10);
  }

  // Label LabelNo in front holding one box whose left edge tells it apart.
  void Draw(int LabelNo, long double LeftMM)
  {
    // Showing the label first stores the one in front. The box is then written out at the end, so
    // the label's file is up to date when a test reads or replaces it.
    ShowLabel(LabelNo);
    TKXGraphic* Box = Page.AdoptObject(std::make_unique<TKXRect>(Page));
    Box->SetObjectBounds(LeftMM, 5, 5, 5);
    Box->SetLayer(TKXPageModel::LabelLayer);
    ASSERT_TRUE(Page.LabelFiles().CurrentLabelToTempClipFile());
  }

  // The order matters: storing takes no label number and works on the current label, so changing
  // the number first would write the old label's objects under the new one.
  void ShowLabel(int LabelNo)
  {
    ASSERT_TRUE(Page.LabelFiles().CurrentLabelToTempClipFile());
    Page.SetCurrentLabel(LabelNo);
    Page.LabelFiles().CurrentLabelFromTempClipFile(true, Page.IncludeMaster());
  }

  std::vector<int> Lefts() const
  {
    std::vector<int> Result;
    for (const auto& Object : Page.Objects())
      Result.push_back(static_cast<int>(Object->ObjectLeftMM()));
    return Result;
  }

  // A file that is missing or cannot be opened gives the same empty result as an empty one.
  QByteArray File(int LabelNo) const
  {
    QFile In(Page.LabelFiles().LabelTempFileName(LabelNo));
    return In.open(QIODevice::ReadOnly) ? In.readAll() : QByteArray();
  }

  // Declared before Page and so destroyed after it, which keeps the folder in place for as long as
  // the page lives.
  QTemporaryDir Temp;
  TKXPageModel Page;
};

// The page holds the label in front as its file holds it, after the
// replacement and after its undo: storing it again keeps what the undo put back.
TEST_F(LabelReplacementWithoutWidget, UndoPutsBackTheFilesAndTheLabelInFront)
{
  Draw(2, 22);
  // Drawn last so that label 1 is in front, while label 2 is the source held in its file.
  Draw(1, 11);
  const QByteArray LabelOne = File(1);
  ASSERT_EQ(Lefts(), std::vector<int>{11});

  // True here because label 1, a target, is in front. The page is read again and shows the
  // source's box at 22 instead of 11.
  EXPECT_TRUE(Page.Edits().ReplaceLabels(2, {1, 3}));
  EXPECT_EQ(Lefts(), std::vector<int>{22});
  EXPECT_TRUE(Page.LabelHasContent(3));
  EXPECT_TRUE(Page.Modified());
  ASSERT_EQ(Page.Undo().UndoSteps().Count(), 1) << "reading the label in front again keeps the step";

  Page.Undo().Undo();
  EXPECT_EQ(Lefts(), std::vector<int>{11});
  EXPECT_FALSE(Page.LabelHasContent(3));
  EXPECT_TRUE(File(3).isEmpty());
  ASSERT_TRUE(Page.LabelFiles().CurrentLabelToTempClipFile());
  EXPECT_EQ(File(1), LabelOne);
  ShowLabel(2);
  EXPECT_EQ(Lefts(), std::vector<int>{22});
}

TEST_F(LabelReplacementWithoutWidget, ALabelNotInFrontLeavesThePageAsItIs)
{
  Draw(2, 22);
  Draw(1, 11);
  Page.Undo().ClearUndo();
  // This object is on the page but not yet in the label's file, so reading the label again would
  // lose it and leave one object instead of two.
  Page.Edits().AddObject(std::make_unique<TKXRect>(Page));

  EXPECT_FALSE(Page.Edits().ReplaceLabels(2, {4}));
  EXPECT_EQ(Page.ObjectCount(), 2);
  // One step for the added object and one for the replacement; the undo below takes back only the
  // latter.
  EXPECT_EQ(Page.Undo().UndoSteps().Count(), 2) << "the steps before stay";
  Page.Undo().Undo();
  EXPECT_FALSE(Page.LabelHasContent(4));
  EXPECT_EQ(Page.ObjectCount(), 2);
}

} // namespace
