/*
 * Drives the shape and table dialogs through the main window with real tool presses and mouse
 * events. One test places four kinds of object in turn, double-clicks each and changes one
 * property in the dialog that opens. The other has the table tool ask for its grid before anything
 * is placed. Answers are registered ahead of the press or double click, because the dialog runs
 * inside that call.
 */
#include "MainWindowPage.h"
#include "support/ModalDialogs.h"

#include "document/KXDLine.h"
#include "document/KXDShapes.h"
#include "document/KXDTable.h"
#include "editors/DrawComboBox.h"
#include "editors/UGradRectInfo.h"
#include "editors/UShapeInfo.h"
#include "editors/UTableInfo.h"
#include "platform/KXColorBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

class ShapeDialogsInTheMainWindow : public TMainWindowPage {};

// Where a double click meets the object: the middle of a line, else the
// middle of the left edge, which a clear fill leaves as the only part to hit.
QPoint PointOn(const TKXGraphic& Object)
{
  // The end points of a line are relative to the object's corner, so the corner is added to their
  // midpoint.
  const QPoint Corner(Object.Left(), Object.Top());
  if (const auto* Line = dynamic_cast<const TKXLine*>(&Object))
    return Corner + (Line->FromPoint() + Line->ToPoint()) / 2;
  // One pixel in from the left edge at half height meets a rectangle's side and also the place
  // where a circle touches its box.
  return Corner + QPoint(1, Object.Height() / 2);
}

TEST_F(ShapeDialogsInTheMainWindow, DoubleClickOpensTheObjectsDialogAndOkChangesTheObject)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  // Each case names a tool, a choice to make in its dialog and a test that the object took the
  // choice over.
  const struct {
    const char* Tool;
    std::function<void(QDialog&)> Choose;
    std::function<bool(const TKXGraphic&)> Changed;
  } Cases[] = {
      {"btnRect", [](QDialog& D) { dynamic_cast<TfrmShapeInfo&>(D).cbBrushColor->ChooseColor(clYellow); },
       [](const TKXGraphic& O) {
         // Picking a colour must also make the fill solid, so both parts of the brush are
         // compared.
         return O.Brush() == TBrush{clYellow, bsSolid};
       }},
      {"btnCircle", [](QDialog& D) { dynamic_cast<TfrmShapeInfo&>(D).cbLineColor->ChooseColor(clRed); },
       [](const TKXGraphic& O) { return O.Pen().Color == clRed; }},
      {"btnLine",
       [](QDialog& D) {
         auto& Shape = dynamic_cast<TfrmShapeInfo&>(D);
         Shape.cbEndArrowStyle->setCurrentIndex(Shape.cbEndArrowStyle->findData(asSolidArrow));
         // Setting the index in code does not emit activated, which Qt keeps for a user's choice,
         // so it is emitted by hand.
         emit Shape.cbEndArrowStyle->activated(Shape.cbEndArrowStyle->currentIndex());
       },
       [](const TKXGraphic& O) { return dynamic_cast<const TKXLine&>(O).EndArrowStyle() == asSolidArrow; }},
      {"btnGradRect", [](QDialog& D) { dynamic_cast<TfrmGradRectInfo&>(D).cmbEndColor->ChooseColor(clBlue); },
       [](const TKXGraphic& O) { return dynamic_cast<const TKXGradRect&>(O).EndColor() == clBlue; }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Tool);
    Press(Case.Tool);
    TKXGraphic* Made = Designer->Objects().back().get();
    // Placing the object may already have marked the page as modified. Clearing the mark makes the
    // later check speak for the dialog alone.
    Designer->SetModified(false);
    bool Shown = false;
    WhenDialogShows([&](QDialog& Dialog) {
      Shown = true;
      Case.Choose(Dialog);
      Dialog.findChild<QPushButton*>("btnOk")->click();
    });
    const QPoint At = PointOn(*Made);
    QTest::mouseDClick(Designer->viewport(), Qt::LeftButton, {}, At);
    QTest::mouseRelease(Designer->viewport(), Qt::LeftButton, {}, At);
    // Without a dialog the choice was never made, so the checks below would mean nothing.
    ASSERT_TRUE(Shown);
    EXPECT_TRUE(Case.Changed(*Made));
    EXPECT_TRUE(Designer->Modified());
    EXPECT_TRUE(Window->Document().Modified());
    // The next tool starts with no object selected.
    Designer->UnselectAll();
  }
}

TEST_F(ShapeDialogsInTheMainWindow, TheTableToolAsksForTheGridCancelPlacesNothingAndAFixedGridIsCentred)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  WhenDialogShows([](QDialog& Dialog) { Dialog.findChild<QPushButton*>("btnCancel")->click(); });
  Press("btnTable");
  EXPECT_EQ(Designer->ObjectCount(), 0);

  WhenDialogShows([](QDialog& Dialog) {
    auto& Table = dynamic_cast<TfrmTableInfo&>(Dialog);
    Table.seRows->setValue(4);
    Table.seCols->setValue(2);
    Table.btnOk->click();
  });
  Press("btnTable");
  ASSERT_EQ(Designer->ObjectCount(), 1);
  const auto* Made = dynamic_cast<const TKXTable*>(Designer->Objects().back().get());
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Made->RowCount(), 4);
  EXPECT_EQ(Made->ColCount(), 2);
  EXPECT_GT(Made->ObjectWidthMM(), 0);

  // Rows fixed at 10 mm and columns at 30 mm: the new table is its grid, centred across the page.
  WhenDialogShows([](QDialog& Dialog) {
    auto& Table = dynamic_cast<TfrmTableInfo&>(Dialog);
    Table.PageControl1->setCurrentWidget(Table.TabSheetRow);
    Table.cbRowHeight->setChecked(true);
    Table.seRowHeight->setValue(10);
    // The height is entered once and this button applies it to all rows; the columns are done the
    // same way on their own tab.
    Table.btAllRowApply->click();
    Table.PageControl1->setCurrentWidget(Table.TabSheetCol);
    Table.cbColWidth->setChecked(true);
    Table.seColWidth->setValue(30);
    Table.btAllColApply->click();
    Table.btnOk->click();
  });
  Press("btnTable");
  ASSERT_EQ(Designer->ObjectCount(), 2);
  const auto* Fixed = dynamic_cast<const TKXTable*>(Designer->Objects().back().get());
  ASSERT_NE(Fixed, nullptr);
  // Placed in whole pixels of the page: within one pixel of the grid.
  EXPECT_NEAR(static_cast<double>(Fixed->ObjectWidthMM()), 90, 0.3);
  // The row and column counts were left as the dialog offered them: 90 mm is three columns of 30
  // and 30 mm three rows of 10. The 4 by 2 grid of the earlier table is not carried over.
  EXPECT_NEAR(static_cast<double>(Fixed->ObjectHeightMM()), 30, 0.3);
  // Halving whole pixels rounds down on both sides, so the centres may differ by one.
  EXPECT_NEAR(Fixed->Left() + Fixed->Width() / 2, Designer->viewport()->width() / 2, 1);
}

} // namespace
