#include "editors/KX2DBarcodeDialogs.h"

#include "editors/KXDialogControls.h"
#include "editors/U2DBarcode.h"

bool TKXEditor2DBarcodeDialogs::Show2DBarcodeInfo(TKX2DBarcodeDialogFields& Fields)
{
  return RunFieldsDialog<Tfrm2DBarcode>(FParent, Fields);
}
