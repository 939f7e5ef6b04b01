#include "editors/KXTextDialogs.h"

#include "editors/KXDialogControls.h"
#include "editors/UCharacterEdit.h"
#include "editors/UFieldInfo.h"
#include "editors/UFxLabelInfo.h"
#include "editors/ULabelInfo.h"
#include "editors/UWordArtInfo.h"
#include "editors/uCW.h"

bool TKXEditorTextDialogs::ShowLabelInfo(TKXLabelDialogFields& Fields)
{
  return RunFieldsDialog<TfrmLabelInfo>(FParent, Fields);
}

bool TKXEditorTextDialogs::ShowFxLabelInfo(TKXFxLabelDialogFields& Fields)
{
  return RunFieldsDialog<TfrmFxLabelInfo>(FParent, Fields);
}

bool TKXEditorTextDialogs::ShowFieldInfo(TKXFieldDialogFields& Fields)
{
  return RunFieldsDialog<TfrmFieldInfo>(FParent, Fields);
}

// The editor answers even when closed without OK: the justification chosen
// comes back either way.
bool TKXEditorTextDialogs::ShowCharacterEdit(TKXCharacterEditFields& Fields)
{
  TfrmCharacterEdit Dialog(FParent);
  Dialog.Load(Fields);
  const bool Applied = Dialog.exec() == QDialog::Accepted && Dialog.RtfIntName;
  Dialog.Save(Fields);
  return Applied;
}

bool TKXEditorTextDialogs::ShowWordArtInfo(TKXWordArtDialogFields& Fields)
{
  return RunFieldsDialog<TfrmWordArtInfo>(FParent, Fields);
}

bool TKXEditorTextDialogs::ShowCustomWordInfo(TKXCustomWordDialogFields& Fields)
{
  return RunFieldsDialog<TfrmCW>(FParent, Fields);
}
