#include "printengine/KXPBarcodeObject.h"

void TKXPBarcodeObject::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  if (!Symbol)
    return;
  const QPoint topLeft = DevicePoint(FX, FY, Ppi, Offset);
  const QPoint bottomRight = DevicePoint(X2, Y2, Ppi, Offset);
  DrawBarcodeSymbol(ACanvas, *Symbol, QRectF(topLeft, bottomRight), Look);
}
