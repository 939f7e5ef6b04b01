#include "printengine/KXPDecimalText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Written(double Value, int Decimals)
{
  QByteArray Out("x");
  AppendDecimal(Out, Value, Decimals);
  return Out.mid(1).toStdString();
}

// The same number the long way: rounded through a power of ten and printed
// by the library's fixed conversion, trailing zeros cut.
std::string ByConversion(double Value, int Decimals)
{
  const double Scale = std::pow(10.0, Decimals);
  double Rounded = std::round(Value * Scale) / Scale;
  if (Rounded == 0)
    Rounded = 0;
  char Digits[400];
  char* End = std::to_chars(Digits, Digits + sizeof Digits, Rounded, std::chars_format::fixed, Decimals).ptr;
  if (Decimals > 0) {
    while (End[-1] == '0')
      --End;
    if (End[-1] == '.')
      --End;
  }
  return std::string(Digits, End);
}

TEST(KXPDecimalText, WritesNumbersAsPageContentHasAlwaysHadThem)
{
  struct TCase {
    double Value;
    int Decimals;
    const char* Text;
  };
  const double Infinity = std::numeric_limits<double>::infinity();
  const TCase Cases[] = {
      {0, 3, "0"},
      {-0.0, 3, "0"},
      {-0.0004, 3, "0"},
      {0.0005, 3, "0.001"},
      {-0.0005, 3, "-0.001"},
      {1.5, 0, "2"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {1.0005, 3, "1.001"},
      {2.675, 2, "2.68"},
      {0.045, 2, "0.05"},
      {1.25, 1, "1.3"},
      {842.0, 3, "842"},
      {595.276, 3, "595.276"},
      {-12.3456, 3, "-12.346"},
      {99.9995, 3, "100"},
      {99.99949, 3, "99.999"},
      {0.00001, 6, "0.00001"},
      {-0.0000005, 6, "-0.000001"},
      {1.0 / 3, 6, "0.333333"},
      {128 / 255.0, 4, "0.502"},
      {0.7, 4, "0.7"},
      {123456789.123456789, 6, "123456789.123457"},
      {4503599627370.4965, 3, "4503599627370.496"},
      {1e15, 3, "1000000000000000"},
      {1.5e17, 3, "150000000000000000"},
      {1e-300, 3, "0"},
      {1e9 + 0.5, 0, "1000000001"},
      {Infinity, 3, "inf"},
      {-Infinity, 3, "-inf"},
      {std::nan(""), 3, "nan"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Written(Case.Value, Case.Decimals), Case.Text) << Case.Value << " to " << Case.Decimals;
}

TEST(KXPDecimalText, AgreesWithTheFixedConversionOverManyValues)
{
  std::mt19937_64 Random(92);
  std::uniform_real_distribution<double> Coordinate(-20000, 20000);
  std::uniform_real_distribution<double> Unit(-1, 1);
  for (int n = 0; n < 100000; ++n) {
    // Coordinates, values of every magnitude, halves of the last place, whole numbers and any bits.
    double Values[5] = {Coordinate(Random), std::ldexp(Unit(Random), static_cast<int>(Random() % 140) - 70),
                        static_cast<double>(static_cast<int64_t>(Random() % 4000000) - 2000000) / 2000.0,
                        std::round(Coordinate(Random) * 100), 0};
    const uint64_t Bits = Random();
    std::memcpy(&Values[4], &Bits, sizeof Bits);
    for (const double Value : Values)
      for (const int Decimals : {0, 3, 4, 6})
        ASSERT_EQ(Written(Value, Decimals), ByConversion(Value, Decimals)) << Value << " to " << Decimals;
  }
  // Halves and quarters about 2^50 units of the last place, where writing the
  // whole units gives way to the fixed conversion, rounded either side of it.
  for (const int Decimals : {0, 3, 6})
    for (int Quarter = -12; Quarter <= 12; ++Quarter)
      for (const double Sign : {1.0, -1.0}) {
        const double Value = Sign * (std::ldexp(1.0, 50) + Quarter * 0.25) / std::pow(10.0, Decimals);
        ASSERT_EQ(Written(Value, Decimals), ByConversion(Value, Decimals)) << Value << " to " << Decimals;
      }
  // Whole numbers either side of the bound below which they are written as they are.
  for (int Decimals = 0; Decimals <= 9; ++Decimals)
    for (const double Whole : {999999.0, 1e6, 1000001.0, -999999.0, -1e6, -1000001.0, 4503599627370497.0})
      ASSERT_EQ(Written(Whole, Decimals), ByConversion(Whole, Decimals)) << Whole << " to " << Decimals;
}

TEST(KXPDecimalText, WritesSixtyFourthsAsTheirValueWithThreePlaces)
{
  const auto FromWhole = [](std::int64_t SixtyFourths) {
    char Digits[MostDecimalChars];
    return std::string(Digits, WriteSixtyFourths(Digits, SixtyFourths));
  };
  const auto FromValue = [](std::int64_t SixtyFourths) {
    char Digits[MostDecimalChars];
    return std::string(Digits, WriteDecimal(Digits, static_cast<double>(SixtyFourths) / 64, 3));
  };
  // Every move of a glyph across a page at any resolution a printer has, and
  // whole pixels past the bound where WriteDecimal stops writing them whole.
  for (std::int64_t SixtyFourths = -(1 << 21); SixtyFourths <= (1 << 21); ++SixtyFourths)
    ASSERT_EQ(FromWhole(SixtyFourths), FromValue(SixtyFourths)) << SixtyFourths;
  for (const std::int64_t Pixels : {999999, 1000000, 1000001, 123456789})
    for (std::int64_t Part = -70; Part <= 70; ++Part)
      for (const std::int64_t Sign : {1, -1}) {
        const std::int64_t SixtyFourths = Sign * (Pixels * 64 + Part);
        ASSERT_EQ(FromWhole(SixtyFourths), FromValue(SixtyFourths)) << SixtyFourths;
      }
  // Either side of the bound past which the value itself is written.
  for (std::int64_t Step = -3; Step <= 3; ++Step)
    for (const std::int64_t Sign : {1, -1}) {
      const std::int64_t SixtyFourths = Sign * ((std::int64_t{1} << 40) + Step);
      ASSERT_EQ(FromWhole(SixtyFourths), FromValue(SixtyFourths)) << SixtyFourths;
    }
}

} // namespace
