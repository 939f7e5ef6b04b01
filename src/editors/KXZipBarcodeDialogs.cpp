#include "editors/KXZipBarcodeDialogs.h"

#include "editors/KXDialogControls.h"
#include "editors/UZipBarCode.h"

bool TKXEditorZipBarcodeDialogs::ShowZipBarcodeInfo(TKXZipBarcodeDialogFields& Fields)
{
  return RunFieldsDialog<TfrmZipBarCode>(FParent, Fields);
}
