#pragma once

#include <QByteArray>
#include <QStringView>

#include <string_view>

// One piece of RTF: a brace, a control word or symbol, a \'xx byte, a plain
// character, or the data of \binN.
struct TRtfToken {
  enum TKind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Text, Binary };
  static constexpr int MaxWordLength = 32;

  TKind Kind = End;
  char WordBuffer[MaxWordLength] = {};
  int WordLength = 0;
  bool HasParameter = false;
  int Parameter = 0;
  char16_t Char = 0;
  QByteArray Data;

  std::string_view Word() const { return {WordBuffer, static_cast<size_t>(WordLength)}; }
};

// Splits RTF into tokens without ever failing: whatever is cut short at the
// end of the input is dropped, numbers saturate, \bin takes at most what is left.
class TRtfTokenizer {
public:
  explicit TRtfTokenizer(QStringView Input) : FInput(Input) {}
  TRtfToken Next();

private:
  bool AtEnd() const { return FPosition >= FInput.size(); }
  char16_t Peek() const { return FInput[FPosition].unicode(); }
  void ReadControl(TRtfToken& Token);
  void ReadParameter(TRtfToken& Token);
  void ReadBinary(TRtfToken& Token);

  QStringView FInput;
  qsizetype FPosition = 0;
};
