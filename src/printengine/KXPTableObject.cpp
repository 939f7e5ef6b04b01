#include "printengine/KXPTableObject.h"

#include "platform/Rounding.h"
#include "platform/Units.h"

#include <QPainter>

#include <algorithm>

namespace {

void DeleteItem(std::vector<TKXPTableInfo>& List, int Index)
{
  if (List.empty())
    return;
  const size_t position = Index < 0 ? 0 : std::min<size_t>(Index, List.size() - 1);
  List.erase(List.begin() + static_cast<std::ptrdiff_t>(position));
}

bool AllFixed(const std::vector<TKXPTableInfo>& List)
{
  return std::all_of(List.begin(), List.end(), [](const TKXPTableInfo& Item) { return Item.SizeFixed; });
}

int AutoCount(const std::vector<TKXPTableInfo>& List)
{
  return static_cast<int>(
      std::count_if(List.begin(), List.end(), [](const TKXPTableInfo& Item) { return !Item.SizeFixed; }));
}

TKXPTableSizes CalcSizes(long double BoxMM, const std::vector<TKXPTableInfo>& List)
{
  long double fixed = 0;
  for (const TKXPTableInfo& Info : List)
    if (Info.SizeFixed)
      fixed += Info.CellSize;
  const int autoItems = AutoCount(List);
  TKXPTableSizes sizes;
  if (autoItems > 0 && fixed < BoxMM) {
    sizes.Auto = (BoxMM - fixed) / autoItems;
    sizes.Total = fixed + sizes.Auto * autoItems;
  } else {
    sizes.Total = fixed;
  }
  return sizes;
}

} // namespace

void TKXPTableList::SetRowCount(int Value)
{
  FRowList.resize(std::max(0, Value));
}

void TKXPTableList::SetColCount(int Value)
{
  FColList.resize(std::max(0, Value));
}

void TKXPTableList::Clear()
{
  FRowList.clear();
  FColList.clear();
}

void TKXPTableList::DeleteRow(int Index)
{
  DeleteItem(FRowList, Index);
}

void TKXPTableList::DeleteCol(int Index)
{
  DeleteItem(FColList, Index);
}

bool TKXPTableList::isAllRowFixed() const
{
  return AllFixed(FRowList);
}

bool TKXPTableList::isAllColFixed() const
{
  return AllFixed(FColList);
}

int TKXPTableList::AutoRowCount() const
{
  return AutoCount(FRowList);
}

int TKXPTableList::AutoColCount() const
{
  return AutoCount(FColList);
}

TKXPTableSizes TKXPTableList::RowSizes(long double BoxMM) const
{
  return CalcSizes(BoxMM, FRowList);
}

TKXPTableSizes TKXPTableList::ColSizes(long double BoxMM) const
{
  return CalcSizes(BoxMM, FColList);
}

long double TableUnitToMM(int Unit, long double Value)
{
  switch (Unit) {
  case 1:
    return InchesToMM(Value);
  case 2:
    return Value * 10;
  default:
    return Value;
  }
}

TKXPTableSizes TKXPTableShape::CalcRowSizes() const
{
  return FTableInfo.RowSizes(HundredthsToMM(Y2 - FY));
}

TKXPTableSizes TKXPTableShape::CalcColSizes() const
{
  return FTableInfo.ColSizes(HundredthsToMM(X2 - FX));
}

void TKXPTableShape::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  ApplyPenWidthRule(ACanvas, Pen, Ppi, PenWidth);
  const QPoint origin = DevicePoint(FX, FY, Ppi, Offset);
  const TKXPTableSizes cols = CalcColSizes();
  const TKXPTableSizes rows = CalcRowSizes();
  // Each boundary is rounded once from the page's corner, so that a line is never
  // off by the rounding of the table's corner and of its distance from it together.
  const auto colEdge = [&](long double Running) {
    return HundredthsToPixels(FX + TableUnitToMM(FTableInfo.nChkColUnit, Running) * HundredthsPerMM, Ppi) - Offset.x();
  };
  const auto rowEdge = [&](long double Running) {
    return HundredthsToPixels(FY + TableUnitToMM(FTableInfo.nChkRowUnit, Running) * HundredthsPerMM, Ppi) - Offset.y();
  };
  const int right = colEdge(cols.Total);
  const int bottom = rowEdge(rows.Total);
  const QRect table = GdiRect(origin, QPoint(right, bottom));
  const auto fill = [&](QPoint TopLeft, QPoint BottomRight, const QBrush& Fill) {
    ACanvas.fillRect(QRect(TopLeft, BottomRight - QPoint(1, 1)), Fill);
  };

  RecordToBrush(ACanvas, Brush);
  if (Brush.Style != bsClear)
    fill(origin, QPoint(right, bottom), ACanvas.brush());

  long double running = 0;
  int edge = origin.x();
  for (int i = 0; i < FTableInfo.ColCount(); ++i) {
    const TKXPTableInfo* col = FTableInfo.GetColItem(i);
    running += col->SizeFixed ? col->CellSize : cols.Auto;
    const int next = colEdge(running);
    if (!col->BgTransparent) {
      fill(QPoint(edge, origin.y()), QPoint(next, bottom), TColorToQColor(col->BgColor));
    }
    edge = next;
  }
  running = 0;
  edge = origin.y();
  for (int i = 0; i < FTableInfo.RowCount(); ++i) {
    const TKXPTableInfo* row = FTableInfo.GetRowItem(i);
    running += row->SizeFixed ? row->CellSize : rows.Auto;
    const int next = rowEdge(running);
    if (!row->BgTransparent) {
      fill(QPoint(origin.x(), edge), QPoint(right, next), TColorToQColor(row->BgColor));
    }
    edge = next;
  }

  ACanvas.setBrush(Qt::NoBrush);
  ACanvas.drawRect(table);
  running = 0;
  for (int i = 0; i + 1 < FTableInfo.RowCount(); ++i) {
    const TKXPTableInfo* row = FTableInfo.GetRowItem(i);
    running += row->SizeFixed ? row->CellSize : rows.Auto;
    const int y = rowEdge(running);
    ACanvas.drawLine(origin.x(), y, right, y);
  }
  running = 0;
  for (int i = 0; i + 1 < FTableInfo.ColCount(); ++i) {
    const TKXPTableInfo* col = FTableInfo.GetColItem(i);
    running += col->SizeFixed ? col->CellSize : cols.Auto;
    const int x = colEdge(running);
    ACanvas.drawLine(x, origin.y(), x, bottom);
  }
}
