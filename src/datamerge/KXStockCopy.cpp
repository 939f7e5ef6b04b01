#include "datamerge/KXStockCopy.h"

#include "designer/view/KXDesigner.h"

void CopyStock(const TKXDesigner& From, TKXDesigner& To)
{
  To.ApplySheetInfo(From.Page().Stock().SheetInfo);
  To.Page().StartAtFirstLabel();
  To.Sheet().SetStyle(From.Sheet().Style());
  To.Sheet().SetVisible(From.Sheet().Visible());
  To.Sheet().SetBrush(From.Sheet().Brush());
  To.SetMixLblNo(1);
  To.SetPrinterOrientation(From.PrinterOrientation());
  To.Sheet().SetLabelCode(From.Sheet().CompName, From.Sheet().TypeName, From.Sheet().CodeName);
}
