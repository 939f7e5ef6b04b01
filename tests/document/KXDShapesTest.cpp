#include "FakeSurface.h"

#include "document/KXDDrawingHelpers.h"
#include "document/KXDHitTest.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapeDialogs.h"
#include "document/KXDShapes.h"
#include "printengine/KXPPreview.h"
#include "support/PrintableBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A label of 60 x 40 mm printed at (100, 200).
struct TShapeFixture : testing::Test {
  TShapeFixture()
  {
    Surface.Label = {60, 40};
    Surface.ClipShape.OuterType = ctRectangle;
    Surface.ClipShape.Width = 60;
    Surface.ClipShape.Height = 40;
  }

  const TKXPBaseObject& PrintOne(TKXGraphic& Object)
  {
    Object.Print(Preview, 100, 200, 0, 0);
    EXPECT_EQ(Preview.ActivePage().Objects().size(), 1u);
    return *Preview.ActivePage().Objects().back();
  }

  TFakeSurface Surface;
  TKXPPreview Preview;
};

TEST_F(TShapeFixture, EveryShapePrintsItsCallAtTheLabelOrigin)
{
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TKXGraphic>(TKXDesignSurface&)> Make;
    int ShapeID;
  };
  const TCase Cases[] = {
      {"rectangle", [](TKXDesignSurface& S) { return std::make_unique<TKXRect>(S); }, KXPShapeRectangle},
      {"rounded",
       [](TKXDesignSurface& S) {
         auto R = std::make_unique<TKXRect>(S);
         R->SetRoundWidth(2);
         return R;
       },
       KXPShapeRoundRect},
      {"ellipse", [](TKXDesignSurface& S) { return std::make_unique<TKXEllipse>(S); }, KXPShapeEllipse},
      {"gradient", [](TKXDesignSurface& S) { return std::make_unique<TKXGradRect>(S); }, KXPShapeGradRect},
      {"disc", [](TKXDesignSurface& S) { return std::make_unique<TKXCDDisc>(S); }, KXPShapeEllipse},
  };
  for (const TCase& Case : Cases) {
    Preview.Clear();
    auto Object = Case.Make(Surface);
    Object->SetObjectBounds(5, 2, 10, 6);
    const auto& Printed = dynamic_cast<const TKXPSimpleShape&>(PrintOne(*Object));
    EXPECT_EQ(Printed.ShapeID(), Case.ShapeID) << Case.Name;
    EXPECT_EQ((TBox{Printed.X(), Printed.Y(), Printed.X2, Printed.Y2}), (TBox{10500, 20200, 11500, 20800}))
        << Case.Name;
    EXPECT_EQ(Printed.OuterClip, (TKXPClipInfo{ctRectangle, 100, 200, 160, 240, 0, 0})) << Case.Name;
  }
}

TEST_F(TShapeFixture, RoundedCornersPrintAsTheyShow)
{
  TKXRect Rect(Surface);
  Rect.SetObjectBounds(5, 2, 20, 20);
  Rect.SetRoundWidth(2);
  const auto& Printed = dynamic_cast<const TKXPRoundRectShape&>(PrintOne(Rect));
  // The corner ellipse is twice the radius, on screen and on paper.
  EXPECT_EQ(Printed.X3, 400);
  EXPECT_EQ(Printed.Y3, 0);
}

TEST_F(TShapeFixture, GradientPrintsItsColoursAndFrame)
{
  TKXGradRect Grad(Surface);
  Grad.SetObjectBounds(5, 2, 10, 6);
  Grad.SetStartColor(clRed);
  Grad.SetEndColor(clBlue);
  Grad.SetDirection(gdBottomToTop);
  Grad.SetPrecision(12);
  Grad.SetShowFrame(true);
  const auto& Printed = dynamic_cast<const TKXPGradRectShape&>(PrintOne(Grad));
  EXPECT_EQ(Printed.StartColor, clRed);
  EXPECT_EQ(Printed.EndColor, clBlue);
  EXPECT_EQ(Printed.Direction, gdBottomToTop);
  EXPECT_EQ(Printed.Precision, 12);
  EXPECT_TRUE(Printed.ShowFrame);
}

