/*
 * Drives a shown page editor with synthetic mouse and key events and checks what becomes of its
 * objects, selection and dialogs. Most tests share a fixture that owns the designer: mouse events
 * go to its viewport, key events to the designer itself, and objects are placed in viewport
 * pixels. Expected sizes are computed with the same pixel to millimetre factor that the fixture
 * sets. Dialogs are replaced through the page's services, so an answer of OK or cancel comes back
 * without a user. Expectations in a table are checked in order, and in the arrow key test each row
 * starts from the result of the one before.
 */
#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDSheet.h"
#include "designer/view/KXDesigner.h"
#include "designer/view/KXDesignerGestures.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLine.h"
#include "document/KXDObjectFactory.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapeDialogs.h"
#include "document/KXDTrackListDialog.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A shown, empty page at 96 pixels per inch: one millimetre is 3.78 pixels.
struct TEditingPage : testing::Test {
  TEditingPage()
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(500, 400);
    Designer.show();
    // An ASSERT returns from the enclosing function and so cannot stand in a constructor, which is
    // why this is an EXPECT. The wait matters because the mouse events that follow are meant for a
    // window that is already on screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Designer));
  }

  QWidget* Surface() { return Designer.viewport(); }
  // Sends two moves, one to the halfway point and one to the end, because a move outline shows
  // only from the second mouse move. The release repeats the end point, so the result does not
  // depend on a last jump.
  void Drag(QPoint From, QPoint To, Qt::KeyboardModifiers Keys = {})
  {
    QTest::mousePress(Surface(), Qt::LeftButton, Keys, From);
    QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, Keys, (From + To) / 2);
    QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, Keys, To);
    QTest::mouseRelease(Surface(), Qt::LeftButton, Keys, To);
  }
  void Click(QPoint At, Qt::KeyboardModifiers Keys = {}) { QTest::mouseClick(Surface(), Qt::LeftButton, Keys, At); }
  TKXGraphic* Place(TObjectType ot, TRect Rect) { return Designer.Creation().AddObject(ot, Rect); }
  // An inch is 25.4 mm and 96 pixels, so 76 pixels give 76 * 25.4 / 96 = 20.108 mm. The result is
  // not rounded, which lets sizes be compared almost exactly.
  static long double MM(int Pixels) { return Pixels * 25.4L / 96; }

  TKXDesigner Designer;
};

// EXPECT_NEAR works on doubles, hence the casts from long double. The tolerance of 1e-9 mm only
// absorbs rounding in the conversions; a difference of one pixel, about 0.26 mm, still fails.
void ExpectMM(long double Actual, long double Expected, const char* What)
{
  EXPECT_NEAR(static_cast<double>(Actual), static_cast<double>(Expected), 1e-9) << What;
}

