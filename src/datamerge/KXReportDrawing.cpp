/*
 * Draws a table of records into a print preview, working in millimetres. Draw sets up the page,
 * fixes the right edge and the lowest y for rows, then measures a record, starts a new page if its
 * row does not fit, and draws it. Column headers, measuring and drawing all place their columns
 * through ForEachColumn, which keeps them lined up. That method reads FRightEdge, so Draw has to
 * set it before anything is laid out.
 */
#include "datamerge/KXReportDrawing.h"

#include "platform/Units.h"
#include "printengine/KXPPreview.h"

#include <algorithm>

namespace {

constexpr long double HeaderRuleWidthMM = PixelsToMM(2, 96);
// Room kept above the bottom margin for the page footer.
constexpr long double FooterRoomMM = 9;

bool HasField(const QStringList& Fields, const QString& Name)
{
  // Case is ignored, so a column for "NAME" finds the field "Name".
  return Fields.contains(Name, Qt::CaseInsensitive);
}

long double LineHeightMM(TKXPCanvas& Canvas, const TKXPFont& Font)
{
  // The font stays set on the canvas afterwards; DrawColumnHeaders relies on this to draw its
  // titles in the column header font.
  Canvas.Font() = Font;
  return Canvas.TextHeight(QStringLiteral("H")).AsMillimeters;
}

void SetLineOfText(TKXPHeaderFooter& Line, bool Visible, TAlignment Alignment, const QString& Caption, bool ShowLine,
                   const TKXPFont& Font)
{
  Line.SetVisible(Visible);
  Line.SetAlignment(Alignment);
  Line.SetCaption(Caption);
  Line.SetShowLine(ShowLine);
  Line.SetFont(Font);
}

} // namespace

TKXReportDrawer::TKXReportDrawer(const TKXPreviewInfo& Info, const TKXColumnList& Columns)
    : FInfo(Info), FColumns(Columns)
{
}

void TKXReportDrawer::SetUpPage(TKXPPreview& Preview) const
{
  Preview.Clear();
  Preview.SetOrientation(FInfo.Orientation);
  // A report keeps no size of its own for a custom paper: it prints on A4.
  Preview.SetPaperSize(FInfo.PaperSize == Custom ? A4 : FInfo.PaperSize);
  Preview.Title = FInfo.Title;
  Preview.Margins().Left().SetAsMillimeters(FInfo.LeftMargin);
  Preview.Margins().Top().SetAsMillimeters(FInfo.TopMargin);
  Preview.Margins().Right().SetAsMillimeters(FInfo.RightMargin);
  Preview.Margins().Bottom().SetAsMillimeters(FInfo.BottomMargin);
  SetLineOfText(Preview.Header(), FInfo.HeaderVisible, FInfo.HeaderAlignment, FInfo.HeaderCaption, FInfo.HeaderShowLine,
                FInfo.HeaderFont());
  SetLineOfText(Preview.Footer(), FInfo.FooterVisible, FInfo.FooterAlignment, FInfo.FooterCaption, FInfo.FooterShowLine,
                FInfo.FooterFont());
}

void TKXReportDrawer::ForEachColumn(
    const std::function<void(const TKXColumnInfo&, long double Left, long double Right)>& Act) const
{
  long double x = FInfo.LeftMargin;
  for (const TKXColumnInfo& column : FColumns) {
    // With a left margin of 10, an edge of 200 and columns 100 wide with a margin of 5, the first
    // column is 10 to 110 and the second, from 115, is cut at 200 and ends the walk.
    if (x + column.ColumnWidth > FRightEdge) {
      Act(column, x, FRightEdge);
      return;
    }
    Act(column, x, x + column.ColumnWidth);
    x += column.ColumnWidth + column.ColumnMargin;
    // The column margin alone can pass the edge; another column from there would have its left
    // beyond its right.
    if (x > FRightEdge)
      return;
  }
}

long double TKXReportDrawer::DrawColumnHeaders(TKXPPreview& Preview) const
{
  TKXPCanvas& canvas = Preview.Canvas();
  long double y = FInfo.TopMargin;
  if (FInfo.HeaderVisible)
    y += LineHeightMM(canvas, FInfo.HeaderFont()) + 1 + FInfo.HeaderDistance;
  const long double height = LineHeightMM(canvas, FInfo.ColumnHeaderFont());
  canvas.Brush() = TKXPBrush{clWhite, bsClear};
  ForEachColumn([&](const TKXColumnInfo& Column, long double Left, long double Right) {
    canvas.TextBox(Left, y, Right, y + height, Column.ColumnHeaderName, Column.ColumnHeaderAlignment, true,
                   KXPMillimeters);
  });
  canvas.Pen() = TKXPPen{clBlack, psSolid, 2};
  canvas.PenWidth = HeaderRuleWidthMM;
  // The rule lies 1 mm under the titles and rows start 1 mm lower: with titles from y 20 and 5
  // high, the rule is at 26 and rows begin at 27.
  canvas.Line(FInfo.LeftMargin, y + height + 1, FRightEdge, y + height + 1, KXPMillimeters);
  return y + height + 2;
}

