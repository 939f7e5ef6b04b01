/*
 * Checks how the main window reflects the state of the page: which ribbon commands are enabled for
 * a selection, what the shape and position boxes show, and what the title and status bar say. The
 * tests put shapes on a page, change the selection and read the window's actions and widgets.
 * AddShape leaves the selection to the test, so each case decides itself what is selected.
 */
#include "MainWindowPage.h"

#include "designer/view/KXDObjectCreation.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "shell/uMainPendingCommands.h"
#include "shell/uMainPositionBox.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include <set>
#include <string>

namespace {

using ot = TObjectType;

class CommandState : public TMainWindowPage {
protected:
  // The page takes ownership of the shape; the returned pointer is for use by the test. Shapes
  // start at 20 x 10 mm, and tests that need another size set new bounds.
  TKXGraphic* AddShape(std::unique_ptr<TKXGraphic> Shape, long double LeftMM, long double TopMM)
  {
    TKXGraphic* Added = Page()->AdoptObject(std::move(Shape));
    Added->SetObjectBounds(LeftMM, TopMM, 20, 10);
    return Added;
  }

  QString BoxText(const char* Box) const { return Window->findChild<TPositionBox*>(Box)->text(); }

  // Which of the watched commands are enabled.
  std::set<std::string> EnabledCommands() const
  {
    std::set<std::string> Result;
    // Commands missing from this list are not noticed by the comparison, so a command added to an
    // expectation has to be added here too.
    for (const char* Command : {"btnCut",
                                "btnCopy",
                                "btnDelete",
                                "lbtnPaste",
                                "btnBringToFront",
                                "btnSendToBack",
                                "btnObjAdjustCenter",
                                "btnObjSameLabel",
                                "btnObjLock",
                                "btnObjBind",
                                "btnObjRelease",
                                "btnObjHorzLeft",
                                "btnObjVertEqual",
                                "lbtnHomeImage",
                                "btnImageEdit",
                                "lbtn90CW",
                                "cbFont",
                                "cbFontSize",
                                "btnBold",
                                "btnItalic",
                                "btnStrikeOut",
                                "btnFontColor",
                                "btnHArLeft",
                                "btnVArTop",
                                "eiFigureFillColor",
                                "eiFigureDrawColor",
                                "cbFigureTransfer",
                                "seLeft",
                                "seTop",
                                "seWidth",
                                "seHeight"}) {
      if (Enabled(Command))
        Result.insert(Command);
    }
    return Result;
  }
};

TEST_F(CommandState, ASelectionEnablesExactlyItsCommands)
{
  AddPage(AddressStock());
  TKXGraphic* First = AddShape(std::make_unique<TKXRect>(Page()->Page()), 5, 5);
  TKXGraphic* Second = AddShape(std::make_unique<TKXRect>(Page()->Page()), 30, 5);
  TKXGraphic* Line = AddShape(std::make_unique<TKXLine>(Page()->Page()), 5, 15);
  // These commands are expected for each non-empty selection in the table; With adds the ones
  // special to a case.
  const std::set<std::string> Editing = {"btnCut",          "btnCopy",       "btnDelete",          "btnObjLock",
                                         "btnBringToFront", "btnSendToBack", "btnObjAdjustCenter", "btnObjSameLabel"};
  const auto With = [&Editing](std::initializer_list<const char*> More) {
    std::set<std::string> Result = Editing;
    Result.insert(More.begin(), More.end());
    return Result;
  };
  // The position boxes are expected for a single object, grouping and aligning for two. The colour
  // boxes are expected for rectangles but neither for a line nor for a rectangle with a line.
  const struct {
    const char* Name;
    std::vector<TKXGraphic*> Selection;
    std::set<std::string> Expected;
  } Cases[] = {
      {"none", {}, {}},
      {"one rectangle",
       {First},
       With({"eiFigureFillColor", "eiFigureDrawColor", "cbFigureTransfer", "seLeft", "seTop", "seWidth", "seHeight"})},
      {"one line", {Line}, With({"seLeft", "seTop", "seWidth", "seHeight"})},
      // Selected one after the other, the shape boxes keep the first rectangle's state.
      {"two rectangles",
       {First, Second},
       With({"btnObjBind", "btnObjHorzLeft", "btnObjVertEqual", "eiFigureFillColor", "eiFigureDrawColor",
             "cbFigureTransfer"})},
      {"a rectangle and a line", {First, Line}, With({"btnObjBind", "btnObjHorzLeft", "btnObjVertEqual"})},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Each case starts from an empty selection and adds its objects one by one, as the order
    // matters for the shape boxes.
    Page()->UnselectAll();
    for (TKXGraphic* Selected : Case.Selection)
      Page()->AddSelectedObject(Selected);
    // Commands still to come stay off whatever their rule says.
    std::set<std::string> Expected;
    // Pending commands are taken out of the expectation, so the table can state the full rule and
    // needs no change when a command stops being pending.
    for (const std::string& Name : Case.Expected)
      if (!PendingCommands::IsPending(QString::fromStdString(Name)))
        Expected.insert(Name);
    EXPECT_EQ(EnabledCommands(), Expected);
  }
  // Paste follows the clipboard, not the selection.
  Page()->AddSelectedObject(First);
  // The rectangle is copied while selected and then deselected, so Paste can be enabled only
  // because of the clipboard.
  Page()->Clipboard().CopyToClipboard();
  Page()->UnselectAll();
  EXPECT_TRUE(Enabled("lbtnPaste"));
}

TEST_F(CommandState, AGroupOffersUngroupingAndWithAnotherObjectGrouping)
{
  AddPage(AddressStock());
  TKXGraphic* First = AddShape(std::make_unique<TKXRect>(Page()->Page()), 5, 5);
  TKXGraphic* Second = AddShape(std::make_unique<TKXRect>(Page()->Page()), 30, 5);
  TKXGraphic* Third = AddShape(std::make_unique<TKXRect>(Page()->Page()), 5, 15);
  Page()->AddSelectedObject(First);
  Page()->AddSelectedObject(Second);
  Page()->BindGroup();
  // Grouping replaces the two selected objects with one group, which stays selected. A single
  // group can be released, but there is nothing to bind it with.
  ASSERT_EQ(Page()->SelectedObjects().size(), 1u);
  ASSERT_NE(AsGroup(Page()->SelectedObjects().front()), nullptr);
  EXPECT_TRUE(Enabled("btnObjRelease"));
  EXPECT_FALSE(Enabled("btnObjBind"));
  EXPECT_FALSE(Enabled("cbFont"));

  // Adding to the selection keeps the group in it, so releasing remains possible while binding and
  // aligning become available. The fill colour stays off, as the selection is no longer made of
  // plain shapes alone.
  Page()->AddSelectedObject(Third);
  EXPECT_TRUE(Enabled("btnObjRelease"));
  EXPECT_TRUE(Enabled("btnObjBind"));
  EXPECT_TRUE(Enabled("btnObjHorzLeft"));
  EXPECT_FALSE(Enabled("eiFigureFillColor"));
}

TEST_F(CommandState, ShapeBoxesShowTheSelectedShapeAndKeepItForTwoShapes)
{
  AddPage(AddressStock());
  TKXGraphic* First = AddShape(std::make_unique<TKXRect>(Page()->Page()), 5, 5);
  // A clear brush still carries its colour: the transparency box has to be checked while the fill
  // box shows red.
  First->SetBrush({clRed, bsClear});
  First->SetPen({clBlue, psSolid, TPenMode::pmCopy, 1});
  TKXGraphic* Second = AddShape(std::make_unique<TKXRect>(Page()->Page()), 30, 5);

  Page()->AddSelectedObject(First);
  EXPECT_TRUE(Window->Action("cbFigureTransfer")->isChecked());
  EXPECT_EQ(Window->Action("eiFigureFillColor")->data().value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(Window->Action("eiFigureDrawColor")->data().value<QColor>(), QColor(Qt::blue));
  // The second rectangle has its own brush, yet the box has to keep the red of the first.
  Page()->AddSelectedObject(Second);
  EXPECT_EQ(Window->Action("eiFigureFillColor")->data().value<QColor>(), QColor(Qt::red));

  // Starting again with one rectangle and then deselecting it checks that the fill box does not
  // stay enabled once nothing is selected.
  Page()->UnselectAll();
  Page()->AddSelectedObject(First);
  Page()->UnselectAll();
  EXPECT_FALSE(Enabled("eiFigureFillColor"));
}

TEST_F(CommandState, PositionBoxesShowTheRulerUnitCutToTwoDecimals)
{
  // Digits past the second decimal are cut toward zero, not rounded: 12.3456 gives 12.34 and
  // -3.999 gives -3.99. Trailing zeros go, and -0.004 becomes 0 without a sign. Values such as 4.1
  // * 3 have no exact binary form and may lie just below the decimal number, so a bare cut could
  // give 12.29 instead of 12.3.
  const struct {
    long double Value;
    const char* Text;
  } Texts[] = {{12, "12"},     {12.3456L, "12.34"}, {4.1L, "4.1"},     {0.07L, "0.07"},     {-3.999L, "-3.99"},
               {-0.004L, "0"}, {4.1L * 3, "12.3"},  {19.99L, "19.99"}, {25.4L / 25.4L, "1"}};
  for (const auto& Case : Texts)
    EXPECT_EQ(CutPositionText(Case.Value), Case.Text) << static_cast<double>(Case.Value);

  AddPage(AddressStock());
  TKXGraphic* Rect = AddShape(std::make_unique<TKXRect>(Page()->Page()), 0, 0);
  // Bounds are set in millimetres whatever the ruler unit. In inches 30 mm is 1.1811, shown as
  // 1.18, and 2.54 mm is 0.1.
  const struct {
    TRulerUnit Unit;
    long double LeftMM;
    long double WidthMM;
    const char* Left;
    const char* Width;
  } Boxes[] = {{TRulerUnit::ruMM, 4.1L, 12.3456L, "4.1 mm", "12.34 mm"},
               {TRulerUnit::ruMM, 12, 20, "12 mm", "20 mm"},
               {TRulerUnit::ruInch, 25.4L, 30, "1 in", "1.18 in"},
               {TRulerUnit::ruInch, 2.54L, 50.8L, "0.1 in", "2 in"}};
  for (const auto& Case : Boxes) {
    SCOPED_TRACE(Case.Left);
    Page()->SetRulerUnit(Case.Unit);
    Rect->SetObjectBounds(Case.LeftMM, 7, Case.WidthMM, 10);
    // Selecting the rectangle afresh lets the boxes take up the unit and bounds just set.
    Page()->UnselectAll();
    Page()->AddSelectedObject(Rect);
    EXPECT_EQ(BoxText("seLeft"), Case.Left);
    EXPECT_EQ(BoxText("seWidth"), Case.Width);
  }
  // The first rectangle is still selected, so this makes two. The boxes then show zero, in inches
  // because the last case left that unit set, and are disabled.
  Page()->AddSelectedObject(AddShape(std::make_unique<TKXRect>(Page()->Page()), 30, 0));
  EXPECT_EQ(BoxText("seLeft"), "0 in");
  EXPECT_FALSE(Enabled("seLeft"));
}

// The title bar names the open design and marks it while a change is unsaved.
TEST_F(CommandState, TheTitleNamesTheDesignAndMarksAnUnsavedChange)
{
  StartOnChosenStock("Avery", "Address Labels", "5160");
  EXPECT_EQ(Window->windowHandle()->title(), "[New Design.kvz] - Quorvel Vanta Mark 9");
  Page()->Creation().AddObject(ot::otRect, {60, 100, 100, 130});
  EXPECT_EQ(Window->windowHandle()->title(), "[New Design.kvz]* - Quorvel Vanta Mark 9");
  // Clearing the modified flag on the document is enough to remove the star; nothing is saved
  // here.
  Window->Document().SetModified(false);
  EXPECT_EQ(Window->windowHandle()->title(), "[New Design.kvz] - Quorvel Vanta Mark 9");
}

// Adds access to the label information panel and keeps the command helpers of its base.
class StatusBar : public CommandState {
protected:
  QString LabelInfo() const { return Window->findChild<QLabel*>("stbarLabelInfo")->text(); }
};

TEST_F(StatusBar, TheLabelInformationFollowsTheStocksDisplayUnit)
{
  // Nominal lengths are text in millimetres. For a stock shown in inches they are converted: 66.68
  // / 25.4 is 2.625 and appears as 2.63. They are set before the page is added, since the panel is
  // read right after that.
  Window->mstrLblWidth = "66.68";
  Window->mstrLblHeight = "25.4";
  AddPage(AddressStock());
  EXPECT_EQ(LabelInfo(),
            " Address labels: 5160 (US-Letter [8.5 x 11.0 Inch], Size: 2.63 x 1.00 Inch,  Label: 10 x 3 = 30)");

  // Starts from the address stock and replaces what the panel shows. LabelCols comes first in the
  // text, so 8 and 3 give "8 x 3 = 24".
  TKXSheetInfo A4 = AddressStock();
  A4.LabelDescription = "Rectangular Labels";
  A4.LabelName = "A4/24";
  A4.SheetCode = "A4";
  A4.SheetWidth = 210;
  A4.SheetHeight = 297;
  A4.LabelRows = 3;
  A4.LabelCols = 8;
  // With both nominal lengths empty, the panel is expected to show the label size of the page
  // itself.
  Window->mstrLblWidth.clear();
  Window->mstrLblHeight.clear();
  AddPage(A4);
  // Built from the page's own measures with two decimals, so it has to come after AddPage has made
  // the A4 page current.
  const QString Size = QString::number(static_cast<double>(Page()->LabelWidth()), 'f', 2) + " x " +
                       QString::number(static_cast<double>(Page()->LabelHeight()), 'f', 2);
  EXPECT_EQ(LabelInfo(),
            " Rectangular Labels: A4/24 (A4 [210.0 x 297.0 mm], Size: " + Size + " mm,  Label: 8 x 3 = 24)");

  // Only one nominal length set: the panel keeps what it shows.
  Window->mstrLblWidth = "50";
  Window->ShowLabelInfo();
  EXPECT_TRUE(LabelInfo().startsWith(" Rectangular Labels"));
  // A hidden sheet reduces the panel to a single blank, even though the nominal lengths are
  // consistent again.
  Page()->Sheet().SetVisible(false);
  Window->mstrLblWidth.clear();
  Window->ShowLabelInfo();
  EXPECT_EQ(LabelInfo(), " ");
}

} // namespace
