#pragma once

#include "document/KXD2DBarcodeDialogs.h"

class QWidget;

// The two-dimensional barcodes' property dialog, shown modally over the main window.
class TKXEditor2DBarcodeDialogs : public TKX2DBarcodeDialogs {
public:
  explicit TKXEditor2DBarcodeDialogs(QWidget* Parent) : FParent(Parent) {}

  bool Show2DBarcodeInfo(TKX2DBarcodeDialogFields& Fields) override;

private:
  QWidget* FParent;
};
