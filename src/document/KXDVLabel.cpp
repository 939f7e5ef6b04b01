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

namespace {

std::unique_ptr<TKXGraphic> ReadVLabelRecord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TTextRecord Record;
  Record.Kind = TTextRecordKind::VLabel;
  Record.Read(Reader, Context.Stream);
  auto Label = std::make_unique<TKXVLabel>(Context.Surface);
  ApplyTextRecord(*Label, Record, TStoredAutoSize::OneIsOff, Context);
  return Label;
}

void WriteVLabelRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  TextRecordOf(dynamic_cast<const TKXVLabel&>(Object), TTextRecordKind::VLabel).Write(Writer, {});
}

} // namespace

// Version-6 streams had no vertical texts.
const TKXRecordBinding& VLabelRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otVLabel, ReadVLabelRecord, WriteVLabelRecord, nullptr, {}, nullptr};
  return Row;
}
