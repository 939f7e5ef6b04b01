/*
 * Checks how the designer binds, releases, drags, stacks, aligns, locks and centres plain boxes,
 * singly and in nested groups. The fixture gives each test a fresh, shown designer; a test adds
 * boxes, selects entries in a chosen order, and then calls the designer or sends events to its
 * surface. Binding replaces the selected entries with the new group, which stays selected, so
 * groups are nested by adding one more object and binding again. Objects and groups are held by
 * pointer only, and a group's pointer is not used once the group has been released or deleted.
 */
#include "BoxObject.h"
#include "PageSupport.h"
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDesigner.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using TEntries = std::vector<TObjectOrGroup>;

// A shown page at 96 pixels per inch whose objects are plain boxes.
struct TGroupPage : testing::Test {
  TGroupPage()
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(500, 400);
    Designer.show();
    // A constructor cannot use the fatal ASSERT macros, as they return from the function, so a
    // window that does not appear is only recorded as a failure.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Designer));
  }

  // The rectangle holds left, top, right and bottom in pixels, whereas BoxMM takes a left, a top,
  // a width and a height in millimetres.
  TKXGraphic* Box(TRect Pixels)
  {
    TKXGraphic* Object = Designer.AdoptObject(std::make_unique<TBoxObject>(Designer.Page()));
    Object->SetObjectBounds(Pixels);
    return Object;
  }
  TKXGraphic* BoxMM(long double Left, long double Top, long double Width, long double Height)
  {
    TKXGraphic* Object = Designer.AdoptObject(std::make_unique<TBoxObject>(Designer.Page()));
    Object->SetObjectBounds(Left, Top, Width, Height);
    return Object;
  }
  // Replaces the selection and adds the entries in the order given, which matters to the alignment
  // test.
  void Select(std::initializer_list<TObjectOrGroup> Entries)
  {
    Designer.UnselectAll();
    for (const TObjectOrGroup& Entry : Entries)
      Designer.AddSelectedObject(Entry);
  }
  // Lists the objects from the back to the front; the last one lies on top.
  std::vector<const TKXGraphic*> Stacking() const
  {
    std::vector<const TKXGraphic*> Order;
    for (const auto& Object : Designer.Objects())
      Order.push_back(Object.get());
    return Order;
  }
  QWidget* Surface() { return Designer.viewport(); }

  TKXDesigner Designer;
};

