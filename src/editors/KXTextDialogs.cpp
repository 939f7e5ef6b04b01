#include "editors/KXTextDialogs.h"

#include "editors/UFxLabelInfo.h"
#include "editors/ULabelInfo.h"

namespace {

// Shows Dialog filled from Fields; on OK Fields take what it holds.
template <typename TDialog, typename TFields> bool RunDialog(QWidget* Parent, TFields& Fields)
{
  TDialog Dialog(Parent);
  Dialog.Load(Fields);
  if (Dialog.exec() != QDialog::Accepted)
    return false;
  Dialog.Save(Fields);
  return true;
}

} // namespace

bool TKXEditorTextDialogs::ShowLabelInfo(TKXLabelDialogFields& Fields)
{
  return RunDialog<TfrmLabelInfo>(FParent, Fields);
}

bool TKXEditorTextDialogs::ShowFxLabelInfo(TKXFxLabelDialogFields& Fields)
{
  return RunDialog<TfrmFxLabelInfo>(FParent, Fields);
}
