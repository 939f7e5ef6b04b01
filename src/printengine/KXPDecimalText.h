#pragma once

#include <QByteArray>

#include <cstdint>

// The most characters WriteDecimal writes for any value: the fixed digits of
// the largest double, its sign, point and nine places.
constexpr int MostDecimalChars = 330;

// Writes Value rounded to at most Decimals places (half away from zero) at
// Out, as a page's content writes its numbers: no exponent, no trailing zeros
// after the point, no point without digits after it, and no "-0". Decimals
// runs from 0 to 9. Out has room for MostDecimalChars characters, which may
// all be written over. Returns the end of the number, at most MostDecimalChars
// after Out.
char* WriteDecimal(char* Out, double Value, int Decimals);

// Writes a whole number as WriteDecimal writes it with any number of places.
char* WriteWhole(char* Out, std::int64_t Value);

// Writes SixtyFourths / 64 to three places, as WriteDecimal writes that value
// with three places, from the whole number: a glyph's place in a laid-out
// line is a whole number of 64ths of a pixel.
char* WriteSixtyFourths(char* Out, std::int64_t SixtyFourths);

// Value rounded half away from zero, as std::llround rounds, without its
// call: exact where |Value| is below 2^52, as a double less its whole part is.
inline std::int64_t RoundedHalfAwayFromZero(double Value)
{
  auto Whole = static_cast<std::int64_t>(Value);
  const double Rest = Value - static_cast<double>(Whole);
  if (Rest >= 0.5)
    ++Whole;
  else if (Rest <= -0.5)
    --Whole;
  return Whole;
}

// Appends Value as WriteDecimal writes it.
void AppendDecimal(QByteArray& Out, double Value, int Decimals);
