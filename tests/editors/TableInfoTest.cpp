/*
 * Tests the table dialog, which edits the sizes and colours of a table's rows and columns together
 * with its background and line. Most tests load a fixed three-row table into a visible dialog,
 * work its widgets, and save into a copy of the given fields to see exactly what changed. One test
 * runs the dialog modally to compare Cancel with OK, and another checks the conversion of units.
 * Sizes are compared exactly in several places, because the boxes show rounded numbers while the
 * stored ones must survive.
 */
#include "DialogDriver.h"
#include "support/ModalDialogs.h"

#include "editors/KXShapeDialogs.h"
#include "editors/UTableInfo.h"
#include "platform/KXColorBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Three fixed rows of 11.125, 12.125 and 13.125 mm, each its own colour, and two automatic columns.
TKXTableDialogFields ThreeRows()
{
  // The heights end in .125, which binary floating point holds exactly, so exact comparisons are
  // sound. Two decimals cannot show them, so a height read back from its box would be noticed.
  TKXTableDialogFields Fields;
  Fields.Caption = "Table  Registration information";
  Fields.Brush = {clWhite, bsSolid};
  Fields.Pen = {clBlack, psSolid, TPenMode::pmCopy, 1};
  Fields.PenWidth = 0.1L;
  const TColor Colors[] = {clRed, clGreen, clBlue};
  for (int i = 0; i < 3; ++i) {
    Fields.TableInfo.AddRow();
    *Fields.TableInfo.GetRowItem(i) = {true, 11.125L + i, false, Colors[i]};
  }
  Fields.TableInfo.AddCol();
  Fields.TableInfo.AddCol();
  return Fields;
}

// Given is declared before Dialog and stays const, so it is ready to load and remains the
// reference for every comparison.
class TableDialog : public testing::Test {
protected:
  TableDialog()
  {
    Dialog.Load(Given);
    Dialog.show();
  }

  void EnterRows() { Dialog.PageControl1->setCurrentWidget(Dialog.TabSheetRow); }
  void EnterTable() { Dialog.PageControl1->setCurrentWidget(Dialog.TabSheetTable); }
  TKXTableDialogFields Saved()
  {
    // Saving into a copy of Given means that a field the dialog does not write keeps its given
    // value. It can be called repeatedly in the middle of a test.
    TKXTableDialogFields Fields = Given;
    Dialog.Save(Fields);
    return Fields;
  }

  const TKXTableDialogFields Given = ThreeRows();
  TfrmTableInfo Dialog;
};

TEST_F(TableDialog, NextAndPreviousGoRoundTheRows)
{
  EXPECT_EQ(Dialog.windowTitle(), "Table  Registration information");
  EXPECT_EQ(Dialog.btNextRow->text(), "Next row");
  EXPECT_FALSE(Dialog.cbRowUnit->isVisible());
  EnterRows();
  EXPECT_EQ(Dialog.lbRow->text(), "1");
  // The stored 11.125 is shown with two decimals as 11.13.
  EXPECT_DOUBLE_EQ(Dialog.seRowHeight->value(), 11.13);
  EXPECT_TRUE(Dialog.seRowHeight->isEnabled());
  // Going back from row 1 wraps to row 3, and forward from row 3 wraps to row 1. Three more steps
  // forward go 2, 3, 1.
  Dialog.btPrevRow->click();
  EXPECT_EQ(Dialog.lbRow->text(), "3");
  EXPECT_EQ(Dialog.cmbRowColor->ColorValue(), clBlue);
  Dialog.btNextRow->click();
  EXPECT_EQ(Dialog.lbRow->text(), "1");
  Dialog.btNextRow->click();
  Dialog.btNextRow->click();
  Dialog.btNextRow->click();
  EXPECT_EQ(Dialog.lbRow->text(), "1");
  EXPECT_EQ(Saved().TableInfo, Given.TableInfo) << "looking changes nothing";
}

TEST_F(TableDialog, FewerRowsThanTheCurrentOneShowTheLast)
{
  EnterRows();
  // One step back from row 1 makes row 3 current, a row that no longer exists once the count is 2.
  Dialog.btPrevRow->click();
  EnterTable();
  Dialog.seRows->setValue(2);
  EnterRows();
  EXPECT_EQ(Dialog.lbRow->text(), "2");
  EXPECT_EQ(Dialog.CurrentRow, 2);
  EXPECT_EQ(Dialog.cmbRowColor->ColorValue(), clGreen);
  EXPECT_EQ(Saved().TableInfo.RowCount(), 2);
}

TEST_F(TableDialog, AColourAloneKeepsTheStoredHeight)
{
  EnterRows();
  Dialog.cmbRowColor->ChooseColor(clYellow);
  const TKXPTableList Rows = Saved().TableInfo;
  // The height is still 11.125 and not the 11.13 on show, so choosing a colour does not write the
  // box's number back.
  EXPECT_EQ(*Rows.GetRowItem(0), (TKXPTableInfo{true, 11.125L, false, clYellow}));
  EXPECT_EQ(*Rows.GetRowItem(1), *Given.TableInfo.GetRowItem(1));

  // A colour clears the transparent background it replaces.
  Dialog.cbRowTran->click();
  EXPECT_TRUE(Saved().TableInfo.GetRowItem(0)->BgTransparent);
  Dialog.cmbRowColor->ChooseColor(clRed);
  EXPECT_FALSE(Dialog.cbRowTran->isChecked());
  EXPECT_FALSE(Saved().TableInfo.GetRowItem(0)->BgTransparent);

  // An automatic height cannot be typed.
  Dialog.cbRowHeight->click();
  EXPECT_FALSE(Dialog.seRowHeight->isEnabled());
  EXPECT_FALSE(Saved().TableInfo.GetRowItem(0)->SizeFixed);
  EXPECT_EQ(Saved().TableInfo.GetRowItem(0)->CellSize, 11.125L);
}

