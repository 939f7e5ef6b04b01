#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "document/KXDTable.h"
#include "platform/Units.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TKXPTableInfo Fixed(long double SizeMM)
{
  return {true, SizeMM, true, clWhite};
}

TKXPTableInfo Coloured(TColor Color)
{
  return {false, 0, false, Color};
}

constexpr TColor ColumnGreen = 0xC0FFC0;
constexpr TColor RowBlue = 0xFFC0C0;

// A label of four tables: automatic sizes under a hairline, fixed and automatic
// sizes mixed over a filled box, a row and a column colour crossing under a
// 1 mm pen, and fixed rows running past their box drawn with a dotted pen.
class TTablesPage : public TScreenAndPaperPage {
public:
  TTablesPage() : TScreenAndPaperPage("Tables", 130, 95)
  {
    Automatic = AddTable(5, 5, 50, 30, 0.1L);

    Mixed = AddTable(65, 5, 60, 30, 0.5L);
    Mixed->SetColCount(4);
    *Mixed->TableInfo().GetRowItem(0) = Fixed(8);
    *Mixed->TableInfo().GetRowItem(2) = Fixed(6);
    *Mixed->TableInfo().GetColItem(1) = Fixed(12);
    *Mixed->TableInfo().GetColItem(3) = Fixed(5);
    Mixed->SetBrush({0xC0FFFF, bsSolid});

    Crossing = AddTable(5, 45, 50, 40, 1);
    Crossing->SetColCount(4);
    *Crossing->TableInfo().GetColItem(1) = Coloured(ColumnGreen);
    *Crossing->TableInfo().GetRowItem(2) = Coloured(RowBlue);

    Dotted = AddTable(65, 45, 60, 40, 0.1L);
    Dotted->SetPen({clBlack, psDot, TPenMode::pmCopy, 1});
    Dotted->SetColCount(5);
    for (int i = 0; i < 3; ++i)
      *Dotted->TableInfo().GetRowItem(i) = Fixed(15);
    Dotted->SetBrush({0xE0E0E0, bsSolid});
    HideOutline();
  }

  TKXTable* AddTable(long double L, long double T, long double W, long double H, long double PenMM)
  {
    auto* Table = Add<TKXTable>(L, T, W, H);
    Table->SetPen({clBlack, psSolid, TPenMode::pmCopy, 1});
    Table->SetPenWidthMM(PenMM);
    return Table;
  }

  std::vector<TKXTable*> Tables() const { return {Automatic, Mixed, Crossing, Dotted}; }

  TKXTable* Automatic = nullptr;
  TKXTable* Mixed = nullptr;
  TKXTable* Crossing = nullptr;
  TKXTable* Dotted = nullptr;
};

// The running sums of a table's row heights (Rows) or column widths in
// millimetres, one per inner line.
std::vector<long double> InnerLines(const TKXTable& Table, bool Rows)
{
  const TKXPTableSizes Sizes = Rows ? Table.CalcRowHeights() : Table.CalcColWidths();
  const int Count = Rows ? Table.RowCount() : Table.ColCount();
  std::vector<long double> Lines;
  long double Running = 0;
  for (int i = 0; i + 1 < Count; ++i) {
    const TKXPTableInfo* Item = Rows ? Table.TableInfo().GetRowItem(i) : Table.TableInfo().GetColItem(i);
    Running += Item->SizeFixed ? Item->CellSize : Sizes.Auto;
    Lines.push_back(Running);
  }
  return Lines;
}

TEST(TableRender, ScreenAndPaperMatchTheirReferenceImages)
{
  TTablesPage Page;
  struct TCase {
    int Zoom;
    QPoint Scroll;
  } const Cases[] = {{100, {0, 0}}, {250, {500, 450}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Zoom);
    const auto Views = Page.ScreenAndPaperAt(Case.Zoom, Case.Scroll, QStringLiteral("tables"));
    ASSERT_FALSE(Views.Shown.isNull());
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
    EXPECT_LT(DifferingFromReference(Views.Shown, QStringLiteral("tables_screen_%1").arg(Case.Zoom)), 0.002);
  }
  const QImage Paper = Page.Paper(96, Page.LabelArea(96, {0, 0}));
  EXPECT_LT(DifferingFromReference(Paper, QStringLiteral("tables_paper_96")), 0.002);
  const auto Thumbnail = Page.ThumbnailAndPaper(2, QStringLiteral("tables"));
  EXPECT_LT(DifferingShare(Thumbnail.Shown, Thumbnail.Paper), 0.002);
}

