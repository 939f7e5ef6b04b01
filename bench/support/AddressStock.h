#pragma once

#include "designer/page/KXDSheetInfo.h"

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