TEST_F(TGroupPage, GroupsNestAndReleaseLayerByLayer)
{
  TKXGraphic* A = Box({50, 50, 90, 80});
  TKXGraphic* B = Box({100, 50, 140, 80});
  TKXGraphic* C = Box({200, 150, 260, 190});
  Select({A, B});
  Designer.BindGroup();
  ASSERT_EQ(Designer.Groups().Count(), 1);
  TGroupInfo* Inner = Designer.Groups().GetItem(0);
  EXPECT_EQ(Inner->GroupID(), 1);
  EXPECT_EQ(A->GroupID(), 1);
  EXPECT_EQ(Designer.SelectedObjects(), TEntries{Inner});
  EXPECT_TRUE(Designer.Modified()) << "group ids are part of the design";

  // The inner group is still selected, so the next binding joins a group and a single object.
  Designer.AddSelectedObject(C);
  Designer.BindGroup();
  TGroupInfo* Outer = Designer.Groups().GetItem(1);
  EXPECT_EQ(Outer->GroupID(), 2);
  EXPECT_EQ(Inner->ParentGroupID(), 2);
  EXPECT_EQ(C->GroupID(), 2);
  EXPECT_EQ(B->GroupID(), 1) << "an object keeps the id of the group that holds it directly";
  EXPECT_EQ(Outer->ObjectCount(), 3);
  // Each object counts once, although A and B lie in both groups.
  EXPECT_EQ(Designer.Groups().ObjectCount(), 3);
  std::vector<TKXGraphic*> Members;
  Outer->GetMemberObjects(Members);
  // Members come from the top of the stack down, through the inner group as well, which is the
  // reverse of the order they were added in.
  EXPECT_EQ(Members, (std::vector<TKXGraphic*>{C, B, A}));
  // The left and top come from A, the right and bottom from C.
  EXPECT_EQ(Outer->GetGroupRect(), (TRect{50, 50, 260, 190}));

  // A click on any member selects the outermost group and puts the handles around it.
  Designer.UnselectAll();
  QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(60, 60));
  EXPECT_EQ(Designer.SelectedObjects(), TEntries{Outer});
  // The handle's centre sits on the corner: 260 - 3 = 257 and 190 - 3 = 187. That is why drags
  // press a handle at its own point 3,3.
  EXPECT_EQ(Designer.GrabHandlesOf(Outer)->Handle(8).geometry().topLeft(), QPoint(257, 187));
  // Shift on a member takes the whole group's entry away.
  QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 60));
  EXPECT_TRUE(Designer.SelectedObjects().empty());

  Select({Outer});
  Designer.ReleaseGroup();
  // Releasing takes off one layer only, so the inner group comes back as a single entry and stays
  // bound.
  EXPECT_EQ(Designer.SelectedObjects(), (TEntries{Inner, C}));
  EXPECT_EQ(Inner->ParentGroupID(), 0);
  EXPECT_EQ(C->GroupID(), 0);
  EXPECT_EQ(Designer.Groups().Count(), 1);

  Designer.ReleaseGroup(); // two entries: nothing
  EXPECT_EQ(Designer.Groups().Count(), 1);
  // Naming one member is enough to release the group that holds it, and both members end up
  // selected.
  Select({A});
  Designer.ReleaseGroup();
  EXPECT_EQ(Designer.SelectedObjects(), (TEntries{A, B}));
  EXPECT_EQ(Designer.Groups().Count(), 0);
}

TEST_F(TGroupPage, MemberGroupsComeInnermostFirst)
{
  TKXGraphic* A = Box({10, 10, 20, 20});
  TKXGraphic* B = Box({30, 10, 40, 20});
  TKXGraphic* C = Box({50, 10, 60, 20});
  TKXGraphic* D = Box({70, 10, 80, 20});
  Select({A, B});
  Designer.BindGroup();
  TGroupInfo* G1 = Designer.Groups().GetItem(0);
  Designer.AddSelectedObject(C);
  Designer.BindGroup();
  TGroupInfo* G2 = Designer.Groups().GetItem(1);
  Designer.AddSelectedObject(D);
  Designer.BindGroup();
  TGroupInfo* G3 = Designer.Groups().GetItem(2);
  std::vector<TGroupInfo*> Nested;
  G3->GetMemberGroups(Nested);
  // The group asked is not in its own list; G2 holds G1 and C, and G3 holds G2 and D.
  EXPECT_EQ(Nested, (std::vector<TGroupInfo*>{G1, G2}));
  EXPECT_TRUE(G3->isIncluded(A));
  EXPECT_EQ(Designer.Groups().GetTopMostGroup(A), G3);
  EXPECT_EQ(Designer.MaxGroupID(), 3);

  // Deleting the outer group frees its objects and every group inside it.
  Designer.RemoveSelectedObject();
  EXPECT_EQ(Designer.ObjectCount(), 0);
  EXPECT_EQ(Designer.Groups().Count(), 0);
  EXPECT_TRUE(Designer.SelectedObjects().empty());
}

TEST_F(TGroupPage, DraggingAMemberMovesAndSizesTheWholeGroup)
{
  TKXGraphic* A = Box({100, 50, 150, 80});
  TKXGraphic* B = Box({200, 50, 300, 150});
  Select({A, B});
  Designer.BindGroup();
  TGroupInfo* Group = Designer.Groups().GetItem(0);
  DragWidget(Surface(), {110, 60}, {120, 70});
  EXPECT_EQ(A->BoundsRect(), (TRect{110, 60, 160, 90}));
  EXPECT_EQ(B->BoundsRect(), (TRect{210, 60, 310, 160}));
  // A press in the group's rectangle between its members drags the group too.
  DragWidget(Surface(), {180, 130}, {170, 120});
  EXPECT_EQ(A->BoundsRect(), (TRect{100, 50, 150, 80}));
  EXPECT_EQ(Designer.SelectedObjects(), TEntries{Group});
  DragWidget(Surface(), {110, 60}, {120, 70});

  // The right-centre handle of the group stretches both members in proportion.
  DragWidget(&Designer.GrabHandlesOf(Group)->Handle(5), {3, 3}, {43, 3});
  EXPECT_EQ(A->BoundsRect(), (TRect{110, 60, 170, 90}));
  EXPECT_EQ(B->BoundsRect(), (TRect{230, 60, 350, 160}));
  EXPECT_EQ(Group->GetGroupRect(), (TRect{110, 60, 350, 160}));
}

