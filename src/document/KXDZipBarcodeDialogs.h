#pragma once

#include "platform/Colors.h"

#include <QString>
#include <QStringList>

// What the postal barcode dialog shows and gives back.
struct TKXZipBarcodeDialogFields {
  // The content comes from a field (rbField) rather than the code box.
  bool FieldChk = false;
  // The code as the box shows it: five digits for a code the 9 leads.
  QString Code;
  // The open records' field names; a field is offered only with some.
  QStringList FieldNames;
  QString FieldName;
  TColor BackColor = clWhite;
  TColor BarColor = clBlack;
  bool Transparent = false;
};

// The property dialog of the postal barcodes, shown modally; true when it
// was closed with OK, and then Fields hold the chosen values.
class TKXZipBarcodeDialogs {
public:
  virtual ~TKXZipBarcodeDialogs() = default;
  virtual bool ShowZipBarcodeInfo(TKXZipBarcodeDialogFields& Fields) = 0;
};
