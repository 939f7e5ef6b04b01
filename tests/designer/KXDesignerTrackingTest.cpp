/*
 * Follows mouse gestures step by step, checking both the outline shown during a drag and the
 * bounds left after it. The fixture holds one box at known pixels, and the tests move it, size it
 * by its grab handles, put it in a group or cancel midway with Escape. Handle drags send their
 * events to the handle's own widget, so those positions are relative to the handle, and only the
 * distance from the press at (3, 3) counts. Lines, pictures and 2D codes are added where their own
 * sizing rules matter.
 */
#include "BoxObject.h"
#include "PageSupport.h"
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDesigner.h"
#include "designer/view/KXDesignerGestures.h"
#include "document/KXD2DBarcode.h"
#include "document/KXDImage.h"
#include "document/KXDLine.h"
#include "platform/PictureLoader.h"
#include "support/PictureFiles.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A shown page holding one object at pixels (100, 100)-(150, 140).
struct TTrackingPage : testing::Test {
  TTrackingPage()
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(400, 300);
    Object = Designer.AdoptObject(std::make_unique<TBoxObject>(Designer.Page()));
    Object->SetObjectBounds(TRect{100, 100, 150, 140});
    Designer.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Designer));
  }

  QWidget* Surface() { return Designer.viewport(); }
  // Dereferences the handles the designer keeps for Object, so the tests select Object, by call or
  // by a press, before they use this.
  TGrabHandle& Handle(int Position) { return Designer.GrabHandlesOf(Object)->Handle(Position); }
  TKXGraphic* AddBox(TRect Bounds)
  {
    TKXGraphic* Box = Designer.AdoptObject(std::make_unique<TBoxObject>(Designer.Page()));
    Box->SetObjectBounds(Bounds);
    return Box;
  }
  // BindGroup works on the current selection, so both objects are selected first. The selection is
  // then cleared and the group itself selected, which gives the caller the group's handles rather
  // than those of its members.
  TGroupInfo* GroupWith(TKXGraphic* Other)
  {
    Designer.AddSelectedObject(Object);
    Designer.AddSelectedObject(Other);
    Designer.BindGroup();
    Designer.UnselectAll();
    TGroupInfo* Group = Designer.Groups().GetTopMostGroup(Object);
    Designer.AddSelectedObject(Group);
    return Group;
  }
  std::vector<TKXTrackingShape> Shapes() const { return Designer.Gestures().TrackingShapes(); }

  TKXDesigner Designer;
  TKXGraphic* Object = nullptr;
};

// The page keeps a gesture's figure on the label: the view scrolled, it
// shows where the label now lies.
TEST_F(TTrackingPage, AFeedbackFigureStaysOnTheLabelWhenTheViewScrolls)
{
  // Something beyond the view to scroll to; a resize takes its reach.
  AddBox(TRect{500, 400, 700, 600});
  Designer.resize(390, 290);
  QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(120, 120));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(125, 121));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(140, 150));
  ASSERT_EQ(Shapes().size(), 1u);
  // Scroll bars clamp what they are given, so without this much reach the view would scroll less
  // than 10 and 5 and the expected bounds would be wrong.
  ASSERT_GE(Designer.horizontalScrollBar()->maximum(), 10);
  ASSERT_GE(Designer.verticalScrollBar()->maximum(), 5);
  Designer.horizontalScrollBar()->setValue(10);
  Designer.verticalScrollBar()->setValue(5);
  ASSERT_EQ(Shapes().size(), 1u);
  // The drag from (120, 120) to (140, 150) puts the outline at 120..170 by 130..170. Scrolling by
  // (10, 5) moves the label that far left and up in the view, and the outline goes with it.
  EXPECT_EQ(Shapes()[0].Bounds, (TRect{110, 125, 160, 165}));
}

TEST_F(TTrackingPage, DraggingAnObjectSelectsAndMovesIt)
{
  int Modified = 0;
  Designer.Events().ChangeModified = [&](TKXDesigner*) { ++Modified; };
  QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(120, 120));
  EXPECT_TRUE(Designer.IsObjectSelected(Object));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(125, 121));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(140, 150));
  ASSERT_EQ(Designer.Gestures().TrackingShapes().size(), 1u);
  // The offset counts from the press at (120, 120), not from the first move, so the box shifts by
  // (20, 30).
  EXPECT_EQ(Designer.Gestures().TrackingShapes()[0].Bounds, (TRect{120, 130, 170, 170}));
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(140, 150));
  EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
  EXPECT_EQ(Object->BoundsRect(), (TRect{120, 130, 170, 170}));
  // Handle 8 is centred on the bottom right corner: its top left lies 3 pixels before (170, 170).
  // That is also why the handle drags here press at (3, 3).
  EXPECT_EQ(Handle(8).geometry().topLeft(), QPoint(167, 167));
  EXPECT_EQ(Modified, 1);
}

