#include "BoxObject.h"
#include "PageSupport.h"
#include "designer/KXDGrabHandles.h"
#include "designer/KXDesigner.h"
#include "designer/KXDesignerGestures.h"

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
  TGrabHandle& Handle(int Position) { return Designer.GrabHandlesOf(Object)->Handle(Position); }

  TKXDesigner Designer;
  TKXGraphic* Object = nullptr;
};

TEST_F(TTrackingPage, DraggingAnObjectSelectsAndMovesIt)
{
  int Modified = 0;
  Designer.Events().ChangeModified = [&](TKXDesigner*) { ++Modified; };
  QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(120, 120));
  EXPECT_TRUE(Designer.IsObjectSelected(Object));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(125, 121));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(140, 150));
  ASSERT_EQ(Designer.Gestures().TrackingShapes().size(), 1u);
  EXPECT_EQ(Designer.Gestures().TrackingShapes()[0].Bounds, (TRect{120, 130, 170, 170}));
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(140, 150));
  EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
  EXPECT_EQ(Object->BoundsRect(), (TRect{120, 130, 170, 170}));
  EXPECT_EQ(Handle(8).geometry().topLeft(), QPoint(167, 167));
  EXPECT_EQ(Modified, 1);
}

TEST_F(TTrackingPage, EveryHandleResizesFromItsEdges)
{
  const struct {
    int Position;
    TRect Expected;
  } Cases[] = {
      {1, {110, 120, 150, 140}}, {2, {100, 120, 150, 140}}, {3, {100, 120, 160, 140}}, {4, {110, 100, 150, 140}},
      {5, {100, 100, 160, 140}}, {6, {110, 100, 150, 160}}, {7, {100, 100, 150, 160}}, {8, {100, 100, 160, 160}},
  };
  Designer.AddSelectedObject(Object);
  for (const auto& Case : Cases) {
    Object->SetObjectBounds(TRect{100, 100, 150, 140});
    Designer.UpdateSelectedObject(Object);
    DragWidget(&Handle(Case.Position), QPoint(3, 3), QPoint(13, 23));
    EXPECT_EQ(Object->BoundsRect(), Case.Expected) << "handle " << Case.Position;
    EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
  }
}

TEST_F(TTrackingPage, ShiftKeepsACornerDragDiagonal)
{
  Designer.AddSelectedObject(Object);
  DragWidget(&Handle(3), QPoint(3, 3), QPoint(33, -7), Qt::ShiftModifier);
  EXPECT_EQ(Object->BoundsRect(), (TRect{100, 90, 160, 140}));
}

TEST_F(TTrackingPage, DraggingPastTheOppositeEdgeMirrors)
{
  Designer.AddSelectedObject(Object);
  DragWidget(&Handle(5), QPoint(3, 3), QPoint(-67, 3));
  EXPECT_EQ(Object->BoundsRect(), (TRect{80, 100, 100, 140}));
}

TEST_F(TTrackingPage, LockedObjectStaysPut)
{
  Object->SetLock(true);
  DragWidget(Surface(), QPoint(120, 120), QPoint(160, 160));
  DragWidget(&Handle(8), QPoint(3, 3), QPoint(30, 30));
  EXPECT_EQ(Object->BoundsRect(), (TRect{100, 100, 150, 140}));
  EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
}

TEST_F(TTrackingPage, GroupedObjectScalesWithItsGroup)
{
  Object->SetGroupID(1);
  Object->SetTopMostGroupRect({0, 0, 200, 100});
  Designer.AddSelectedObject(Object);
  // The right-centre handle sits at (150, 120); drag it 40 pixels right.
  DragWidget(&Handle(5), QPoint(3, 3), QPoint(43, 3));
  EXPECT_EQ(Object->Left(), 120);
  EXPECT_EQ(Object->Left() + Object->Width(), 180);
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
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(90, 90));
    QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(200, 180));
    QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(220, 200));
    ASSERT_EQ(Designer.Gestures().TrackingShapes().size(), 1u);
    QTest::keyClick(&Designer, Qt::Key_Escape);
    EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(220, 200));
    EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
    EXPECT_EQ(Designer.ObjectCount(), 1);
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