TEST_F(TEditingPage, DrawingToolsMakeTheirObjects)
{
  struct TCase {
    const char* Name;
    TObjectType Tool;
    QPoint From;
    QPoint To; // equal to From for a click
    Qt::KeyboardModifiers Keys;
    TObjectType Kind;
    long double Width, Height; // mm of the object made
  };
  // A click makes an object of a preset size, while a drag takes the distance covered, even when
  // it runs up and to the left: 176 to 100 is 76 wide. Lines add 10 mm each way for the 5 mm
  // margin around them. With Shift, (60, 10) is flattened to 60 by 0, (10, 60) becomes 0 by 60,
  // and (40, 30) becomes a 45 degree line with both sides at the shorter 30. Rounded rectangles
  // and arrows report the kinds otRect and otLine, so Kind differs from Tool there.
  const TCase Cases[] = {
      {"rectangle click", TObjectType::otRect, {100, 100}, {100, 100}, {}, TObjectType::otRect, MM(76), MM(76)},
      {"rounded click", TObjectType::otRoundRect, {100, 100}, {100, 100}, {}, TObjectType::otRect, MM(76), MM(76)},
      {"ellipse drag", TObjectType::otEllipse, {176, 138}, {100, 100}, {}, TObjectType::otEllipse, MM(76), MM(38)},
      {"gradient click", TObjectType::otGradRect, {50, 50}, {50, 50}, {}, TObjectType::otGradRect, MM(189), MM(113)},
      {"line click", TObjectType::otLine, {100, 100}, {100, 100}, {}, TObjectType::otLine, MM(76) + 10, 10},
      {"Shift line, flat",
       TObjectType::otLine,
       {100, 100},
       {160, 110},
       Qt::ShiftModifier,
       TObjectType::otLine,
       MM(60) + 10,
       10},
      {"Shift line, diagonal",
       TObjectType::otLine,
       {100, 100},
       {140, 130},
       Qt::ShiftModifier,
       TObjectType::otLine,
       MM(30) + 10,
       MM(30) + 10},
      {"Shift line, steep",
       TObjectType::otArrow,
       {100, 100},
       {110, 160},
       Qt::ShiftModifier,
       TObjectType::otLine,
       10,
       MM(60) + 10},
  };
  for (const TCase& Case : Cases) {
    // Clearing at the start of a pass, not at its end, leaves the last case's object on the page
    // for the arrow check after the loop.
    Designer.DeleteAll();
    Designer.SetDrawObjectType(Case.Tool);
    if (Case.From == Case.To)
      Click(Case.From);
    else
      Drag(Case.From, Case.To, Case.Keys);
    // Must be an ASSERT, since the next line reads element 0 and an empty list would be read out
    // of range.
    ASSERT_EQ(Designer.ObjectCount(), 1) << Case.Name;
    const TKXGraphic& Made = *Designer.Objects()[0];
    EXPECT_EQ(Made.ObjectType(), Case.Kind) << Case.Name;
    ExpectMM(Made.ObjectWidthMM(), Case.Width, Case.Name);
    ExpectMM(Made.ObjectHeightMM(), Case.Height, Case.Name);
    EXPECT_TRUE(Designer.IsObjectSelected(&Made)) << Case.Name;
    EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty()) << Case.Name;
    EXPECT_TRUE(Designer.Modified()) << Case.Name;
  }
  // This is the object of the last case, the only one drawn with otArrow. A case added after it
  // would put a different object here and break the checks on the arrow ends.
  const auto* Arrow = dynamic_cast<const TKXLine*>(Designer.Objects()[0].get());
  ASSERT_NE(Arrow, nullptr);
  EXPECT_EQ(Arrow->EndArrowStyle(), asSolidArrow);
  EXPECT_EQ(Arrow->StartArrowStyle(), asNone);
}

TEST_F(TEditingPage, SingleDrawModeGoesBackToSelecting)
{
  Designer.SetSingleDrawMode(true);
  Designer.SetDrawObjectType(TObjectType::otEllipse);
  int Changes = 0;
  // Hooked up after the tool was chosen, so that choice is not counted. The one change expected is
  // the return to otNone once the ellipse is made.
  Designer.Events().AfterDrawObjectTypeChange = [&](TKXDesigner*, TObjectType ot) {
    ++Changes;
    EXPECT_EQ(ot, TObjectType::otNone);
  };
  Click({80, 80});
  EXPECT_EQ(Designer.DrawObjectType(), TObjectType::otNone);
  EXPECT_EQ(Changes, 1);
}

TEST_F(TEditingPage, RubberBandSelectsWhatItCoversOrTouches)
{
  TKXGraphic* Inside = Place(TObjectType::otRect, {50, 50, 90, 80});
  TKXGraphic* Half = Place(TObjectType::otEllipse, {150, 50, 250, 120});
  TKXGraphic* Diagonal = Place(TObjectType::otLine, {300, 200, 360, 260});
  Designer.UnselectAll();
  // The first three bands span 40..200 by 40..130. They hold Inside completely but cut Half, which
  // reaches to 250, so Half is taken only with Control. The last band spans 325..335 by 235..325,
  // and only its corner (335, 235) meets the diagonal from (300, 200) to (360, 260). Each band
  // starts on empty page, because a press on an object would begin a move instead.
  const struct {
    QPoint From, To;
    Qt::KeyboardModifiers Keys;
    std::vector<TObjectOrGroup> Selected;
  } Cases[] = {
      {{40, 40}, {200, 130}, {}, {Inside}},
      {{200, 130}, {40, 40}, {}, {Inside}},
      {{200, 130}, {40, 40}, Qt::ControlModifier, {Inside, Half}},
      // A band touching the middle of a 45 degree line catches it.
      {{325, 325}, {335, 235}, Qt::ControlModifier, {Diagonal}},
  };
  for (const auto& Case : Cases) {
    Designer.UnselectAll();
    Drag(Case.From, Case.To, Case.Keys);
    EXPECT_EQ(Designer.SelectedObjects(), Case.Selected);
    EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
  }
}