TEST_F(TTrackingPage, MoveOutlineShowsFromTheSecondMouseMoveAndGoesAtTheEnd)
{
  QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(110, 110));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(112, 108));
  EXPECT_TRUE(Shapes().empty());
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(120, 105));
  ASSERT_EQ(Shapes().size(), 1u);
  EXPECT_EQ(Shapes()[0].Bounds, (TRect{110, 95, 160, 135}));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(130, 130));
  ASSERT_EQ(Shapes().size(), 1u);
  EXPECT_EQ(Shapes()[0].Bounds, (TRect{120, 120, 170, 160}));
  // The release is one pixel beyond the last move, and its position decides: the box moves by (21,
  // 20), not by the (20, 20) of the last outline.
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(131, 130));
  EXPECT_TRUE(Shapes().empty());
  EXPECT_EQ(Object->BoundsRect(), (TRect{121, 120, 171, 160}));
}

TEST_F(TTrackingPage, ClickWithoutDragLeavesNoOutlineAndNoStep)
{
  // Allows undo steps to be kept, so that a count of 0 below means that the click stored none.
  Designer.Page().Undo().SetMaxUndoLevel(5);
  QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(110, 110));
  EXPECT_TRUE(Shapes().empty());
  EXPECT_EQ(Object->BoundsRect(), (TRect{100, 100, 150, 140}));
  EXPECT_EQ(Designer.Page().Undo().UndoSteps().Count(), 0);
  EXPECT_FALSE(Designer.Modified());
}