TEST_F(TableDialog, ApplyToAllGivesEveryRowOrColumnTheValuesShown)
{
  EnterRows();
  // Row 2 is the source, so each row must end with its 12.125 and green; a copy taken from the box
  // would give 12.13.
  Dialog.btNextRow->click();
  Dialog.btAllRowApply->click();
  Dialog.PageControl1->setCurrentWidget(Dialog.TabSheetCol);
  EXPECT_EQ(Dialog.lbCol->text(), "1");
  // The columns start automatic, so this click makes the width fixed before 20 is entered. White
  // and transparent are the values the column already had.
  Dialog.cbColWidth->click();
  Dialog.seColWidth->setValue(20);
  Dialog.btAllColApply->click();
  // The local variable hides the method of the same name, so the call needs this->.
  const TKXPTableList Saved = this->Saved().TableInfo;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(*Saved.GetRowItem(i), (TKXPTableInfo{true, 12.125L, false, clGreen})) << "row " << i + 1;
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(*Saved.GetColItem(i), (TKXPTableInfo{true, 20, true, clWhite})) << "column " << i + 1;
}

TEST_F(TableDialog, TheTablePageSetsBackgroundAndLine)
{
  Dialog.chbBackTrans->click();
  // Unlike a row's colour, the table's background colour leaves the transparency ticked: the brush
  // ends aqua and still bsClear. Matching then turns the black line aqua too.
  Dialog.cbBrushColor->ChooseColor(clAqua);
  Dialog.cbMatchBrushColor->click();
  const TKXTableDialogFields Fields = Saved();
  EXPECT_EQ(Fields.Brush, (TBrush{clAqua, bsClear}));
  EXPECT_EQ(Fields.Pen.Color, clAqua);
  EXPECT_TRUE(Fields.MatchBrushColor);
}

TEST(TableDialogRun, CancelLeavesEveryItemAndCountAsTheyWereAndOkHandsThemBack)
{
  TKXEditorShapeDialogs Dialogs(nullptr);
  for (const bool Ok : {false, true}) {
    SCOPED_TRACE(Ok ? "OK" : "Cancel");
    // Each pass starts from fresh fields, so the changes of one cannot help the other.
    const TKXTableDialogFields Given = ThreeRows();
    TKXTableDialogFields Fields = Given;
    WhenDialogShows([Ok](QDialog& Shown) {
      auto& Dialog = dynamic_cast<TfrmTableInfo&>(Shown);
      Dialog.seRows->setValue(5);
      Dialog.seCols->setValue(1);
      Dialog.PageControl1->setCurrentWidget(Dialog.TabSheetRow);
      Dialog.cmbRowColor->ChooseColor(clYellow);
      Dialog.btAllRowApply->click();
      Dialog.PageControl1->setCurrentWidget(Dialog.TabSheetCol);
      Dialog.cbColTran->click();
      Dialog.cbBrushColor->ChooseColor(clFuchsia);
      (Ok ? Dialog.btnOk : Dialog.btnCancel)->click();
    });
    EXPECT_EQ(Dialogs.ShowTableInfo(Fields), Ok);
    if (!Ok) {
      EXPECT_EQ(Fields.TableInfo, Given.TableInfo);
      EXPECT_EQ(Fields.Brush, Given.Brush);
      continue;
    }
    EXPECT_EQ(Fields.TableInfo.RowCount(), 5);
    EXPECT_EQ(Fields.TableInfo.ColCount(), 1);
    // Index 4 is a row added in the dialog by raising the count from 3 to 5. It too received the
    // first row's height and the new colour from apply to all.
    EXPECT_EQ(*Fields.TableInfo.GetRowItem(4), (TKXPTableInfo{true, 11.125L, false, clYellow}));
    EXPECT_FALSE(Fields.TableInfo.GetColItem(0)->BgTransparent);
    EXPECT_EQ(Fields.Brush.Color, clFuchsia);
  }
}

TEST(TableDialogUnits, SizesKeptInInchesOrCentimetresAreShownAndGivenBackInMillimetres)
{
  TKXTableDialogFields Fields;
  Fields.TableInfo.AddRow();
  Fields.TableInfo.AddCol();
  *Fields.TableInfo.GetRowItem(0) = {true, 1, true, clWhite};
  *Fields.TableInfo.GetColItem(0) = {true, 2, true, clWhite};
  // Unit 1 stands for inches here and 2 for centimetres: 1 becomes 25.4 mm and 2 becomes 20 mm.
  // Saving resets both units to 0, which must go with the converted sizes, or the next load would
  // convert them again.
  Fields.TableInfo.nChkRowUnit = 1;
  Fields.TableInfo.nChkColUnit = 2;
  TfrmTableInfo Dialog;
  Dialog.Load(Fields);
  Dialog.PageControl1->setCurrentWidget(Dialog.TabSheetRow);
  EXPECT_DOUBLE_EQ(Dialog.seRowHeight->value(), 25.4);
  Dialog.Save(Fields);
  EXPECT_EQ(Fields.TableInfo.nChkRowUnit, 0);
  EXPECT_EQ(Fields.TableInfo.nChkColUnit, 0);
  EXPECT_EQ(Fields.TableInfo.GetRowItem(0)->CellSize, 25.4L);
  EXPECT_EQ(Fields.TableInfo.GetColItem(0)->CellSize, 20);
}

} // namespace
