#include "document/KXDDF.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextBinding.h"

TKXDF::TKXDF(TKXDesignSurface& AOwner) : TKXCustomLabel(AOwner)
{
  SetObjectType(TObjectType::otDF);
  SetObjectName(LanguageText(31));
  SetBrush({Brush().Color, bsClear});
}

bool TKXDF::ShowPropertyEditor(int)
{
  return true;
}

const TKXRecordBinding& DFRecordBinding()
{
  static const TKXRecordBinding Row = TextKindRecordBinding<TKXDF, TTextRecordKind::DF>(TObjectType::otDF);
  return Row;
}