TEST_F(TTrackingPage, EveryHandleResizesFromItsEdges)
{
  // Every handle is dragged by (10, 20), and only the edges it owns follow. Handles 1 to 3 run
  // along the top from left to right, 4 and 5 are the left and right sides, and 6 to 8 run along
  // the bottom. Handle 1 thus moves left to 110 and top to 120, while handle 5 ignores the 20
  // pixels down and only takes right to 160.
  const struct {
    int Position;
    TRect Expected;
  } Cases[] = {
      {1, {110, 120, 150, 140}}, {2, {100, 120, 150, 140}}, {3, {100, 120, 160, 140}}, {4, {110, 100, 150, 140}},
      {5, {100, 100, 160, 140}}, {6, {110, 100, 150, 160}}, {7, {100, 100, 150, 160}}, {8, {100, 100, 160, 160}},
  };
  Designer.AddSelectedObject(Object);
  for (const auto& Case : Cases) {
    // Starts each case from the same bounds, since the previous drag has changed them.
    Object->SetObjectBounds(TRect{100, 100, 150, 140});
    Designer.UpdateSelectedObject(Object);
    TGrabHandle& Dragged = Handle(Case.Position);
    QTest::mousePress(&Dragged, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseEvent(QTest::MouseMove, &Dragged, Qt::NoButton, {}, QPoint(4, 4));
    QTest::mouseEvent(QTest::MouseMove, &Dragged, Qt::NoButton, {}, QPoint(13, 23));
    EXPECT_EQ(Shapes().size(), 1u) << "handle " << Case.Position;
    // EXPECT does not stop the test, so the empty case is caught here before element 0 is read.
    EXPECT_EQ(Shapes().empty() ? TRect{} : Shapes()[0].Bounds, Case.Expected) << "handle " << Case.Position;
    QTest::mouseRelease(&Dragged, Qt::LeftButton, {}, QPoint(13, 23));
    EXPECT_EQ(Object->BoundsRect(), Case.Expected) << "handle " << Case.Position;
    EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
  }
}

TEST_F(TTrackingPage, ShiftKeepsACornerDragDiagonal)
{
  Designer.AddSelectedObject(Object);
  // The mouse goes (30, -10), but Shift uses the shorter distance for both directions: the top
  // right corner moves from (150, 100) to (160, 90).
  DragWidget(&Handle(3), QPoint(3, 3), QPoint(33, -7), Qt::ShiftModifier);
  EXPECT_EQ(Object->BoundsRect(), (TRect{100, 90, 160, 140}));
}

TEST_F(TTrackingPage, DraggingPastTheOppositeEdgeMirrors)
{
  Designer.AddSelectedObject(Object);
  // The right edge would land at 150 - 70 = 80, left of the fixed edge at 100. The two swap roles,
  // giving a box from 80 to 100 instead of a negative width.
  DragWidget(&Handle(5), QPoint(3, 3), QPoint(-67, 3));
  EXPECT_EQ(Object->BoundsRect(), (TRect{80, 100, 100, 140}));
}

TEST_F(TTrackingPage, ShiftKeepsALineEndOnItsAxis)
{
  auto* Line = static_cast<TKXLine*>(Designer.AdoptObject(std::make_unique<TKXLine>(Designer.Page())));
  Line->SetObjectBounds(TRect{100, 200, 200, 200});
  Designer.AddSelectedObject(Line);
  // The end is pulled by (60, 30). As the horizontal part is larger, Shift drops the vertical one
  // and the line ends at (260, 200), still flat.
  DragWidget(&Designer.GrabHandlesOf(Line)->Handle(8), QPoint(3, 3), QPoint(63, 33), Qt::ShiftModifier);
  EXPECT_EQ(Line->GetGrabHandlesRect(), QRect(100, 200, 160, 0));
  EXPECT_EQ(Line->LineDirection(), ldLTRB);
}

TEST_F(TTrackingPage, APictureKeepsItsRatioByItsCornersAndItsEdgesSizeNothing)
{
  auto* Image = static_cast<TKXImage*>(Designer.AdoptObject(std::make_unique<TKXImage>(Designer.Page())));
  Image->SetPicture(DecodePicture(PictureFiles::PngWithAlpha(400, 200)));
  // The bounds have the picture's own ratio of 2 to 1, 100 by 50 pixels, so a change of ratio
  // would come from the drags alone.
  Image->SetObjectBounds(TRect{100, 160, 200, 210});
  Designer.AddSelectedObject(Image);
  TGrabHandles* Handles = Designer.GrabHandlesOf(Image);
  ASSERT_NE(Handles, nullptr);
  // Done by hand so that the missing outline can be checked while the button is still down.
  QTest::mousePress(&Handles->Handle(5), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseEvent(QTest::MouseMove, &Handles->Handle(5), Qt::NoButton, {}, QPoint(4, 4));
  QTest::mouseEvent(QTest::MouseMove, &Handles->Handle(5), Qt::NoButton, {}, QPoint(63, 43));
  EXPECT_TRUE(Shapes().empty());
  QTest::mouseRelease(&Handles->Handle(5), Qt::LeftButton, {}, QPoint(63, 43));
  EXPECT_EQ(Image->BoundsRect(), (TRect{100, 160, 200, 210}));
  // The bottom right corner follows the mouse across; the height follows the
  // width.
  DragWidget(&Handles->Handle(8), QPoint(3, 3), QPoint(53, 153));
  // Across, the mouse moves 50 pixels, so the width becomes 150 and the height half of that, 75,
  // which puts the bottom at 235. The 150 pixels downwards have no effect.
  EXPECT_EQ(Image->BoundsRect(), (TRect{100, 160, 250, 235}));
  EXPECT_TRUE(Shapes().empty());
}

// Drags a 2D code of 20 x 20 mm by a handle and gives its size in mm.
QSizeF Dragged2DCode(TTrackingPage& Page, const char* Type, long double Width, int Handle, QPoint By)
{
  auto* Code =
      static_cast<TKX2DBarcode*>(Page.Designer.AdoptObject(std::make_unique<TKX2DBarcode>(Page.Designer.Page())));
  Code->SetbcType(QLatin1String(Type));
  Code->SetObjectBounds(60, 40, Width, 20);
  Page.Designer.UnselectAll();
  Page.Designer.AddSelectedObject(Code);
  DragWidget(&Page.Designer.GrabHandlesOf(Code)->Handle(Handle), QPoint(3, 3), QPoint(3, 3) + By);
  const QSizeF Size(static_cast<double>(Code->ObjectWidthMM()), static_cast<double>(Code->ObjectHeightMM()));
  // Takes the code away again so that later calls do not find it in their way. The size was copied
  // out before, as Code must not be used after this.
  Page.Designer.DeleteObject(Code);
  return Size;
}

TEST_F(TTrackingPage, QrAndDataMatrixStaySquareWhilePdf417StretchesFreely)
{
  // 38 pixels are 10.05 mm, so a side of 20 mm grows to about 30. The tolerance of 0.3 mm is just
  // over one pixel. The corner drag goes only 5 pixels down, yet the height follows the width to
  // keep the code square.
  const QSizeF Corner = Dragged2DCode(*this, "bcQRCode", 20, 8, {38, 5});
  EXPECT_NEAR(Corner.width(), 30, 0.3);
  EXPECT_NEAR(Corner.height(), 30, 0.3);
  // A side handle would break the square, so the drag changes nothing and the size is compared
  // exactly. The PDF417 code below accepts the same drag and only grows wider.
  EXPECT_EQ(Dragged2DCode(*this, "bcDataMatrix", 20, 5, {38, 0}), QSizeF(20, 20));
  const QSizeF Stretched = Dragged2DCode(*this, "bcPDF417", 20, 5, {38, 0});
  EXPECT_NEAR(Stretched.width(), 30, 0.3);
  EXPECT_NEAR(Stretched.height(), 20, 0.3);
  // A code without width sizes without dividing by it.
  EXPECT_GE(Dragged2DCode(*this, "bcQRCode", 0, 8, {20, 20}).width(), 0);
  EXPECT_TRUE(Shapes().empty());
}

TEST_F(TTrackingPage, LockedObjectStaysPut)
{
  Object->SetLock(true);
  QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(120, 120));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(121, 121));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(160, 160));
  EXPECT_TRUE(Shapes().empty()) << "a locked object shows no outline";
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(160, 160));
  // The press above selected the object although it is locked, so it has handles; dragging one is
  // refused just as the move was.
  DragWidget(&Handle(8), QPoint(3, 3), QPoint(30, 30));
  EXPECT_EQ(Object->BoundsRect(), (TRect{100, 100, 150, 140}));
  EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
}