TEST_F(TGroupPage, StackingKeepsTheOrderAmongTheMovedObjects)
{
  TKXGraphic* A = Box({10, 10, 50, 50});
  TKXGraphic* B = Box({20, 20, 60, 60});
  TKXGraphic* C = Box({30, 30, 70, 70});
  TKXGraphic* D = Box({40, 40, 80, 80});
  Designer.SetModified(false);
  Select({C, A});
  Designer.OBJBringToFront();
  // C was selected before A, yet A stays below C: the stacking order counts here, not the order of
  // selection.
  EXPECT_EQ(Stacking(), (std::vector<const TKXGraphic*>{B, D, A, C}));
  EXPECT_TRUE(Designer.Modified());
  TKXGraphic* Top = nullptr;
  // The point 45,45 lies in all four boxes, so only the stacking decides which one is found.
  ASSERT_TRUE(Designer.PtInObject(Top, 45, 45));
  EXPECT_EQ(Top, C);

  Select({C, D});
  Designer.OBJSendToBack();
  EXPECT_EQ(Stacking(), (std::vector<const TKXGraphic*>{D, C, B, A}));
  // A group moves as its members.
  Select({A, D});
  Designer.BindGroup();
  Designer.OBJBringToFront();
  EXPECT_EQ(Stacking(), (std::vector<const TKXGraphic*>{C, B, D, A}));
}

TEST_F(TGroupPage, AlignmentCodesMoveEveryObjectButTheFirst)
{
  struct TPlace {
    long double Left, Top;
  };
  // The reference box spans 10 to 30 mm across and 10 to 20 mm down. Codes 11, 12 and 13 line up
  // left edges, centres and right edges; for 12 the middle box gets 20 - 10 / 2 = 15. Codes 21 to
  // 23 do the same for tops, centres and bottoms. 14 and 24 space the left or top edges evenly.
  const struct {
    int Gubun;
    // For 14 and 24 the last entry selected keeps its place: lefts become 10, 40, 70 in the plain
    // order and 10, 30, 50 when the middle box is selected last.
    bool ReversedTail; // select the last two the other way round
    TPlace Middle, Last;
  } Cases[] = {
      {11, false, {10, 30}, {10, 60}},   {12, false, {15, 30}, {5, 60}},  {13, false, {20, 30}, {0, 60}},
      {14, false, {40, 30}, {70, 60}},   {14, true, {50, 30}, {30, 60}},  {21, false, {50, 10}, {70, 10}},
      {22, false, {50, 5}, {70, 12.5L}}, {23, false, {50, 0}, {70, 15}},  {24, false, {50, 35}, {70, 60}},
      {24, true, {50, 30}, {70, 20}},    {15, false, {50, 30}, {70, 60}},
  };
  for (const auto& Case : Cases) {
    // Every case starts from the same three places, so no case builds on the moves of the one
    // before.
    Designer.DeleteAll();
    TKXGraphic* Reference = BoxMM(10, 10, 20, 10);
    TKXGraphic* Middle = BoxMM(50, 30, 10, 20);
    TKXGraphic* Last = BoxMM(70, 60, 30, 5);
    if (Case.ReversedTail)
      Select({Reference, Last, Middle});
    else
      Select({Reference, Middle, Last});
    Designer.SelectedObjectAlign(Case.Gubun);
    EXPECT_DOUBLE_EQ(Middle->ObjectLeftMM(), Case.Middle.Left) << Case.Gubun;
    EXPECT_DOUBLE_EQ(Middle->ObjectTopMM(), Case.Middle.Top) << Case.Gubun;
    EXPECT_DOUBLE_EQ(Last->ObjectLeftMM(), Case.Last.Left) << Case.Gubun;
    EXPECT_DOUBLE_EQ(Last->ObjectTopMM(), Case.Last.Top) << Case.Gubun;
    EXPECT_EQ(Reference->ObjectLeftMM(), 10);
    // The handles must follow the aligned object; handle 1 is centred on its top left corner.
    EXPECT_EQ(Designer.GrabHandlesOf(Middle)->Handle(1).geometry().center(), Middle->BoundsRect().ToQRect().topLeft());
  }
}

