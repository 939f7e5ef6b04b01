#pragma once

#include "platform/BarcodeSymbol.h"
#include "printengine/KXPBarcodeDrawer.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// The symbol drawn with Look into a picture of SizePx (already turned);
// transparent where Look asks for no background.
QImage SymbolPicture(const TBarcodeSymbol& Symbol, const TKXPBarcodeLook& Look, QSize SizePx);

// The same picture over white, for formats that keep no transparency.
QImage SymbolBitmap(const TBarcodeSymbol& Symbol, const TKXPBarcodeLook& Look, QSize SizePx);

// The symbol as a scalable SVG document of SizePx: one rectangle a bar in
// module units and its text as text, so it stays sharp at any size it is
// placed at.
QByteArray SymbolSvg(const TBarcodeSymbol& Symbol, const TKXPBarcodeLook& Look, QSize SizePx);