TEST_F(TEditingPage, ClicksSelectAndShiftTogglesAndEscRestores)
{
  TKXGraphic* First = Place(TObjectType::otRect, {50, 50, 90, 80});
  TKXGraphic* Second = Place(TObjectType::otRect, {150, 50, 190, 80});
  Click({50, 60});
  EXPECT_EQ(Designer.SelectedObjects(), std::vector<TObjectOrGroup>{First});
  // Shift adds an unselected object at the end of the selection and takes a selected one out. The
  // comparisons are between vectors, so the order of selection counts as well.
  Click({150, 60}, Qt::ShiftModifier);
  EXPECT_EQ(Designer.SelectedObjects(), (std::vector<TObjectOrGroup>{First, Second}));
  Click({50, 60}, Qt::ShiftModifier);
  EXPECT_EQ(Designer.SelectedObjects(), std::vector<TObjectOrGroup>{Second});

  const TRect Before = Second->BoundsRect();
  // The gesture is spelled out instead of using Drag because Escape has to arrive while the button
  // is still down. The release that follows must then find no gesture to finish, or the object
  // would still move by (50, 30).
  QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(150, 60));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(160, 70));
  QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, {}, QPoint(200, 90));
  EXPECT_FALSE(Designer.Gestures().TrackingShapes().empty());
  QTest::keyClick(&Designer, Qt::Key_Escape);
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(200, 90));
  EXPECT_EQ(Second->BoundsRect(), Before);
  EXPECT_TRUE(Designer.Gestures().TrackingShapes().empty());
}

TEST_F(TEditingPage, ArrowKeysNudgeAndSizeUnlessLocked)
{
  TKXGraphic* Box = Place(TObjectType::otRect, {50, 50, 90, 80});
  TKXGraphic* Locked = Place(TObjectType::otRect, {150, 50, 190, 80});
  Locked->SetLock(true);
  Designer.SelectAll();
  // Each row continues from the previous result. A plain arrow moves by 1 pixel and Control makes
  // it 5; with Shift the right or bottom edge moves instead of the whole object. So Shift+Right
  // takes the right edge from 91 to 92, Shift+Control+Up takes the bottom from 85 to 80, and
  // Control+Left then shifts both sides by 5, from 51..92 to 46..87.
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Keys;
    TRect Expected;
  } Cases[] = {
      {Qt::Key_Right, {}, {51, 50, 91, 80}},
      {Qt::Key_Down, Qt::ControlModifier, {51, 55, 91, 85}},
      {Qt::Key_Right, Qt::ShiftModifier, {51, 55, 92, 85}},
      {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, {51, 55, 92, 80}},
      {Qt::Key_Left, Qt::ControlModifier, {46, 55, 87, 80}},
  };
  for (const auto& Case : Cases) {
    QTest::keyClick(&Designer, Case.Key, Case.Keys);
    EXPECT_EQ(Box->BoundsRect(), Case.Expected);
    EXPECT_EQ(Locked->BoundsRect(), (TRect{150, 50, 190, 80}));
  }
  // Objects count from the label's corner, wherever the surface shows it.
  ExpectMM(Box->ObjectLeftMM() + Designer.Sheet().LeftMM(), MM(46), "left follows the pixels");
  // A locked object refuses a drag too.
  Designer.UnselectAll();
  Drag({150, 60}, {200, 100});
  EXPECT_EQ(Locked->BoundsRect(), (TRect{150, 50, 190, 80}));
  // The press of the refused drag still selected the locked object, so Delete acts on it. The lock
  // holds off moving and sizing but not deletion, and Box is what remains.
  QTest::keyClick(&Designer, Qt::Key_Delete);
  EXPECT_EQ(Designer.ObjectCount(), 1);
  EXPECT_EQ(Designer.Objects()[0].get(), Box);
}

