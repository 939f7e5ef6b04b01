/*
 * Turns RTF text into one token per call of Next(), moving a single position forward through the
 * input. Next() settles braces and plain characters itself and hands whatever follows a backslash
 * to ReadControl, which in turn reads a word's number and the data of \binN. Next() returns End
 * only once the input is used up.
 */
#include "platform/rtf/RtfTokenizer.h"

#include <limits>

namespace {

bool IsAsciiLetter(char16_t Char)
{
  return (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z');
}

bool IsDigit(char16_t Char)
{
  return Char >= '0' && Char <= '9';
}

int HexValue(char16_t Char)
{
  if (IsDigit(Char))
    return Char - '0';
  if (Char >= 'a' && Char <= 'f')
    return Char - 'a' + 10;
  if (Char >= 'A' && Char <= 'F')
    return Char - 'A' + 10;
  return -1;
}

} // namespace

TRtfToken TRtfTokenizer::Next()
{
  TRtfToken token;
  while (!AtEnd()) {
    const char16_t c = FInput[FPosition++].unicode();
    switch (c) {
    case '{':
      token.Kind = TRtfToken::GroupOpen;
      return token;
    case '}':
      token.Kind = TRtfToken::GroupClose;
      return token;
    case '\\':
      ReadControl(token);
      // A lone backslash at the end or a broken \' leaves Kind at End; returning that would look
      // like the end of the input.
      if (token.Kind != TRtfToken::End)
        return token;
      break;
    case '\r':
    case '\n':
    case 0:
      break;
    default:
      token.Kind = TRtfToken::Text;
      token.Char = c;
      return token;
    }
  }
  return token;
}

void TRtfTokenizer::ReadControl(TRtfToken& Token)
{
  if (AtEnd())
    return;
  const char16_t first = Peek();
  if (!IsAsciiLetter(first)) {
    ++FPosition;
    if (first == '\'') {
      if (FPosition + 2 > FInput.size()) {
        FPosition = FInput.size();
        return;
      }
      const int high = HexValue(FInput[FPosition].unicode());
      const int low = HexValue(FInput[FPosition + 1].unicode());
      // Only the \' is dropped: the position stays behind the quote, so \'4g goes on as the text
      // 4g.
      if (high < 0 || low < 0)
        return;
      FPosition += 2;
      Token.Kind = TRtfToken::HexByte;
      Token.Char = static_cast<char16_t>(high * 16 + low);
      return;
    }
    Token.Kind = TRtfToken::ControlSymbol;
    Token.Char = first;
    return;
  }
  // Words longer than RTF allows are read whole but kept cut, so they match nothing.
  while (!AtEnd() && IsAsciiLetter(Peek())) {
    if (Token.WordLength < TRtfToken::MaxWordLength)
      Token.WordBuffer[Token.WordLength] = static_cast<char>(Peek());
    ++Token.WordLength;
    ++FPosition;
  }
  // Exactly 32 letters still fit; from 33 on the length becomes 0, so Word() is empty and never
  // views past the buffer.
  if (Token.WordLength > TRtfToken::MaxWordLength)
    Token.WordLength = 0;
  Token.Kind = TRtfToken::ControlWord;
  ReadParameter(Token);
  // One space belongs to the word and is no text. It has to be skipped before ReadBinary, whose
  // data starts right after it.
  if (!AtEnd() && Peek() == ' ')
    ++FPosition;
  if (Token.Word() == "bin" && Token.HasParameter)
    ReadBinary(Token);
}

void TRtfTokenizer::ReadParameter(TRtfToken& Token)
{
  // A minus with no digit after it is left in the input as text.
  const bool negative =
      !AtEnd() && Peek() == '-' && FPosition + 1 < FInput.size() && IsDigit(FInput[FPosition + 1].unicode());
  if (negative)
    ++FPosition;
  if (AtEnd() || !IsDigit(Peek()))
    return;
  long long value = 0;
  constexpr long long limit = std::numeric_limits<int>::max();
  while (!AtEnd() && IsDigit(Peek())) {
    // Capping at each digit keeps the product within long long: 2147483648 becomes 2147483647.
    value = std::min(value * 10 + (Peek() - '0'), limit);
    ++FPosition;
  }
  Token.HasParameter = true;
  Token.Parameter = static_cast<int>(negative ? -value : value);
}

void TRtfTokenizer::ReadBinary(TRtfToken& Token)
{
  const qsizetype count = std::min<qsizetype>(std::max(Token.Parameter, 0), FInput.size() - FPosition);
  Token.Kind = TRtfToken::Binary;
  Token.Data.resize(count);
  // Each UTF-16 unit gives one byte, its low eight bits.
  for (qsizetype i = 0; i < count; ++i)
    Token.Data[i] = static_cast<char>(FInput[FPosition + i].unicode() & 0xFF);
  FPosition += count;
}
