#include "editors/KXShapeDialogs.h"

#include "editors/KXDialogControls.h"
#include "editors/UGradRectInfo.h"
#include "editors/UShapeInfo.h"
#include "editors/UTableInfo.h"

bool TKXEditorShapeDialogs::ShowShapeInfo(TKXShapeDialogFields& Fields)
{
  return RunFieldsDialog<TfrmShapeInfo>(FParent, Fields);
}

bool TKXEditorShapeDialogs::ShowGradRectInfo(TKXGradRectDialogFields& Fields)
{
  return RunFieldsDialog<TfrmGradRectInfo>(FParent, Fields);
}

bool TKXEditorShapeDialogs::ShowTableInfo(TKXTableDialogFields& Fields)
{
  return RunFieldsDialog<TfrmTableInfo>(FParent, Fields);
}
