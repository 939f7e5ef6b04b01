#include "printengine/KXPDecimalText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr int MostDecimals = 9;
constexpr std::array<double, MostDecimals + 1> PowersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::array<std::int64_t, MostDecimals + 1> WholePowersOfTen = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Below this many units of the last place, the rounded value divided back by
// its power of ten is a double whose fixed digits are those units exactly.
constexpr std::int64_t ExactWholeUnits = std::int64_t{1} << 50;
constexpr auto ExactUnits = static_cast<double>(ExactWholeUnits);

// The value's digits from a floating-point conversion, for what the whole
// units cannot hold (huge values, infinities and NaN).
char* WriteConverted(char* Out, double Value, int Decimals)
{
  const double Scale = PowersOfTen[Decimals];
  double Rounded = std::round(Value * Scale) / Scale;
  if (Rounded == 0)
    Rounded = 0;
  char* End = std::to_chars(Out, Out + MostDecimalChars, Rounded, std::chars_format::fixed, Decimals).ptr;
  if (Decimals > 0) {
    while (End[-1] == '0')
      --End;
    if (End[-1] == '.')
      --End;
  }
  return End;
}

// "00" to "99", so that digits are written two for each division.
constexpr std::array<char, 200> DigitPairs = [] {
  std::array<char, 200> Pairs{};
  for (int n = 0; n < 100; ++n) {
    Pairs[static_cast<std::size_t>(2 * n)] = static_cast<char>('0' + n / 10);
    Pairs[static_cast<std::size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
  }
  return Pairs;
}();

// Writes Number's decimal digits backwards ending at End; the first digit's place.
char* DigitsBefore(char* End, std::uint64_t Number)
{
  while (Number >= 100) {
    End -= 2;
    std::memcpy(End, &DigitPairs[2 * (Number % 100)], 2);
    Number /= 100;
  }
  if (Number >= 10) {
    End -= 2;
    std::memcpy(End, &DigitPairs[2 * Number], 2);
  } else {
    *--End = static_cast<char>('0' + Number);
  }
  return End;
}

// Room for the digits of any whole number of units, before the fixed-size copy
// that moves them to their place.
constexpr int UnitChars = 24;
static_assert(UnitChars <= MostDecimalChars);

// Writes Signed units of the place Decimals after the point. Each number of
// places has its own writer, whose divisions by its power of ten the compiler
// turns into multiplications.
template <int Decimals> char* WriteUnits(char* Out, std::int64_t Signed)
{
  constexpr auto Scale = static_cast<std::uint64_t>(WholePowersOfTen[Decimals]);
  const std::uint64_t Magnitude = Signed < 0 ? static_cast<std::uint64_t>(-Signed) : static_cast<std::uint64_t>(Signed);
  std::uint64_t Fraction = Magnitude % Scale;
  int Places = Decimals;
  while (Places > 0 && Fraction % 10 == 0 && Fraction != 0) {
    Fraction /= 10;
    --Places;
  }
  // The digits end UnitChars into Digits and are copied from their start
  // UnitChars bytes at once: a copy of known size costs less than one of the
  // digits' own length, and Out has room for it.
  char Digits[2 * UnitChars];
  char* const End = Digits + UnitChars;
  char* Start = End;
  if (Fraction != 0) {
    char* const FractionStart = End - Places;
    Start = DigitsBefore(End, Fraction);
    while (Start > FractionStart)
      *--Start = '0';
    *--Start = '.';
  }
  Start = DigitsBefore(Start, Magnitude / Scale);
  if (Signed < 0)
    *--Start = '-';
  std::memcpy(Out, Start, UnitChars);
  return Out + (End - Start);
}

using TUnitWriter = char* (*)(char*, std::int64_t);

template <std::size_t... Decimals>
constexpr std::array<TUnitWriter, sizeof...(Decimals)> UnitWritersFor(std::index_sequence<Decimals...>)
{
  return {&WriteUnits<static_cast<int>(Decimals)>...};
}

constexpr auto UnitWriters = UnitWritersFor(std::make_index_sequence<MostDecimals + 1>());

} // namespace

char* WriteDecimal(char* Out, double Value, int Decimals)
{
  // Whole numbers, the most common in a page's content (a barcode's bars lie
  // on the device's pixels), are written as they are. Below this bound they
  // are as many units as any number of places gives them, exactly.
  constexpr double WholeBound = 1e6;
  static_assert(WholeBound * PowersOfTen[MostDecimals] < ExactUnits);
  if (std::fabs(Value) < WholeBound) {
    const auto Whole = static_cast<std::int64_t>(Value);
    if (static_cast<double>(Whole) == Value)
      return WriteUnits<0>(Out, Whole);
  }
  const double Scaled = Value * PowersOfTen[Decimals];
  if (!(std::fabs(Scaled) < ExactUnits))
    return WriteConverted(Out, Value, Decimals);
  const std::int64_t Units = RoundedHalfAwayFromZero(Scaled);
  if (Units == ExactWholeUnits || Units == -ExactWholeUnits)
    return WriteConverted(Out, Value, Decimals);
  return UnitWriters[Decimals](Out, Units);
}

char* WriteWhole(char* Out, std::int64_t Value)
{
  return WriteUnits<0>(Out, Value);
}

char* WriteSixtyFourths(char* Out, std::int64_t SixtyFourths)
{
  // Past this many 64ths the thousandths of the value would be more than a
  // double holds exactly, where WriteDecimal takes another way.
  constexpr std::int64_t ExactBelow = std::int64_t{1} << 40;
  if (SixtyFourths <= -ExactBelow || SixtyFourths >= ExactBelow)
    return WriteDecimal(Out, static_cast<double>(SixtyFourths) / 64, 3);
  if (SixtyFourths % 64 == 0)
    return WriteWhole(Out, SixtyFourths / 64);
  // A 64th is 125/8 thousandths, rounded half away from zero.
  const std::int64_t Eighths = SixtyFourths * 125;
  std::int64_t Thousandths = Eighths / 8;
  const std::int64_t Rest = Eighths % 8;
  if (Rest >= 4)
    ++Thousandths;
  else if (Rest <= -4)
    --Thousandths;
  return WriteUnits<3>(Out, Thousandths);
}

void AppendDecimal(QByteArray& Out, double Value, int Decimals)
{
  char Digits[MostDecimalChars];
  Out.append(Digits, WriteDecimal(Digits, Value, Decimals) - Digits);
}
