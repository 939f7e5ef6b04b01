#pragma once

#include "platform/BarcodeSymbol.h"
#include "platform/Colors.h"

#include <QFont>
#include <QRectF>
#include <QTransform>

class QPainter;

// How a symbol is drawn: turn, colours and the font of its text.
struct TKXPBarcodeLook {
  // 0, 90, 180 or 270 degrees counter-clockwise.
  int Angle = 0;
  TColor LinesColor = clBlack;
  TColor BackgroundColor = clWhite;
  bool Transparent = false;
  QFont Font = QFont(QStringLiteral("Arial"));

  bool operator==(const TKXPBarcodeLook&) const = default;
};

// Modules of a symbol of SymbolSize to coordinates inside Box, turned
// counter-clockwise by Angle and stretched to fill the box.
QTransform BarcodeSymbolToBox(QSizeF SymbolSize, const QRectF& Box, int Angle);

// Draws Symbol stretched into Box (the painter's coordinates), quiet zones
// inside. Bar edges fall on whole device pixels, so every bar of one width
// comes out equally wide at any resolution, but no bar vanishes.
void DrawBarcodeSymbol(QPainter& Canvas, const TBarcodeSymbol& Symbol, const QRectF& Box, const TKXPBarcodeLook& Look);
