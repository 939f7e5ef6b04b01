/*
 * Sets the rich-text table's type and name; its property editor just answers true.
 */
#include "document/KXDTableEx.h"

#include "common/KXLanguageResource.h"

TKXTableEx::TKXTableEx(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetObjectType(TObjectType::otTableEx);
  SetObjectName(LanguageText(168));
}

bool TKXTableEx::ShowPropertyEditor(int)
{
  return true;
}
