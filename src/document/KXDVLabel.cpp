#include "document/KXDVLabel.h"

#include "common/KXLanguageResource.h"

TKXVLabel::TKXVLabel(TKXDesignSurface& AOwner) : TKXCustomLabel(AOwner)
{
  SetObjectType(TObjectType::otVLabel);
  SetObjectName(LanguageText(13));
  SetInitialCaption(LanguageText(14));
}

bool TKXVLabel::ShowPropertyEditor(int mode)
{
  return ShowTextEditor(mode, false);
}
