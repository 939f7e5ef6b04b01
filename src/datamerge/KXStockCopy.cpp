#include "datamerge/KXStockCopy.h"

#include "designer/view/KXDesigner.h"

void CopyStock(const TKXPageModel& From, TKXDesigner& To)
{
  const TKXPageStock& Stock = From.Stock();
  // From took the stock before, so it has labels and is taken whole.
  To.Page().StartOnStock(
      {Stock.SheetInfo, Stock.CompName, Stock.TypeName, Stock.CodeName, Stock.Orientation, 1, Stock.Look});
}
