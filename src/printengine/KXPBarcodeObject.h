#pragma once

#include "printengine/KXPBarcodeDrawer.h"
#include "printengine/KXPObjects.h"

// A barcode symbol stretched into the box (X, Y)-(X2, Y2); the symbol is
// shared with every other printable of the same content.
class TKXPBarcodeObject : public TKXPBaseObject {
public:
  TKXPBarcodeObject() : TKXPBaseObject(KXPShapeBarcode) {}

  int X2 = 0;
  int Y2 = 0;
  TBarcodeSymbolPtr Symbol;
  TKXPBarcodeLook Look;

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;
};