TEST_F(TTrackingPage, GroupedObjectScalesWithItsGroup)
{
  TKXGraphic* Other = AddBox({0, 0, 200, 100});
  TGroupInfo* Group = GroupWith(Other);
  ASSERT_NE(Group, nullptr);
  // The group's right-centre handle sits at (200, 70); drag it 40 pixels right.
  DragWidget(&Designer.GrabHandlesOf(Group)->Handle(5), QPoint(3, 3), QPoint(43, 3));
  // The group spans 0..200 across and is widened to 240, a factor of 1.2. The member's edges at
  // 100 and 150 scale with it to 120 and 180.
  EXPECT_EQ(Object->Left(), 120);
  EXPECT_EQ(Object->Left() + Object->Width(), 180);
  EXPECT_EQ(Other->BoundsRect(), (TRect{0, 0, 240, 100}));
}

TEST_F(TTrackingPage, AFlatGroupDoesNotDivideByZero)
{
  Object->SetObjectBounds(TRect{100, 100, 100, 140});
  TGroupInfo* Group = GroupWith(AddBox({100, 150, 100, 170}));
  ASSERT_NE(Group, nullptr);
  DragWidget(&Designer.GrabHandlesOf(Group)->Handle(8), QPoint(3, 3), QPoint(13, 13));
  // All members lie at x = 100, so the group has no width to scale by, and the object takes the
  // new width of 10. Downwards the group grows from 70 to 80, which takes the bottom edge from 140
  // to 100 + 40 * 80 / 70 = 145.7, rounded to 146.
  EXPECT_EQ(Object->BoundsRect(), (TRect{100, 100, 110, 146}));
}

TEST_F(TTrackingPage, EscapeCancelsAMove)
{
  QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(120, 120));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(121, 121));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(160, 160));
  QTest::keyClick(&Designer, Qt::Key_Escape);
  EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(160, 160));
  EXPECT_EQ(Object->BoundsRect(), (TRect{100, 100, 150, 140}));
}

TEST_F(TTrackingPage, EscapeTakesABandOrADrawnFigureAwayAndMakesNothing)
{
  for (const TObjectType Tool : {TObjectType::otNone, TObjectType::otRect, TObjectType::otLine}) {
    SCOPED_TRACE(static_cast<int>(Tool));
    Designer.SetDrawObjectType(Tool);
    // Begins 10 pixels outside the box's corner, so the press starts a band or a figure and not a
    // move of the box.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(90, 90));
    QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(200, 180));
    QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(220, 200));
    ASSERT_EQ(Designer.Gestures().TrackingShapes().size(), 1u);
    QTest::keyClick(&Designer, Qt::Key_Escape);
    EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(220, 200));
    EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
    EXPECT_EQ(Designer.ObjectCount(), 1);
    // With otNone the band to (220, 200) encloses the whole box and would have selected it on
    // release, so an empty selection shows that the cancelled band had no effect.
    EXPECT_TRUE(Designer.SelectedObjects().empty());
  }
}

TEST_F(TTrackingPage, ClickOnEmptySpaceUnselects)
{
  Designer.AddSelectedObject(Object);
  QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(300, 250));
  EXPECT_TRUE(Designer.SelectedObjects().empty());
}

} // namespace
