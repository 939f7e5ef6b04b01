#include "platform/ExtendedFloat.h"

#include "platform/Exceptions.h"

#include <QIODevice>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int ExponentBias = 16383;
constexpr uint16_t MaxExponentField = 0x7FFF;
constexpr uint64_t IntegerBit = 0x8000000000000000ull;
constexpr uint64_t QuietBit = 0x4000000000000000ull;
constexpr int MantissaBits = 64;
// A zero exponent field scales the mantissa like exponent 1, without the integer bit.
constexpr int DenormalScale = ExponentBias - 1 + MantissaBits - 1;

constexpr bool LongDoubleIsX87 = std::numeric_limits<long double>::digits == 64 &&
                                 std::numeric_limits<long double>::max_exponent == 16384 &&
                                 std::numeric_limits<long double>::min_exponent == -16381 &&
                                 std::endian::native == std::endian::little && sizeof(long double) >= 10;

struct TExtendedFields {
  bool Negative = false;
  uint16_t Exponent = 0;
  uint64_t Mantissa = 0;
};

TExtendedBytes Pack(const TExtendedFields& Fields)
{
  TExtendedBytes Bytes{};
  for (int I = 0; I < 8; ++I)
    Bytes[I] = static_cast<uint8_t>(Fields.Mantissa >> (8 * I));
  const uint16_t SignAndExponent = static_cast<uint16_t>((Fields.Negative ? 0x8000 : 0) | Fields.Exponent);
  Bytes[8] = static_cast<uint8_t>(SignAndExponent);
  Bytes[9] = static_cast<uint8_t>(SignAndExponent >> 8);
  return Bytes;
}

TExtendedFields Unpack(const TExtendedBytes& Bytes)
{
  TExtendedFields Fields;
  for (int I = 0; I < 8; ++I)
    Fields.Mantissa |= static_cast<uint64_t>(Bytes[I]) << (8 * I);
  const uint16_t SignAndExponent = static_cast<uint16_t>(Bytes[8] | (Bytes[9] << 8));
  Fields.Negative = (SignAndExponent & 0x8000) != 0;
  Fields.Exponent = SignAndExponent & MaxExponentField;
  return Fields;
}

// Only patterns the 387 and later accept as operands: the integer bit is set
// exactly when the exponent field is non-zero.
bool IsCanonical(const TExtendedFields& Fields)
{
  return ((Fields.Mantissa & IntegerBit) != 0) == (Fields.Exponent != 0);
}

// A long double wider than 64 mantissa bits is rounded to nearest; a carry out
// of the mantissa moves into the exponent.
TExtendedFields EncodeFinite(long double Magnitude)
{
  constexpr long double TwoTo64 = 18446744073709551616.0L;
  constexpr long double TwoTo63 = 9223372036854775808.0L;
  TExtendedFields Fields;
  if (Magnitude == 0)
    return Fields;
  int BinaryExponent = 0;
  const long double Fraction = std::frexp(Magnitude, &BinaryExponent);
  int Exponent = BinaryExponent - 1 + ExponentBias;
  long double Mantissa = 0;
  if (Exponent > 0) {
    Mantissa = std::nearbyint(std::ldexp(Fraction, MantissaBits));
    if (Mantissa == TwoTo64) {
      Mantissa = TwoTo63;
      ++Exponent;
    }
  } else {
    Mantissa = std::nearbyint(std::ldexp(Magnitude, DenormalScale));
    Exponent = Mantissa >= TwoTo63 ? 1 : 0;
  }
  if (Exponent >= MaxExponentField)
    return {false, MaxExponentField, IntegerBit};
  Fields.Exponent = static_cast<uint16_t>(Exponent);
  Fields.Mantissa = static_cast<uint64_t>(Mantissa);
  return Fields;
}

// NaN payloads cannot be read out of a long double without knowing its layout,
// so this path writes the default quiet NaN.
TExtendedFields EncodeFields(long double Value)
{
  TExtendedFields Fields;
  if (std::isnan(Value))
    Fields = {false, MaxExponentField, IntegerBit | QuietBit};
  else if (std::isinf(Value))
    Fields = {false, MaxExponentField, IntegerBit};
  else
    Fields = EncodeFinite(std::fabs(Value));
  Fields.Negative = std::signbit(Value);
  return Fields;
}

// Unnormals and pseudo-denormals decode to the value their bits spell; a
// pseudo-infinity or pseudo-NaN (no integer bit) is an invalid operand to the
// FPU, so it becomes a NaN.
long double DecodeFields(const TExtendedFields& Fields)
{
  long double Magnitude = 0;
  if (Fields.Exponent == MaxExponentField) {
    const bool Infinite = Fields.Mantissa == IntegerBit;
    Magnitude = Infinite ? std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::quiet_NaN();
  } else if (Fields.Exponent == 0) {
    Magnitude = std::ldexp(static_cast<long double>(Fields.Mantissa), -DenormalScale);
  } else {
    Magnitude =
        std::ldexp(static_cast<long double>(Fields.Mantissa), Fields.Exponent - ExponentBias - (MantissaBits - 1));
  }
  return Fields.Negative ? -Magnitude : Magnitude;
}

} // namespace

TExtendedBytes EncodeExtendedBitwise(long double Value)
{
  return Pack(EncodeFields(Value));
}

long double DecodeExtendedBitwise(const TExtendedBytes& Bytes)
{
  return DecodeFields(Unpack(Bytes));
}

TExtendedBytes EncodeExtended(long double Value)
{
  if constexpr (LongDoubleIsX87) {
    TExtendedBytes Bytes;
    std::memcpy(Bytes.data(), &Value, Bytes.size());
    return Bytes;
  } else {
    return EncodeExtendedBitwise(Value);
  }
}

// Where long double is the x87 format itself, canonical patterns are copied
// whole so NaN payloads survive; every other pattern is decoded by its bits.
long double DecodeExtended(const TExtendedBytes& Bytes)
{
  if constexpr (LongDoubleIsX87) {
    if (IsCanonical(Unpack(Bytes))) {
      long double Value = 0;
      std::memcpy(&Value, Bytes.data(), Bytes.size());
      return Value;
    }
  }
  return DecodeExtendedBitwise(Bytes);
}

void WriteExtended(QIODevice& Device, long double Value)
{
  const TExtendedBytes Bytes = EncodeExtended(Value);
  const auto Size = static_cast<qint64>(Bytes.size());
  if (Device.write(reinterpret_cast<const char*>(Bytes.data()), Size) != Size)
    throw EWriteError(QStringLiteral("Stream write error"));
}

long double ReadExtended(QIODevice& Device)
{
  TExtendedBytes Bytes;
  const auto Size = static_cast<qint64>(Bytes.size());
  if (Device.read(reinterpret_cast<char*>(Bytes.data()), Size) != Size)
    throw EReadError(QStringLiteral("Stream read error"));
  return DecodeExtended(Bytes);
}
