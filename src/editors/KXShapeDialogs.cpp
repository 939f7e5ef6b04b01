#include "editors/KXShapeDialogs.h"

#include "editors/UGradRectInfo.h"
#include "editors/UShapeInfo.h"
#include "editors/UTableInfo.h"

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

bool TKXEditorShapeDialogs::ShowShapeInfo(TKXShapeDialogFields& Fields)
{
  return RunDialog<TfrmShapeInfo>(FParent, Fields);
}

bool TKXEditorShapeDialogs::ShowGradRectInfo(TKXGradRectDialogFields& Fields)
{
  return RunDialog<TfrmGradRectInfo>(FParent, Fields);
}

bool TKXEditorShapeDialogs::ShowTableInfo(TKXTableDialogFields& Fields)
{
  return RunDialog<TfrmTableInfo>(FParent, Fields);
}
