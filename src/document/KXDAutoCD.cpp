#include "document/KXDAutoCD.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextBinding.h"
#include "document/KXDTrackListDialog.h"
#include "platform/Registry.h"

namespace {

// The dialog reads the folder from where the object writes it.
const QString MP3SettingsKey = QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG");
const QString MP3PathValue = QStringLiteral("MP3Path");
const QString MP3PathSaveValue = QStringLiteral("MP3PathSave");

} // namespace

TKXAutoCD::TKXAutoCD(TKXDesignSurface& AOwner) : TKXCustomLabel(AOwner)
{
  SetObjectType(TObjectType::otAutoCD);
  SetObjectName(LanguageText(32));
}

bool TKXAutoCD::ShowPropertyEditor(int mode)
{
  switch (mode) {
  case 1:
  case 2:
    return ReadTrackList();
  case 3:
    if (BeginInPlaceEditing(true, true))
      Designer().SetModified(true);
    return false;
  default:
    return false;
  }
}

bool TKXAutoCD::ReadTrackList()
{
  TKXTrackListDialog* Dialog = Designer().TrackListDialog();
  if (Dialog == nullptr)
    return false;
  TKXTrackListFields Fields;
  Fields.Caption = ObjectName() + LanguageText(15);
  if (!Dialog->ShowReadMP3(Fields))
    return false;
  Designer().SetModified(true);
  WriteMP3PathSetting(Fields.SaveFolder, Fields.Folder);
  QString Text;
  for (const QString& Line : Fields.Lines)
    Text += Line + QStringLiteral("\r\n");
  if (Text.isEmpty())
    return false;
  SetTransparent(true);
  SetAlignment(taLeftJustify);
  SetLayout(tlTop);
  SetAutoSize(false);
  SetWordWrapGubun(true);
  SetWordWrapBase(1);
  SetFont(Fields.Font);
  SetFontColor(clBlack);
  SetCaption(Text);
  StripWordWrapText();
  AdjustBounds();
  Invalidate();
  Designer().UpdateSelectedObject(this);
  return true;
}

TMP3PathSetting ReadMP3PathSetting()
{
  TRegistry Registry(TRegistryRoot::LocalMachine);
  TMP3PathSetting Setting;
  if (!Registry.OpenKeyReadOnly(MP3SettingsKey) || !Registry.ValueExists(MP3PathSaveValue))
    return Setting;
  Setting.Stored = true;
  Setting.Save = Registry.ReadBool(MP3PathSaveValue);
  Setting.Path = Registry.ReadString(MP3PathValue);
  return Setting;
}

void WriteMP3PathSetting(bool Save, const QString& Folder)
{
  TRegistry Registry(TRegistryRoot::LocalMachine);
  if (!Registry.OpenKey(MP3SettingsKey, true))
    return;
  Registry.WriteString(MP3PathValue, Save ? Folder : QString());
  Registry.WriteBool(MP3PathSaveValue, Save);
}

const TKXRecordBinding& AutoCDRecordBinding()
{
  static const TKXRecordBinding Row = TextKindRecordBinding<TKXAutoCD, TTextRecordKind::AutoCD>(TObjectType::otAutoCD);
  return Row;
}
