#pragma once

#include <QByteArray>
#include <QString>

// How a prepared text is turned into bars.
enum class TBarcodeEngine {
  Zint,          // libzint's symbology ZintSymbology
  TwoOfFiveCoop, // our own pattern tables
  TwoOfFiveInvert
};

// The text a symbology is handed after its own rules: input checked, check
// digit added or verified, wrappers unwrapped; Reason says why it was refused.
struct TBarcodePrepared {
  TBarcodeEngine Engine = TBarcodeEngine::Zint;
  int ZintSymbology = 0;
  int ZintInputMode = 0;
  int ZintOutputOptions = 0;
  int ZintOption2 = 0;
  QByteArray Data;
  QString Reason;

  bool Refused() const { return !Reason.isEmpty(); }
};

// One linear symbology as designs store it (its index 0 to 31).
struct TBarcodeType {
  const char* Name;
  TBarcodePrepared (*Prepare)(const QString& Text);
  // The symbology's smallest quiet zones, in modules.
  int QuietLeftModules;
  int QuietRightModules;
  // EAN and UPC draw guard bars that may reach below the others.
  bool HasGuardBars;
};

inline constexpr int BarcodeTypeCount = 32;

// The row of type index Index; indexes outside 0 to 31 give EAN-13, as
// designs have always fallen back to it.
const TBarcodeType& BarcodeType(int Index);

// The check digit of GS1 numbers (EAN, UPC, ITF-14): weights 3 and 1 from
// the rightmost digit, as a character.
QChar Gs1CheckDigit(const QString& Digits);
