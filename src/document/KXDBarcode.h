#pragma once

#include "document/KXDSymbolGraphic.h"
#include "platform/Colors.h"

#include <QFont>
#include <QString>

#include <memory>

class TKXPCanvas;
struct TKXRecordBinding;
struct TOldBox;
struct TOldFieldRecord;

// The serial text of Number: Prefix, Number in its shortest decimal form with
// "." whatever the locale, Suffix. Padding only lengthens: a number longer
// than Width stays whole, so no two labels of a run share a code.
QString BarcodeSerialText(const QString& Prefix, long double Number, const QString& Suffix, bool PaddingZero,
                          int Width);

// The linear barcode: a fixed text, a field's value or a serial number drawn
// as one of the 32 linear symbologies. The object keeps its encoded symbol
// and records it as one printable; content the symbology refuses keeps the
// reason and prints nothing.
class TKXBarcode : public TKXSymbolGraphic {
public:
  explicit TKXBarcode(TKXDesignSurface& AOwner);

  long double StartNo() const { return FStartNo; }
  void SetStartNo(long double Value) { FStartNo = Value; }
  long double EndNo() const { return FEndNo; }
  void SetEndNo(long double Value) { FEndNo = Value; }
  long double StepNo() const { return FStepNo; }
  void SetStepNo(long double Value) { FStepNo = Value; }
  const QString& PrefixStr() const { return FPrefixStr; }
  void SetPrefixStr(const QString& Value) { FPrefixStr = Value; }
  const QString& SuffixStr() const { return FSuffixStr; }
  void SetSuffixStr(const QString& Value) { FSuffixStr = Value; }
  int NumberWidth() const { return FNumberWidth; }
  void SetNumberWidth(int Value) { FNumberWidth = Value; }
  bool PaddingZero() const { return FPaddingZero; }
  void SetPaddingZero(bool Value) { FPaddingZero = Value; }
  bool AutoStep() const { return FAutoStep; }
  void SetAutoStep(bool Value) { FAutoStep = Value; }
  long double CurrentNo() const { return FCurrentNo; }
  void SetCurrentNo(long double Value) { FCurrentNo = Value; }

  // The symbol's settings; each writer renders the symbol again.
  int bcType() const { return FbcType; }
  void SetbcType(int Value) { Rendered(FbcType, Value); }
  bool bcDispBarCode() const { return FbcDispBarCode; }
  void SetbcDispBarCode(bool Value) { Rendered(FbcDispBarCode, Value); }
  const QFont& bcFont() const { return FbcFont; }
  void SetbcFont(const QFont& Value) { Restyled(FbcFont, Value); }
  TColor bcFontColor() const { return FbcFontColor; }
  void SetbcFontColor(TColor Value) { FbcFontColor = Value; }
  int bcAngle() const { return FbcAngle; }
  void SetbcAngle(int Value) { Restyled(FbcAngle, Value); }
  bool bcStartStopLines() const { return FbcStartStopLines; }
  void SetbcStartStopLines(bool Value) { Rendered(FbcStartStopLines, Value); }

  void UpdateBarcode() override;
  // The serial text of Number: prefix, number and suffix.
  QString SerialText(long double Number) const;
  // A serial barcode shows its first number again.
  void InitializeSerial();
  void StepIt() { FCurrentNo += FStepNo; }
  // The number of the label with running number Number (1 for the first)
  // when one layout repeats over the labels.
  void SetCurrentNoForLabel(int Number);

  void StartPrint() override;
  bool ShowPropertyEditor(int mode) override;
  bool SetProperty(const TKXGraphic* obj, int cmd) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

protected:
  QString NoRecordsContent() const override;
  QString FieldContent(const TDbRecord& Record) override;

private:
  static void RecordCrossedBox(TKXPCanvas& Canvas, const TPrintPlace& Place);

  long double FStartNo = 1;
  long double FEndNo = 1;
  long double FStepNo = 1;
  QString FPrefixStr;
  QString FSuffixStr;
  int FNumberWidth = 1;
  bool FPaddingZero = false;
  bool FAutoStep = true;
  long double FCurrentNo = 1;
  int FbcType = 1;
  bool FbcDispBarCode = false;
  QFont FbcFont;
  TColor FbcFontColor = clBlack;
  int FbcAngle = 0;
  bool FbcStartStopLines = true;
};

// How linear barcodes are stored: the current and the version-6 record.
const TKXRecordBinding& BarcodeRecordBinding();
// The field barcode a version-5 data-bound record holds; its symbol follows
// the field once records are open.
std::unique_ptr<TKXGraphic> Old5FieldBarcode(const TOldFieldRecord& Record, const TOldBox& Box,
                                             TKXDesignSurface& Surface);
