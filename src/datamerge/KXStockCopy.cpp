#include "datamerge/KXStockCopy.h"

#include "designer/view/KXDesigner.h"

void CopyStock(const TKXPageModel& From, TKXDesigner& To)
{
  // From took the stock before, so it has labels and is taken whole.
  To.Page().StartOnStock(CopiedStockChoice(From));
}
