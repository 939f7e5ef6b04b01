#include "platform/BarcodeSymbol.h"

#include <algorithm>

TBarcodeSymbol::TBarcodeSymbol(QSizeF SizeModules, std::vector<QRectF> Bars, std::vector<TBarcodeSymbolText> Texts)
    : FSizeModules(SizeModules), FBars(std::move(Bars)), FTexts(std::move(Texts))
{
  if (FBars.empty())
    return;
  double firstLeft = FSizeModules.width();
  double lastRight = 0;
  for (const QRectF& bar : FBars) {
    firstLeft = std::min(firstLeft, bar.left());
    lastRight = std::max(lastRight, bar.right());
  }
  FQuietLeftModules = firstLeft;
  FQuietRightModules = FSizeModules.width() - lastRight;
}
