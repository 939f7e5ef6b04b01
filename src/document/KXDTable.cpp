/*
 * Implements a table object whose grid lives entirely in one TKXPTableList, which works out row
 * and column sizes for the tracking figure, the hit test and the property dialog. Lengths in that
 * list are in the rows' or the columns' own unit, so they pass through TableUnitToMM before they
 * meet millimetres or pixels. The functions at the end turn the list into a stored record and
 * back, and TableRecordBinding hands them out as one row.
 */
#include "document/KXDTable.h"

#include "common/KXLanguageResource.h"
#include "document/KXDHitTest.h"
#include "document/KXDRecordBinding.h"
#include "document/KXDShapeDialogs.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"

namespace {

// Item picks the row or the column getter, so one loop serves both; Count must be the count of
// that same list. Rows that are fixed, shared, fixed give 2.
int FixedCount(int Count, const TKXPTableInfo* (TKXPTableList::*Item)(int) const, const TKXPTableList& List)
{
  int Fixed = 0;
  for (int i = 0; i < Count; ++i)
    Fixed += (List.*Item)(i)->SizeFixed ? 1 : 0;
  return Fixed;
}

} // namespace

TKXTable::TKXTable(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetObjectType(TObjectType::otTable);
  SetObjectName(LanguageText(27));
  SetBrush({Brush().Color, bsClear});
  // Three by three is only the start of a new table; reading a record or closing the dialog with
  // OK replaces it.
  FTableInfo.SetRowCount(3);
  FTableInfo.SetColCount(3);
}

void TKXTable::SetRowCount(int Value)
{
  if (Value != RowCount())
    FTableInfo.SetRowCount(Value);
}

void TKXTable::SetColCount(int Value)
{
  if (Value != ColCount())
    FTableInfo.SetColCount(Value);
}

int TKXTable::RowPixels(long double Value) const
{
  return MM2Pixel(TableUnitToMM(FTableInfo.nChkRowUnit, Value));
}

int TKXTable::ColPixels(long double Value) const
{
  return MM2Pixel(TableUnitToMM(FTableInfo.nChkColUnit, Value));
}

bool TKXTable::CheckOnMouse(QPointF Point, long double Tolerance) const
{
  // Tests the grid as its sizes add up, anchored at the box's top-left corner, because fixed rows
  // and columns can make it differ from the object's box.
  const QRectF Grid(BoxMM().topLeft(),
                    QSizeF(static_cast<double>(TableUnitToMM(FTableInfo.nChkColUnit, CalcColWidths().Total)),
                           static_cast<double>(TableUnitToMM(FTableInfo.nChkRowUnit, CalcRowHeights().Total))));
  return PtInBoxMM(Grid, Point, static_cast<double>(Tolerance));
}

void TKXTable::DrawObject(const TRect& NewRect)
{
  // The grid the rectangle would give: its outline and its inner lines.
  const TRect Box = NormalizeRect(NewRect);
  const TKXPTableSizes Rows = FTableInfo.RowSizes(Pixel2MM(Box.Height()));
  const TKXPTableSizes Cols = FTableInfo.ColSizes(Pixel2MM(Box.Width()));
  const int Right = Box.Left + ColPixels(Cols.Total);
  const int Bottom = Box.Top + RowPixels(Rows.Total);
  // The figure toggles, so erasing it takes a second call with the same rectangle and an unchanged
  // FTableInfo.
  Designer().ToggleTrackingShape({TKXTrackingKind::Rectangle, {Box.Left, Box.Top, Right, Bottom}, true});
  long double Running = 0;
  // Stops one row early because the last row's lower edge is already the outline: three rows give
  // two inner lines.
  for (int i = 0; i + 1 < RowCount(); ++i) {
    const TKXPTableInfo* Row = FTableInfo.GetRowItem(i);
    // The sum stays unrounded and each line is converted from it, so pixel rounding doesn't build
    // up from row to row. With a first row fixed at 5 and Auto at 10, the lines fall at 5 and 15.
    Running += Row->SizeFixed ? Row->CellSize : Rows.Auto;
    const int y = Box.Top + RowPixels(Running);
    Designer().ToggleTrackingShape({TKXTrackingKind::Line, {Box.Left, y, Right, y}, true});
  }
  Running = 0;
  for (int i = 0; i + 1 < ColCount(); ++i) {
    const TKXPTableInfo* Col = FTableInfo.GetColItem(i);
    Running += Col->SizeFixed ? Col->CellSize : Cols.Auto;
    const int x = Box.Left + ColPixels(Running);
    Designer().ToggleTrackingShape({TKXTrackingKind::Line, {x, Box.Top, x, Bottom}, true});
  }
}