TEST_F(TGroupPage, LockingNeedsASelectionAndStopsTheMouse)
{
  TKXGraphic* A = Box({50, 50, 90, 80});
  TKXGraphic* B = Box({100, 50, 140, 80});
  Designer.SetModified(false);
  // With nothing selected the call reports false and leaves the page unmodified.
  EXPECT_FALSE(Designer.ObjectLock(true));
  EXPECT_FALSE(Designer.Modified());

  Select({A, B});
  Designer.BindGroup();
  EXPECT_TRUE(Designer.ObjectLock(true));
  // Locking the one selected group reaches both of its members.
  EXPECT_TRUE(A->Lock());
  EXPECT_TRUE(B->Lock());
  DragWidget(Surface(), {60, 60}, {90, 100});
  EXPECT_EQ(A->BoundsRect(), (TRect{50, 50, 90, 80}));
  QTest::keyClick(&Designer, Qt::Key_Right);
  EXPECT_EQ(B->BoundsRect(), (TRect{100, 50, 140, 80}));

  // The cursor tells a locked object from a movable one, and a tool from both.
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(60, 60));
  EXPECT_EQ(Surface()->cursor().shape(), Qt::ForbiddenCursor);
  Designer.ObjectLock(false);
  // The pointer moves one pixel on, still inside A, so that the cursor is worked out again after
  // unlocking.
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(61, 60));
  EXPECT_EQ(Surface()->cursor().shape(), Qt::SizeAllCursor);
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(300, 300));
  EXPECT_EQ(Surface()->cursor().shape(), Qt::ArrowCursor);
  Designer.SetDrawObjectType(TObjectType::otRect);
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(60, 60));
  EXPECT_EQ(Surface()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(TGroupPage, ObjectsFitAndCentreOnTheLabel)
{
  ASSERT_TRUE(ShowSingleLabel(Designer, "Card", 90, 50));
  // The positions below are derived from this width, so the test stops if it is not as expected.
  ASSERT_DOUBLE_EQ(Designer.Sheet().WidthMM(), 90);
  TKXGraphic* A = BoxMM(3, 4, 20, 10);
  TKXGraphic* B = BoxMM(5, 6, 30, 12);
  Select({A, B});
  Designer.SetPositionToLabelCenter();
  // Each object is centred by itself, not the pair as a whole: (90 - 20) / 2 = 35 and (50 - 10) /
  // 2 = 20 for A, and (90 - 30) / 2 = 30 for B.
  EXPECT_DOUBLE_EQ(A->ObjectLeftMM(), 35);
  EXPECT_DOUBLE_EQ(A->ObjectTopMM(), 20);
  EXPECT_DOUBLE_EQ(B->ObjectLeftMM(), 30);
  const std::vector<TKXGraphic*> OnlyB{B};
  // The list passed in decides which objects are sized, so A keeps its width of 20 although it was
  // selected too.
  Designer.SetEqualToLabelSize(&OnlyB);
  EXPECT_DOUBLE_EQ(B->ObjectWidthMM(), 90);
  EXPECT_DOUBLE_EQ(B->ObjectHeightMM(), 50);
  EXPECT_DOUBLE_EQ(B->ObjectLeftMM(), 0);
  EXPECT_DOUBLE_EQ(A->ObjectWidthMM(), 20);
}

} // namespace
