#pragma once

#include "printengine/KXPShapeObjects.h"

#include <vector>

// One row or column of a table: its size when fixed and its background.
struct TKXPTableInfo {
  bool SizeFixed = false;
  long double CellSize = 0; // in the list's row or column unit
  bool BgTransparent = true;
  TColor BgColor = clWhite;
  bool operator==(const TKXPTableInfo&) const = default;
};

// The sizes of the rows (or columns) of a box: each automatic one shares what
// the fixed ones leave of the box; Total is the sum of all.
struct TKXPTableSizes {
  long double Auto = 0;
  long double Total = 0;
};

// The rows and columns of a table; sizes in nChkRowUnit / nChkColUnit
// (0 millimetres, 1 inches, 2 centimetres).
class TKXPTableList {
public:
  int RowCount() const { return static_cast<int>(FRowList.size()); }
  void SetRowCount(int Value);
  int ColCount() const { return static_cast<int>(FColList.size()); }
  void SetColCount(int Value);

  void Clear();
  void AddRow() { FRowList.emplace_back(); }
  void AddCol() { FColList.emplace_back(); }
  // An index beyond the last deletes the last; an empty list stays empty.
  void DeleteRow(int Index);
  void DeleteCol(int Index);

  TKXPTableInfo* GetRowItem(int Index) { return &FRowList.at(Index); }
  const TKXPTableInfo* GetRowItem(int Index) const { return &FRowList.at(Index); }
  TKXPTableInfo* GetColItem(int Index) { return &FColList.at(Index); }
  const TKXPTableInfo* GetColItem(int Index) const { return &FColList.at(Index); }

  bool isAllRowFixed() const;
  bool isAllColFixed() const;
  int AutoRowCount() const;
  int AutoColCount() const;
  // The rows' sizes in a box BoxMM high, and the columns' in one BoxMM wide.
  TKXPTableSizes RowSizes(long double BoxMM) const;
  TKXPTableSizes ColSizes(long double BoxMM) const;

  int nChkRowUnit = 0;
  int nChkColUnit = 0;

  bool operator==(const TKXPTableList&) const = default;

private:
  std::vector<TKXPTableInfo> FRowList;
  std::vector<TKXPTableInfo> FColList;
};

// A size in the list's unit (0 mm, 1 inch, 2 cm) as millimetres.
long double TableUnitToMM(int Unit, long double Value);

// The grid of a table: frame, inner lines and row and column backgrounds.
class TKXPTableShape : public TKXPSimpleShape {
public:
  TKXPTableShape() : TKXPSimpleShape(KXPShapeTable) {}

  const TKXPTableList& TableInfo() const { return FTableInfo; }
  TKXPTableList& TableInfo() { return FTableInfo; }
  int RowCount() const { return FTableInfo.RowCount(); }
  void SetRowCount(int Value) { FTableInfo.SetRowCount(Value); }
  int ColCount() const { return FTableInfo.ColCount(); }
  void SetColCount(int Value) { FTableInfo.SetColCount(Value); }

  TKXPTableSizes CalcRowSizes() const;
  TKXPTableSizes CalcColSizes() const;

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;

private:
  TKXPTableList FTableInfo;
};