// Counts the shape dialogs and closes each with OK and a yellow fill.
class TCountingShapeDialogs : public TKXShapeDialogs {
public:
  // Keeps a reference to the caller's counter, which must therefore outlive this object.
  explicit TCountingShapeDialogs(int& Count) : FCount(Count) {}
  // Writing into Fields and returning true stands for OK. The designer then carries the fields
  // over to the object, which the double click test sees as a yellow brush.
  bool ShowShapeInfo(TKXShapeDialogFields& Fields) override
  {
    ++FCount;
    Fields.Brush = {clYellow, bsSolid};
    return true;
  }
  // Counts and accepts in one expression: with a counter that starts at 0, the incremented value
  // is above 0 and the result is true.
  bool ShowGradRectInfo(TKXGradRectDialogFields&) override { return ++FCount > 0; }
  bool ShowTableInfo(TKXTableDialogFields&) override { return false; }

private:
  int& FCount;
};

// The page's serial repeat belongs to its serial texts: it stays while one is
// left and goes with the last, so a serial text placed later starts plain.
TEST_F(TEditingPage, DeletingTheLastSerialTextDropsTheRepeat)
{
  // Differs from a default constructed repeat, so the later comparisons can tell a kept repeat
  // from a dropped one.
  const TKXFxLabelRepeat Repeat{true, 3, 2, 5};
  Designer.Page().SetFxLabelRepeat(Repeat);
  TKXGraphic* First = Designer.AdoptObject(std::make_unique<TKXFxLabel>(Designer.Page()));
  TKXGraphic* Second = Designer.AdoptObject(std::make_unique<TKXFxLabel>(Designer.Page()));
  Place(TObjectType::otRect, {300, 300, 340, 330});
  Designer.UnselectAll();
  Designer.AddSelectedObject(First);
  // Deletes through the direct call, while the second text goes through the Delete key, so both
  // routes are covered. The rectangle placed above shows that only serial texts count: it is still
  // on the page when the repeat is dropped.
  Designer.RemoveSelectedObject();
  EXPECT_EQ(Designer.Page().FxLabelRepeat(), Repeat);
  Designer.UnselectAll();
  Designer.AddSelectedObject(Second);
  QTest::keyClick(&Designer, Qt::Key_Delete);
  EXPECT_EQ(Designer.Page().FxLabelRepeat(), TKXFxLabelRepeat{});
  EXPECT_EQ(Designer.ObjectCount(), 1);
}

TEST_F(TEditingPage, DoubleClickOpensThePropertyDialogAndSwallowsTheNextPress)
{
  int Shown = 0;
  TCountingShapeDialogs Dialogs(Shown);
  TKXPageServices Services;
  Services.ShapeDialogs = &Dialogs;
  Designer.SetServices(Services);
  TKXGraphic* Box = Place(TObjectType::otRect, {50, 50, 90, 80});
  // Clears the flag that placing the box may have set, so that a true value below comes from the
  // dialog's change.
  Designer.SetModified(false);
  QTest::mouseDClick(Surface(), Qt::LeftButton, {}, QPoint(50, 60));
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(50, 60));
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Box->Brush(), (TBrush{clYellow, bsSolid}));
  EXPECT_TRUE(Designer.Modified());
  QTest::mouseDClick(Surface(), Qt::LeftButton, {}, QPoint(300, 300));
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_EQ(Shown, 1) << "no object, no dialog";

  // The press that a double click brings is ignored: the selection stays.
  Designer.AddSelectedObject(Box);
  // Calls the gesture handlers directly to control the exact sequence. The first press after the
  // double click is swallowed and Box stays selected; the second is an ordinary press on empty
  // page and clears the selection.
  Designer.Gestures().KXDblClick(300, 300, TObjectType::otDesigner);
  Designer.Gestures().KXMouseDown(Qt::LeftButton, {}, 300, 300, TObjectType::otDesigner);
  EXPECT_TRUE(Designer.IsObjectSelected(Box));
  Designer.Gestures().KXMouseDown(Qt::LeftButton, {}, 300, 300, TObjectType::otDesigner);
  EXPECT_FALSE(Designer.IsObjectSelected(Box));
  // Dialogs ends with this test body, but the designer belongs to the fixture and lives longer, so
  // its pointer to the dialogs is taken away first.
  Designer.SetServices({});
}

