#include "document/KXDVLabel.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextBinding.h"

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

// Version-6 streams had no vertical texts.
const TKXRecordBinding& VLabelRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otVLabel,
                                    ReadTextKindRecord<TKXVLabel, TTextRecordKind::VLabel, TStoredAutoSize::OneIsOff>,
                                    WriteTextKindRecord<TKXVLabel, TTextRecordKind::VLabel>,
                                    nullptr,
                                    {},
                                    nullptr};
  return Row;
}
