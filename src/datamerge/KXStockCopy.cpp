#include "datamerge/KXStockCopy.h"

#include "designer/view/KXDesigner.h"

void CopyStock(const TKXPageModel& From, TKXDesigner& To)
{
  const TKXPageStock& Stock = From.Stock();
  To.ApplySheetInfo(Stock.SheetInfo);
  To.Page().StartAtFirstLabel();
  To.Sheet().SetStyle(Stock.Look.Style);
  To.Sheet().SetVisible(Stock.Look.Shown);
  To.Sheet().SetBrush(Stock.Look.Brush);
  To.SetMixLblNo(1);
  To.SetPrinterOrientation(Stock.Orientation);
  To.Sheet().SetLabelCode(Stock.CompName, Stock.TypeName, Stock.CodeName);
}