bool TKXTable::ShowPropertyEditor(int mode)
{
  // Other modes open nothing and still answer true; false means there were no dialogs or the user
  // did not close with OK.
  if (mode != 1 && mode != 2)
    return true;
  TKXShapeDialogs* Dialogs = Designer().ShapeDialogs();
  if (Dialogs == nullptr)
    return false;
  TKXTableDialogFields Fields;
  Fields.Caption = ObjectName() + LanguageText(15);
  Fields.PenWidth = PenWidthMM();
  Fields.Brush = Brush();
  Fields.Pen = Pen();
  Fields.MatchBrushColor = MatchBrushColor();
  // The dialog edits copies, so leaving it without OK changes nothing on the object.
  Fields.TableInfo = FTableInfo;
  if (!Dialogs->ShowTableInfo(Fields))
    return false;
  // Invalidates before the first change and again after the last, so the old appearance is
  // repainted as well as the new one.
  Invalidate();
  FTableInfo = Fields.TableInfo;
  SetBrush(Fields.Brush);
  SetPen(Fields.Pen);
  SetPenWidthMM(Fields.PenWidth);
  SetMatchBrushColor(Fields.MatchBrushColor);

  TKXTableSettings Settings;
  Settings.FixedRows = FixedCount(RowCount(), &TKXPTableList::GetRowItem, FTableInfo);
  Settings.FixedCols = FixedCount(ColCount(), &TKXPTableList::GetColItem, FTableInfo);
  Settings.RowUnit = FTableInfo.nChkRowUnit;
  Settings.ColUnit = FTableInfo.nChkColUnit;
  // These totals come from the new list but the old box, so they must be taken before
  // SetObjectBounds changes that box.
  Settings.TotalWidth = CalcColWidths().Total;
  Settings.TotalHeight = CalcRowHeights().Total;
  Designer().SetTableSettings(Settings);
  // A grid with fixed rows or columns gives the object its size.
  if (Settings.FixedRows > 0 || Settings.FixedCols > 0) {
    // One fixed row or column is enough to set both sides; the top-left corner stays where it was.
    SetObjectBounds(ObjectLeftMM(), ObjectTopMM(), TableUnitToMM(Settings.ColUnit, Settings.TotalWidth),
                    TableUnitToMM(Settings.RowUnit, Settings.TotalHeight));
    Designer().UpdateSelectedObject(this);
  }
  Invalidate();
  Designer().SetModified(true);
  return true;
}

void TKXTable::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                     long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  Preview.Canvas().Table(B.X, B.Y, B.X2, B.Y2, FTableInfo, KXPMillimeters, B.OuterClip, B.InnerClip);
}

namespace {

TKXPTableInfo TableInfoFromRecord(const TTableInfoRecord& Record)
{
  // Any non-zero byte counts as set, and TableInfoRecordOf writes a set flag as 1, so a stored 255
  // goes back as 1.
  return {Record.SizeFixed != 0, StoredLength(Record.CellSize), Record.BgTransparent != 0,
          static_cast<TColor>(Record.BgColor)};
}

TTableInfoRecord TableInfoRecordOf(const TKXPTableInfo& Info)
{
  return {static_cast<uint8_t>(Info.SizeFixed), Info.CellSize, static_cast<uint8_t>(Info.BgTransparent),
          static_cast<uint32_t>(Info.BgColor)};
}

std::unique_ptr<TKXGraphic> TableFromRecord(const TTableRecord& Record, TRecordReadContext& Context)
{
  auto Table = std::make_unique<TKXTable>(Context.Surface);
  ApplyCommonPart(*Table, Record.Common, Context);
  // The counts come before the items: a record with five rows needs items 3 and 4 to exist before
  // they are assigned.
  Table->SetRowCount(static_cast<int>(Record.Rows.size()));
  Table->SetColCount(static_cast<int>(Record.Cols.size()));
  for (int i = 0; i < Table->RowCount(); ++i)
    *Table->TableInfo().GetRowItem(i) = TableInfoFromRecord(Record.Rows[i]);
  for (int i = 0; i < Table->ColCount(); ++i)
    *Table->TableInfo().GetColItem(i) = TableInfoFromRecord(Record.Cols[i]);
  return Table;
}

void WriteTableRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  // The reference cast throws std::bad_cast for any other kind of object, so this writer belongs
  // only under otTable.
  const auto& Table = dynamic_cast<const TKXTable&>(Object);
  TTableRecord Record;
  Record.Common = CommonPartOf(Table);
  for (int i = 0; i < Table.RowCount(); ++i)
    Record.Rows.push_back(TableInfoRecordOf(*Table.TableInfo().GetRowItem(i)));
  for (int i = 0; i < Table.ColCount(); ++i)
    Record.Cols.push_back(TableInfoRecordOf(*Table.TableInfo().GetColItem(i)));
  Record.Write(Writer, {});
}

} // namespace

const TKXRecordBinding& TableRecordBinding()
{
  // Built on the first call and shared by later ones. The current and the version-6 reader both
  // take TableFromRecord, so a change there affects both.
  static const TKXRecordBinding Row{TObjectType::otTable,
                                    ReadBoundRecord<TTableRecord, TableFromRecord>,
                                    WriteTableRecord,
                                    ReadBoundOld6Record<TTableRecord, TableFromRecord>,
                                    {},
                                    nullptr};
  return Row;
}
