#pragma once

#include "document/KXDObject.h"
#include "printengine/KXPTableObject.h"

struct TKXRecordBinding;

// A grid of rows and columns over the object's box. Each row and column has a
// fixed size or shares what the fixed ones leave; the grid carries no text.
class TKXTable : public TKXGraphic {
public:
  explicit TKXTable(TKXDesignSurface& AOwner);

  TKXPTableList& TableInfo() { return FTableInfo; }
  const TKXPTableList& TableInfo() const { return FTableInfo; }
  int RowCount() const { return FTableInfo.RowCount(); }
  void SetRowCount(int Value);
  int ColCount() const { return FTableInfo.ColCount(); }
  void SetColCount(int Value);

  // The rows' heights and columns' widths in the object's box, in millimetres
  // (their units' lengths taken as millimetres, as printing takes them).
  TKXPTableSizes CalcRowHeights() const { return FTableInfo.RowSizes(ObjectHeightMM()); }
  TKXPTableSizes CalcColWidths() const { return FTableInfo.ColSizes(ObjectWidthMM()); }

  void DrawObject(const TRect& NewRect) override;
  bool CheckOnMouse(QPointF Point, long double Tolerance) const override;
  bool ShowPropertyEditor(int mode) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

private:
  // A length of the rows' or columns' unit as pixels of the view.
  int RowPixels(long double Value) const;
  int ColPixels(long double Value) const;

  TKXPTableList FTableInfo;
};

// How tables are stored; the rows and columns keep their stored order.
const TKXRecordBinding& TableRecordBinding();
