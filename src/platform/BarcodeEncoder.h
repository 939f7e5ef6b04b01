#pragma once

#include "platform/BarcodeSymbol.h"

#include <QString>

struct TBarcodeOptions {
  bool ShowText = false;
  // EAN and UPC guard bars reach below the others.
  bool GuardBars = true;
};

// A symbol, or why the text could not be encoded (then no symbol).
struct TBarcodeEncoding {
  TBarcodeSymbolPtr Symbol;
  QString Reason;
};

// Encodes Text in the linear symbology of type index TypeIndex (0 to 31).
TBarcodeEncoding EncodeLinearBarcode(int TypeIndex, const QString& Text, const TBarcodeOptions& Options);

enum class T2DSymbology { QRCode, DataMatrix, PDF417 };

// Encodes Text (any Unicode, sent as UTF-8) as a two-dimensional symbol.
TBarcodeEncoding Encode2DBarcode(T2DSymbology Symbology, const QString& Text);
