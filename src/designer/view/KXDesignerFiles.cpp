#include "designer/view/KXDesigner.h"

#include "common/uCommonMessages.h"

void TKXDesigner::StockChanged()
{
  FSheet->FollowPage();
  UpdateClipRgn();
  UpdateScrollRange();
  viewport()->update();
}

bool TKXDesigner::ConfirmNewerVersion() const
{
  // Asked in the program's language, as the same question about a container is.
  return ShowCatalogMessage(72, parentWidget()) == 1;
}
