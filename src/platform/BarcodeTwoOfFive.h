#pragma once

#include "platform/BarcodeSymbol.h"

#include <QByteArray>

#include <vector>

// The element widths (1 narrow, 3 wide; bar first, then alternating) of
// digits in the two variants of 2 of 5 that zint does not draw, from their
// public descriptions, with their start and stop characters.
std::vector<int> TwoOfFiveCoopWidths(const QByteArray& Digits);
std::vector<int> TwoOfFiveInvertWidths(const QByteArray& Digits);

// A symbol of the element widths, with quiet zones and, when ShowText, the
// digits under the bars.
TBarcodeSymbolPtr SymbolOfWidths(const std::vector<int>& Widths, const QByteArray& Digits, bool ShowText);
