#include "editors/KXTextDialogs.h"

#include "editors/KXDialogControls.h"
#include "editors/UFieldInfo.h"
#include "editors/UFxLabelInfo.h"
#include "editors/ULabelInfo.h"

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