// Rows are filled after columns, so a row's colour covers a column's where they cross.
TEST(TableRender, ARowColourCoversAColumnColourWhereTheyCross)
{
  TTablesPage Page;
  const double Ppi = 96;
  const QImage Paper = Page.Paper(Ppi, Page.LabelArea(Ppi, {0, 0}));
  const QImage Screen = Page.Screen(100, {0, 0}).copy(Page.LabelArea(Ppi, Page.ScrollPosition()));
  // The middle of a cell of the crossing table, 50 × 40 mm in four columns and three rows.
  const auto Cell = [&](int Col, int Row) {
    return QPoint(MMToPixels(5 + 12.5L * Col + 6.25L, Ppi), MMToPixels(45 + 40.0L / 3 * Row + 20.0L / 3, Ppi));
  };
  const struct {
    int Col;
    int Row;
    TColor Expected;
  } Cases[] = {{1, 0, ColumnGreen}, {1, 2, RowBlue}, {3, 2, RowBlue}, {0, 1, clWhite}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "column " << Case.Col << ", row " << Case.Row);
    EXPECT_EQ(Paper.pixelColor(Cell(Case.Col, Case.Row)), TColorToQColor(Case.Expected));
    EXPECT_EQ(Screen.pixelColor(Cell(Case.Col, Case.Row)), TColorToQColor(Case.Expected));
  }
}

// Where a line runs across Image near Expected (device pixels, along X when
// Vertical): the darkness-weighted middle of the dark pixels within Window of
// it, over the band Across of the other axis; negative when nothing is dark.
double LineMiddle(const QImage& Image, bool Vertical, double Expected, int Window, std::pair<int, int> Across)
{
  double Weighted = 0;
  double Weight = 0;
  for (int At = static_cast<int>(Expected) - Window; At <= static_cast<int>(Expected) + Window; ++At) {
    int Darkest = 255;
    for (int Along = Across.first; Along <= Across.second; ++Along)
      Darkest = std::min(Darkest, qGray(Vertical ? Image.pixel(At, Along) : Image.pixel(Along, At)));
    if (Darkest < 128) {
      Weighted += (At + 0.5) * (255 - Darkest);
      Weight += 255 - Darkest;
    }
  }
  return Weight > 0 ? Weighted / Weight : -1;
}

TEST(TableRender, EveryInnerLineOfA600DpiPdfLiesWithinOneDevicePixelOfItsMillimetres)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  TTablesPage Page;
  const QImage Paper = Page.PdfImage(600, QStringLiteral("tables_pdf_600"));
  ASSERT_FALSE(Paper.isNull());

  const double Ppi = 600;
  const auto Device = [&](long double MM) { return static_cast<double>(MM * Ppi / 25.4L); };
  int Checked = 0;
  for (const TKXTable* Table : Page.Tables()) {
    SCOPED_TRACE(Table == Page.Dotted ? "dotted" : Table == Page.Crossing ? "crossing" : "solid");
    const int Window = MMToPixels(Table->PenWidthMM(), Ppi) / 2 + 12;
    const long double LeftMM = Page.Left + Table->ObjectLeftMM();
    const long double TopMM = Page.Top + Table->ObjectTopMM();
    // Bands inside the first row and the first column, clear of the lines across them.
    const long double FirstRowMM = InnerLines(*Table, true).front();
    const long double FirstColMM = InnerLines(*Table, false).front();
    const std::pair<int, int> InFirstRow{static_cast<int>(Device(TopMM + FirstRowMM / 4)),
                                         static_cast<int>(Device(TopMM + FirstRowMM * 3 / 4))};
    const std::pair<int, int> InFirstCol{static_cast<int>(Device(LeftMM + FirstColMM / 4)),
                                         static_cast<int>(Device(LeftMM + FirstColMM * 3 / 4))};
    for (const bool Rows : {false, true})
      for (const long double LineMM : InnerLines(*Table, Rows)) {
        const double Expected = Device((Rows ? TopMM : LeftMM) + LineMM);
        const double Found = LineMiddle(Paper, !Rows, Expected, Window, Rows ? InFirstCol : InFirstRow);
        EXPECT_NEAR(Found, Expected, 1.0)
            << (Rows ? "row line at " : "column line at ") << static_cast<double>(LineMM) << " mm";
        ++Checked;
      }
  }
  EXPECT_EQ(Checked, 2 + 2 + 2 + 3 + 2 + 3 + 2 + 4);
}

} // namespace
