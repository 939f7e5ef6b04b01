#pragma once

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDSheetInfo.h"

// The page takes sheet Info in portrait as the stock commands give it.
inline void TakeSheet(TKXPageModel& Page, const TKXSheetInfo& Info)
{
  TKXStockChoice Choice;
  Choice.SheetInfo = Info;
  Page.TakeStock(Choice);
}

// The 30-up US letter address stock (3 across, 10 down) the benches print on.
inline TKXSheetInfo AddressStock()
{
  TKXSheetInfo Stock;
  Stock.LabelName = QStringLiteral("5160");
  Stock.SheetCode = QStringLiteral("US-Letter");
  Stock.SheetWidth = 215.9L;
  Stock.SheetHeight = 279.4L;
  Stock.LabelRows = 3;
  Stock.LabelCols = 10;
  Stock.LeftMargin = Stock.RightMargin = 4.7625L;
  Stock.TopMargin = Stock.BottomMargin = 12.7L;
  Stock.DistRows = 3.175L;
  return Stock;
}
