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
constexpr double ExactUnits = 1LL << 50;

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

// Writes Number's decimal digits backwards ending at End; the first digit's place.
char* DigitsBefore(char* End, std::uint64_t Number)
{
  do {
    *--End = static_cast<char>('0' + Number % 10);
    Number /= 10;
  } while (Number != 0);
  return End;
}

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
  char Digits[32];
  char* const End = Digits + sizeof Digits;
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
  const auto Length = End - Start;
  std::memcpy(Out, Start, static_cast<std::size_t>(Length));
  return Out + Length;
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
  const double Units = std::round(Value * PowersOfTen[Decimals]);
  if (!(std::fabs(Units) < ExactUnits))
    return WriteConverted(Out, Value, Decimals);
  return UnitWriters[Decimals](Out, static_cast<std::int64_t>(Units));
}

void AppendDecimal(QByteArray& Out, double Value, int Decimals)
{
  char Digits[MostDecimalChars];
  Out.append(Digits, WriteDecimal(Digits, Value, Decimals) - Digits);
}
