/*
 * Tests how a table divides its box among rows and columns, and how that grid shows up in the
 * dialog, on the surface, on the printed page and in the mouse hit test. Fixed rows and columns
 * take their own millimetres first and automatic ones share what is left, so the grid can outgrow
 * its box while automatic sizes stop at zero. TTableDialogs plays the user: it records what it was
 * shown, edits the fields, then answers OK or Cancel.
 */
#include "FakeSurface.h"

#include "document/KXDObjectFactory.h"
#include "document/KXDShapeDialogs.h"
#include "document/KXDTable.h"
#include "printengine/KXPPreview.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TKXPTableInfo Fixed(long double SizeMM)
{
  return {true, SizeMM, true, clWhite};
}

TEST(Tables, SizesShareWhatTheFixedRowsAndColumnsLeave)
{
  struct TCase {
    const char* Name;
    std::vector<TKXPTableInfo> Rows;
    long double BoxMM;
    long double Auto;
    long double Total;
  } const Cases[] = {
      {"new 3 rows share the box", {{}, {}, {}}, 45, 15, 45},
      {"two fixed 10 mm rows and one automatic", {Fixed(10), {}, Fixed(10)}, 50, 30, 50},
      {"fixed rows beyond the box", {Fixed(30), Fixed(40)}, 50, 0, 70},
      {"fixed rows filling the box leave automatic ones nothing", {Fixed(30), {}, Fixed(25)}, 50, 0, 55},
      {"no rows", {}, 50, 0, 0},
  };
  // The same list serves as rows and as columns, so both directions must give the same total. With
  // 10 mm fixed at each end of a 50 mm box the middle row gets 30; with 30 and 40 fixed the total
  // is 70, past the box.
  for (const TCase& Case : Cases) {
    TKXPTableList List;
    List.SetRowCount(static_cast<int>(Case.Rows.size()));
    List.SetColCount(static_cast<int>(Case.Rows.size()));
    for (size_t i = 0; i < Case.Rows.size(); ++i) {
      *List.GetRowItem(static_cast<int>(i)) = Case.Rows[i];
      *List.GetColItem(static_cast<int>(i)) = Case.Rows[i];
    }
    const TKXPTableSizes Rows = List.RowSizes(Case.BoxMM);
    const TKXPTableSizes Cols = List.ColSizes(Case.BoxMM);
    EXPECT_DOUBLE_EQ(static_cast<double>(Rows.Auto), static_cast<double>(Case.Auto)) << Case.Name;
    EXPECT_DOUBLE_EQ(static_cast<double>(Rows.Total), static_cast<double>(Case.Total)) << Case.Name;
    EXPECT_EQ(Cols.Total, Rows.Total) << Case.Name;
  }
}

// Answers the table dialog: fixes the first column at 30 mm and colours the second row, or cancels
// after changing everything it was shown.
class TTableDialogs : public TKXShapeDialogs {
public:
  bool ShowShapeInfo(TKXShapeDialogFields&) override { return false; }
  bool ShowGradRectInfo(TKXGradRectDialogFields&) override { return false; }
  bool ShowTableInfo(TKXTableDialogFields& Fields) override
  {
    // Copied before the edits below, so a test sees the values the dialog was opened with.
    Shown = Fields;
    Fields.TableInfo.SetRowCount(4);
    *Fields.TableInfo.GetColItem(0) = Fixed(30);
    Fields.TableInfo.GetRowItem(1)->BgTransparent = false;
    Fields.TableInfo.GetRowItem(1)->BgColor = clYellow;
    Fields.Brush = {clAqua, bsSolid};
    Fields.PenWidth = 0.5L;
    return Ok;
  }

  bool Ok = true;
  TKXTableDialogFields Shown;
};