long double TKXReportDrawer::MeasureRow(TKXPPreview& Preview, const TDbRecord& Record, const QStringList& Fields,
                                        long double Y) const
{
  TKXPCanvas& canvas = Preview.Canvas();
  long double height = FInfo.RowHeight;
  ForEachColumn([&](const TKXColumnInfo& Column, long double Left, long double Right) {
    if (!HasField(Fields, Column.FieldName))
      return;
    canvas.Font() = Column.Font();
    // The bottom is 0 and the drawing flag false because just the height is wanted here. Font,
    // width and text must match those in DrawRow, or the row drawn would not fit the height
    // measured.
    height = std::max(height, canvas.TextBox(Left, Y, Right, 0, Record.DisplayText(Column.FieldName), Column.Alignment,
                                             false, KXPMillimeters));
  });
  return height;
}

void TKXReportDrawer::DrawRow(TKXPPreview& Preview, const TDbRecord& Record, const QStringList& Fields, long double Y,
                              long double Height) const
{
  TKXPCanvas& canvas = Preview.Canvas();
  canvas.Brush() = TKXPBrush{clWhite, bsClear};
  ForEachColumn([&](const TKXColumnInfo& Column, long double Left, long double Right) {
    if (!HasField(Fields, Column.FieldName))
      return;
    canvas.Font() = Column.Font();
    canvas.TextBox(Left, Y, Right, Y + Height, Record.DisplayText(Column.FieldName), Column.Alignment, true,
                   KXPMillimeters);
  });
}

long double TKXReportDrawer::FooterReserve(TKXPPreview& Preview) const
{
  if (!FInfo.FooterVisible)
    return FooterRoomMM;
  // A footer line of 5 mm needs 7 and gets the 9 mm minimum; one of 8 mm gets 10.
  return std::max(FooterRoomMM, LineHeightMM(Preview.Canvas(), FInfo.FooterFont()) + 2);
}

int TKXReportDrawer::Draw(TKXPPreview& Preview, const TKXReportRecords& Records, bool FirstPageOnly,
                          TKXReportProgress* Progress)
{
  SetUpPage(Preview);
  // The page width depends on the paper and orientation, so it is read after SetUpPage.
  FRightEdge = Preview.PageWidth().AsMillimeters() - FInfo.RightMargin;
  // On a page 297 mm high with a bottom margin of 15 and a reserve of 9, rows end at 273.
  const long double bottom = Preview.PageHeight().AsMillimeters() - FInfo.BottomMargin - FooterReserve(Preview);
  long double y = DrawColumnHeaders(Preview);
  // False just until the first row is drawn, so a first row taller than the page does not leave an
  // empty page before it. It needs no reset after NewPage, because a row is drawn there at once.
  bool rowsOnPage = false;
  int drawn = 0;
  for (int n = 1; n <= Records.Count; ++n) {
    const TDbRecord record = Records.RecordAt(n);
    const long double height = MeasureRow(Preview, record, Records.FieldNames, y);
    // A row that does not fit goes to the next page whole; a row taller than
    // a page stands alone on one.
    if (rowsOnPage && y + height > bottom) {
      // Stops before NewPage, so that the preview holds a single page.
      if (FirstPageOnly)
        break;
      Preview.NewPage();
      y = DrawColumnHeaders(Preview);
    }
    DrawRow(Preview, record, Records.FieldNames, y, height);
    rowsOnPage = true;
    y += height;
    // Whatever its name says, this setting draws a dotted line under each row and paints no
    // background.
    if (FInfo.isOddEvenBackColor) {
      TKXPCanvas& canvas = Preview.Canvas();
      canvas.Pen() = TKXPPen{clBlack, psDot, 1};
      canvas.PenWidth = 0;
      canvas.Line(FInfo.LeftMargin, y, FRightEdge, y, KXPMillimeters);
    }
    ++drawn;
    if (Progress) {
      Progress->SetProgress(Preview.CurrentPage(), drawn, Records.Count);
      // Asked after the row is drawn and counted; an aborted report still reaches UpdatePreview
      // below and shows the rows it has.
      if (Progress->isAborted())
        break;
    }
  }
  Preview.UpdatePreview();
  Preview.FirstPage();
  return drawn;
}