TEST_F(TEditingPage, RightClickShowsTheObjectOrThePageMenu)
{
  QMenu ObjectMenu;
  QMenu PageMenu;
  ObjectMenu.addAction("Object");
  PageMenu.addAction("Page");
  Designer.SetPopupObject(&ObjectMenu);
  Designer.SetPopupDesigner(&PageMenu);
  TKXGraphic* First = Place(TObjectType::otRect, {50, 50, 90, 80});
  TKXGraphic* Second = Place(TObjectType::otRect, {150, 50, 190, 80});
  Designer.SelectAll();

  // Only a press is sent, as the menu opens on the press and not on the release. Each menu is
  // hidden again afterwards so that the next visibility check speaks for its own press.
  QTest::mousePress(Surface(), Qt::RightButton, {}, QPoint(50, 60));
  EXPECT_TRUE(ObjectMenu.isVisible());
  EXPECT_EQ(Designer.SelectedObjects().size(), 2u) << "a press inside the selection keeps it";
  ObjectMenu.hide();

  Designer.UnselectAll();
  Designer.AddSelectedObject(First);
  QTest::mousePress(Surface(), Qt::RightButton, {}, QPoint(150, 60));
  // A right press outside the selection replaces it with the object hit, so the menu's commands
  // apply to what was clicked.
  EXPECT_EQ(Designer.SelectedObjects(), std::vector<TObjectOrGroup>{Second});
  ObjectMenu.hide();

  QTest::mousePress(Surface(), Qt::RightButton, {}, QPoint(300, 300));
  EXPECT_TRUE(PageMenu.isVisible());
  EXPECT_FALSE(ObjectMenu.isVisible());
  PageMenu.hide();
}

TEST(ObjectFactory, MakesTheShapesAndNothingForTheOtherKinds)
{
  TKXDesigner Designer;
  EXPECT_EQ(Designer.Creation().CreateObject(TObjectType::otSheet), nullptr);
  EXPECT_EQ(Designer.Creation().CreateObject(TObjectType::otNone), nullptr);
  auto Rounded = Designer.Creation().CreateObject(TObjectType::otRoundRect);
  ASSERT_NE(Rounded, nullptr);
  EXPECT_EQ(Rounded->ObjectType(), TObjectType::otRect);
  EXPECT_EQ(static_cast<TKXRect&>(*Rounded).RoundWidth(), 2);
  EXPECT_EQ(Designer.ObjectCount(), 0) << "the caller places what the factory makes";
  // The table is indexed by the enum's numeric value, so its rows must stay in the order of
  // TObjectType. These entries are spot checks that would catch a row inserted or moved in only
  // one of the two.
  EXPECT_EQ(DefaultObjectSize[static_cast<size_t>(TObjectType::otZipBarcode)].Width, 69.22L);
  EXPECT_EQ(DefaultObjectSize[static_cast<size_t>(TObjectType::otVLabel)].Height, 40);
  EXPECT_EQ(DefaultObjectSize[static_cast<size_t>(TObjectType::otGroupInfo)].Width, 0);
}

} // namespace

namespace {

// Returning false stands for a cancelled folder reading; the fields are left untouched.
class TCancelledTrackListDialog : public TKXTrackListDialog {
public:
  bool ShowReadMP3(TKXTrackListFields&) override { return false; }
};

// Drawing a track list whose folder reading is cancelled places nothing and
// gives the selection tool back, even where tools stay after drawing.
TEST_F(TEditingPage, ACancelledTrackListLeavesTheSelectionTool)
{
  TCancelledTrackListDialog Dialog;
  TKXPageServices Services;
  Services.TrackListDialog = &Dialog;
  Designer.SetServices(Services);
  // With single draw mode on, the tool would go back to otNone after drawing anyway. Turning it
  // off makes the cancellation the only reason for the change checked below.
  Designer.SetSingleDrawMode(false);
  Designer.SetDrawObjectType(TObjectType::otAutoCD);
  Drag({40, 40}, {200, 120});
  EXPECT_EQ(Designer.ObjectCount(), 0);
  EXPECT_EQ(Designer.DrawObjectType(), TObjectType::otNone);
}

} // namespace
