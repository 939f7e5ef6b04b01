#pragma once

#include "document/KXDZipBarcodeDialogs.h"

class QWidget;

// The postal barcodes' property dialog, shown modally over the main window.
class TKXEditorZipBarcodeDialogs : public TKXZipBarcodeDialogs {
public:
  explicit TKXEditorZipBarcodeDialogs(QWidget* Parent) : FParent(Parent) {}

  bool ShowZipBarcodeInfo(TKXZipBarcodeDialogFields& Fields) override;

private:
  QWidget* FParent;
};
