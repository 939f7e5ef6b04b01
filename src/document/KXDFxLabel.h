#pragma once

#include "document/KXDLabel.h"

struct TKXRecordBinding;

#include <QDateTime>
#include <QLocale>

#include <cstdint>
#include <functional>

// AText with every serial, date and time token replaced: ANo in at least
// NumberWidth digits, Now as Locale writes dates and times.
QString TokenizeFx(const QString& AText, int32_t ANo, int NumberWidth, const QDateTime& Now, const QLocale& Locale);

// A text made from a pattern whose tokens stand for a serial number, today's
// date and the time. The page shows the pattern filled in with the start
// number; paper gets the current number, which steps after each label.
class TKXFxLabel : public TKXCustomLabel {
public:
  explicit TKXFxLabel(TKXDesignSurface& AOwner);

  int32_t StartNo() const { return FStartNo; }
  void SetStartNo(int32_t Value) { FStartNo = Value; }
  // Kept and stored; printing does not stop at it.
  int32_t EndNo() const { return FEndNo; }
  void SetEndNo(int32_t Value) { FEndNo = Value; }
  int32_t StepNo() const { return FStepNo; }
  void SetStepNo(int32_t Value) { FStepNo = Value; }
  const QString& TokenStr() const { return FTokenStr; }
  void SetTokenStr(const QString& Value) { FTokenStr = Value; }
  // The serial number's digits, zero-padded.
  int NumberWidth() const { return FNumberWidth; }
  void SetNumberWidth(int Value) { FNumberWidth = Value; }
  // Kept and stored; the number is always padded to NumberWidth.
  bool PaddingZero() const { return FPaddingZero; }
  void SetPaddingZero(bool Value) { FPaddingZero = Value; }
  bool AutoStep() const { return FAutoStep; }
  void SetAutoStep(bool Value) { FAutoStep = Value; }
  bool IsLabelRepeat() const { return FFxLabelRepeat; }
  void SetIsLabelRepeat(bool Value) { FFxLabelRepeat = Value; }
  int FxLabelRepeatNo() const { return FFxLabelRepeatNo; }
  void SetFxLabelRepeatNo(int Value) { FFxLabelRepeatNo = Value; }
  int32_t CurrentNo() const { return FCurrentNo; }
  void SetCurrentNo(int32_t Value) { FCurrentNo = Value; }

  // Where the date and time tokens take the moment and the local formats
  // from; the system clock and locale unless a caller sets others.
  void SetClock(std::function<QDateTime()> Value) { FClock = std::move(Value); }
  void SetLocale(const QLocale& Value) { FLocale = Value; }

  // AText with every token replaced, ANo standing for the serial number.
  QString Tokenize(const QString& AText, int32_t ANo) const;
  // The next number; past the largest number it wraps round to the smallest.
  void StepIt();
  void StartPrint() override;
  // Opens the serial dialog in every mode; true only on OK.
  bool ShowPropertyEditor(int mode) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

private:
  int32_t FStartNo = 1;
  int32_t FEndNo = 0;
  int32_t FStepNo = 1;
  QString FTokenStr;
  int FNumberWidth = 1;
  bool FPaddingZero = false;
  bool FAutoStep = true;
  bool FFxLabelRepeat = false;
  int FFxLabelRepeatNo = 0;
  int32_t FCurrentNo = 0;
  std::function<QDateTime()> FClock;
  QLocale FLocale;
};

// How serial and date texts are stored: the pattern and the numbering, and
// the caption made again from them when read.
const TKXRecordBinding& FxLabelRecordBinding();