TEST_F(TShapeFixture, LinesPrintBetweenTheirEndsInsideTheMargin)
{
  // Shown with the label's corner on pixel 76, 113 of the surface (20.1 mm
  // right, 29.9 mm down), where a view puts it.
  Surface.LabelX = PixelsToMM(76, 96);
  Surface.LabelY = PixelsToMM(113, 96);
  TKXLine Line(Surface);
  // Dragged from bottom-left to top-right: 76 x 38 pixels are 20.1 x 10.05 mm.
  Line.SetObjectBounds(TRect{100, 238, 176, 200});
  EXPECT_EQ(Line.LineDirection(), ldLBRT);
  const auto& Plain = dynamic_cast<const TKXPLineObject&>(PrintOne(Line));
  EXPECT_EQ(Plain.ShapeID(), KXPShapeLine);
  EXPECT_EQ((TBox{Plain.X(), Plain.Y(), Plain.X2, Plain.Y2}), (TBox{10635, 23307, 12646, 22302}));

  Preview.Clear();
  Line.SetArrow(asDiamond, 2, asSolidArrow2, 3);
  const auto& Arrow = dynamic_cast<const TKXPArrowObject&>(PrintOne(Line));
  EXPECT_EQ(Arrow.StartArrowStyle, asDiamond);
  EXPECT_EQ(Arrow.EndArrowStyle, asSolidArrow2);
  EXPECT_EQ(Arrow.EndArrowSize.AsUnits(), 300);
  EXPECT_EQ(Arrow.LineDirection, ldLBRT);
}

TEST(LineGeometry, DirectionFollowsTheDrag)
{
  TFakeSurface Surface;
  const struct {
    TRect Drag;
    TLineDirection Direction;
  } Cases[] = {
      {{10, 10, 50, 40}, ldLTRB}, {{10, 40, 50, 10}, ldLBRT}, {{50, 40, 10, 10}, ldRBLT}, {{50, 10, 10, 40}, ldRTLB}};
  for (const auto& Case : Cases) {
    TKXLine Line(Surface);
    Line.SetObjectBounds(Case.Drag);
    EXPECT_EQ(Line.LineDirection(), Case.Direction);
    // The object holds the line with a 5 mm (19 pixel) margin all round.
    EXPECT_EQ(Line.BoundsRect(), (TRect{-9, -9, 69, 59}));
    EXPECT_EQ(Line.GetGrabHandlesRect(), QRect(10, 10, 40, 30));
    const QPoint From = Line.BoundsRect().ToQRect().topLeft() + Line.FromPoint();
    EXPECT_EQ(From, QPoint(Case.Drag.Left, Case.Drag.Top));
  }
}

TEST(LineGeometry, HitsNearTheLineOnly)
{
  TFakeSurface Surface;
  TKXLine Line(Surface);
  Line.SetObjectBounds(TRect{100, 100, 200, 100});
  // The margin of 4 pixels counts from the edge of the 0.2 mm pen's ink,
  // beside the line and past its ends.
  EXPECT_TRUE(PressHits(Line, Surface, 150, 104));
  EXPECT_FALSE(PressHits(Line, Surface, 150, 105));
  EXPECT_TRUE(PressHits(Line, Surface, 204, 100));
  EXPECT_FALSE(PressHits(Line, Surface, 205, 100));
  EXPECT_FALSE(PressHits(Line, Surface, 150, 115)) << "inside the margin but far from the line";
  // A line without length is caught around its point.
  EXPECT_TRUE(PtNearLineMM(QPointF(50, 50), QPointF(50, 50), QPointF(53, 52), 4));
  EXPECT_FALSE(PtNearLineMM(QPointF(50, 50), QPointF(50, 50), QPointF(50, 0), 4));
  EXPECT_TRUE(PtNearLineMM(QPointF(0, 10), QPointF(100, 10), QPointF(103, 10), 4));
  EXPECT_FALSE(PtNearLineMM(QPointF(0, 10), QPointF(100, 10), QPointF(104, 10), 4));
  EXPECT_TRUE(PtNearLineMM(QPointF(0, 10), QPointF(100, 10), QPointF(50, 13), 4));
  EXPECT_FALSE(PtNearLineMM(QPointF(0, 10), QPointF(100, 10), QPointF(50, 14), 4));
}

TEST(LineGeometry, ACrossingHandleMirrorsTheLine)
{
  TFakeSurface Surface;
  const struct {
    QPoint Release;
    TLineDirection Direction;
  } Cases[] = {{{300, 300}, ldRBLT}, {{300, 120}, ldRTLB}, {{120, 300}, ldLBRT}, {{150, 150}, ldLTRB}};
  // The top left handle let go at Release, the bottom right end staying.
  const TKXPixelGrid Grid{96, 100, 0, 0};
  for (const auto& Case : Cases) {
    TKXLine Line(Surface);
    Line.SetObjectBounds(TRect{100, 100, 200, 200});
    Line.SetHandleBox({Grid.XMM(Case.Release.x()), Grid.YMM(Case.Release.y()), Grid.XMM(200), Grid.YMM(200)}, &Grid);
    EXPECT_EQ(Line.LineDirection(), Case.Direction) << Case.Release.x() << ", " << Case.Release.y();
    EXPECT_EQ(Line.GetGrabHandlesRect(), NormalizeRect({Case.Release.x(), Case.Release.y(), 200, 200}).ToQRect());
  }
  // Without a grid the box is the line's own in millimetres, its margins around
  // it.
  TKXLine Line(Surface);
  Line.SetLineDirection(ldLTRB);
  Line.SetHandleBox({40, 30, 10, 20}, nullptr);
  EXPECT_EQ(Line.LineDirection(), ldRBLT);
  EXPECT_EQ(Line.ObjectLeftMM(), 5);
  EXPECT_EQ(Line.ObjectTopMM(), 15);
  EXPECT_EQ(Line.ObjectWidthMM(), 40);
  EXPECT_EQ(Line.ObjectHeightMM(), 20);
}

