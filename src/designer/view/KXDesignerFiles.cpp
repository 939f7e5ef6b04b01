#include "designer/view/KXDesigner.h"

#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "platform/MessagePresenter.h"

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

void TKXDesigner::NotDesignFile()
{
  PresentMessage(nullptr, LanguageText(5), LanguageText(4), TMessageIcon::Information, TMessageButtons::Ok);
}

bool TKXDesigner::OpenContainer(const QString& FileName)
{
  return FEvents.LoadFromQuorvelFile && FEvents.LoadFromQuorvelFile(FileName);
}

void TKXDesigner::PageRead(bool CopyPictures)
{
  if (FEvents.AfterLoadFromFile)
    FEvents.AfterLoadFromFile(this);
  // The host has linked the page's records by now: its data pictures get their copies.
  if (CopyPictures)
    MakeImageCopies(*FPage);
}