TEST(Tables, TheDialogCommitsOnOkOnlyAndAFixedGridSizesTheTable)
{
  TFakeSurface Surface;
  TTableDialogs Dialogs;
  Surface.Dialogs = &Dialogs;
  auto Object = NewDesignObject(TObjectType::otTable, Surface);
  auto& Table = dynamic_cast<TKXTable&>(*Object);
  Table.SetObjectBounds(10, 20, 80, 40);
  // A copy rather than a reference, so it still holds the old rows and columns after the dialog
  // has run.
  const TKXPTableList Before = Table.TableInfo();
  EXPECT_EQ(Table.RowCount(), 3);
  EXPECT_EQ(Table.Brush().Style, bsClear);

  Dialogs.Ok = false;
  EXPECT_FALSE(Table.ShowPropertyEditor(2));
  EXPECT_EQ(Dialogs.Shown.Caption, "Table  Registration information");
  EXPECT_EQ(Table.TableInfo(), Before) << "Cancel leaves every row and column as it was";
  EXPECT_EQ(Table.Brush().Style, bsClear);
  EXPECT_FALSE(Surface.Modified);

  Dialogs.Ok = true;
  EXPECT_TRUE(Table.ShowPropertyEditor(2));
  EXPECT_EQ(Table.RowCount(), 4);
  EXPECT_EQ(Table.Brush(), (TBrush{clAqua, bsSolid}));
  EXPECT_TRUE(Surface.Modified);
  // One fixed column of 30 mm and two automatic ones sharing 50 mm: the grid is the box.
  EXPECT_EQ(Surface.Table.FixedCols, 1);
  EXPECT_EQ(Surface.Table.FixedRows, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(Surface.Table.TotalWidth), 80);
  EXPECT_DOUBLE_EQ(static_cast<double>(Table.ObjectWidthMM()), 80);
  // All four rows are automatic, so they share the 40 mm and the height does not change.
  EXPECT_DOUBLE_EQ(static_cast<double>(Table.ObjectHeightMM()), 40);
}

TEST(Tables, APrintedTableCarriesItsRowsAndColumnsInItsBox)
{
  TFakeSurface Surface;
  Surface.Label = {60, 40};
  TKXTable Table(Surface);
  Table.SetObjectBounds(5, 5, 50, 30);
  *Table.TableInfo().GetRowItem(0) = Fixed(10);
  TKXPPreview Preview;
  Table.Print(Preview, 100, 200, 0, 0);
  ASSERT_EQ(Preview.ActivePage().Objects().size(), 1u);
  const auto* Printed = dynamic_cast<const TKXPTableShape*>(Preview.ActivePage().Objects().back().get());
  ASSERT_NE(Printed, nullptr);
  EXPECT_EQ(Printed->TableInfo(), Table.TableInfo());
  // 1/100 mm on the page: the label's corner at (100, 200) mm, the table 5 mm into it.
  EXPECT_EQ(Printed->X(), 10500);
  EXPECT_EQ(Printed->Y(), 20500);
  // The far corner adds the 50 by 30 mm box: 105 + 50 = 155 mm and 205 + 30 = 235 mm.
  EXPECT_EQ(Printed->X2, 15500);
  EXPECT_EQ(Printed->Y2, 23500);
  // Three rows in a 30 mm box: the first is fixed at 10, so the other two share 20.
  EXPECT_DOUBLE_EQ(static_cast<double>(Printed->CalcRowSizes().Auto), 10);
}

TEST(Tables, APressHitsTheGridWidenedByFourPixels)
{
  TFakeSurface Surface;
  TKXTable Table(Surface);
  // 96 pixels per inch at 100 %: 25.4 mm is 96 pixels.
  Table.SetObjectBounds(25.4L, 25.4L, 25.4L, 25.4L);
  struct TCase {
    int X;
    int Y;
    bool Hit;
  } const Cases[] = {{150, 150, true}, {93, 93, true}, {91, 150, false}, {195, 150, true}, {197, 150, false}};
  // The box spans pixels 96 to 192 both ways, so the widened area runs from about 92 to 196. The
  // cases fall one pixel on either side of those limits: 93 and 195 hit, 91 and 197 miss.
  for (const TCase& Case : Cases)
    EXPECT_EQ(PressHits(Table, Surface, Case.X, Case.Y), Case.Hit) << Case.X << "," << Case.Y;
}

} // namespace