TEST(LineGeometry, ShrinkingStopsAtTheMargins)
{
  TFakeSurface Surface;
  TKXLine Line(Surface);
  Line.SetObjectBounds(TRect{100, 100, 200, 100});
  EXPECT_EQ(Line.SizingRule(), TKXSizingRule::AlongAxis);
  EXPECT_FALSE(Line.SizeBy(0, -1, Surface.Grid())) << "a horizontal line is only its margins high";
  EXPECT_TRUE(Line.SizeBy(5, 0, Surface.Grid()));
}

TEST(RectangleHits, AnEmptyRectangleIsCaughtAtItsOutline)
{
  TFakeSurface Surface;
  TKXRect Rect(Surface);
  Rect.SetObjectBounds(TRect{100, 100, 200, 160});
  EXPECT_FALSE(PressHits(Rect, Surface, 150, 130));
  EXPECT_TRUE(PressHits(Rect, Surface, 103, 130));
  EXPECT_TRUE(PressHits(Rect, Surface, 97, 130));
  Rect.SetBrush({clRed, bsSolid});
  EXPECT_TRUE(PressHits(Rect, Surface, 150, 130));

  TKXEllipse Ellipse(Surface);
  Ellipse.SetObjectBounds(TRect{100, 100, 200, 160});
  EXPECT_FALSE(PressHits(Ellipse, Surface, 150, 130));
  EXPECT_TRUE(PressHits(Ellipse, Surface, 150, 102));
  EXPECT_FALSE(PressHits(Ellipse, Surface, 102, 102)) << "outside the ellipse in the box's corner";
}

TEST(ShapeGradients, ColoursStepEvenlyAndPadLeftFillsTheFront)
{
  EXPECT_EQ(GetGradientColor(clRed, clBlue, 10, 1), clRed);
  EXPECT_EQ(GetGradientColor(clRed, clBlue, 10, 12), clBlue);
  EXPECT_EQ(GetGradientColor(clBlack, clWhite, 5, 2), 0x666666);
  EXPECT_EQ(PadLeftText("42", 5, '0'), "00042");
  EXPECT_EQ(PadLeftText("123456", 4, '0'), "1234");
}

// Answers the shape dialogs as a user would, and remembers what it was shown.
class TAnsweringShapeDialogs : public TKXShapeDialogs {
public:
  bool ShowShapeInfo(TKXShapeDialogFields& Fields) override
  {
    Shown = Fields;
    if (!Ok)
      return false;
    Fields.Brush = {clYellow, bsSolid};
    Fields.PenWidth = 1;
    Fields.RoundWidth = 3;
    Fields.EndArrowStyle = asArrow;
    return true;
  }
  bool ShowGradRectInfo(TKXGradRectDialogFields&) override { return Ok; }
  bool ShowTableInfo(TKXTableDialogFields&) override { return false; }

  bool Ok = true;
  TKXShapeDialogFields Shown;
};

TEST(ShapeDialogs, OkCopiesTheChoiceBackAndCancelChangesNothing)
{
  TFakeSurface Surface;
  TAnsweringShapeDialogs Dialogs;
  Surface.Dialogs = &Dialogs;
  TKXRect Rect(Surface);
  Rect.SetRoundWidth(2);
  Rect.SetRoundHeight(2);
  Dialogs.Ok = false;
  EXPECT_TRUE(Rect.ShowPropertyEditor(2));
  EXPECT_EQ(Dialogs.Shown.Caption, "Curved rectangle Registration information");
  EXPECT_EQ(Rect.Brush().Style, bsClear);
  EXPECT_FALSE(Surface.Modified);

  Dialogs.Ok = true;
  EXPECT_TRUE(Rect.ShowPropertyEditor(2));
  EXPECT_EQ(Rect.Brush(), (TBrush{clYellow, bsSolid}));
  EXPECT_EQ(Rect.RoundWidth(), 3);
  EXPECT_EQ(Rect.Pen().Width, 4);
  EXPECT_TRUE(Surface.Modified);

  TKXLine Line(Surface);
  EXPECT_TRUE(Line.ShowPropertyEditor(2));
  EXPECT_EQ(Dialogs.Shown.Caption, "Line Registration information");
  EXPECT_EQ(Line.EndArrowStyle(), asArrow);
  EXPECT_TRUE(Line.ShowPropertyEditor(1)) << "a new line needs no dialog";
}

} // namespace
