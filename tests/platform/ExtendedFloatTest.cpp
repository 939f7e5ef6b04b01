/*
 * Checks the conversion between long double and the ten-byte x87 extended format, in memory and
 * through a QIODevice. Two encoders and two decoders, plain and Bitwise, face the same fixed table
 * and the same random patterns, so a disagreement between the pairs shows. The helpers build
 * canonical patterns, the ones that must come back byte for byte, and compare values together with
 * their sign. Further tests cover NaNs, non-canonical patterns, short input and refused writes.
 */
#include "platform/ExtendedFloat.h"
#include "platform/Exceptions.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

namespace {

struct TKnownPattern {
  long double Value;
  TExtendedBytes Bytes;
};

const long double Infinity = std::numeric_limits<long double>::infinity();

// Bytes 0 to 7 hold the significand, lowest byte first, with the integer bit as the top bit of
// byte 7; bytes 8 and 9 hold the 15-bit exponent and, in the top bit, the sign. For 10.0 the
// exponent is 0x4002 - 0x3FFF = 3 and 0xA0 on top reads 1.25, so 1.25 * 2^3 = 10.
const TKnownPattern KnownPatterns[] = {
    {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
    {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}},
    {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
    {-1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}},
    {0.5L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
    {2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40}},
    {10.0L, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}},
    {0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
    {LDBL_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
    {-LDBL_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF}},
    {LDBL_MIN, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
    {LDBL_TRUE_MIN, {0x01, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
    {-LDBL_TRUE_MIN, {0x01, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}},
    {LDBL_MIN - LDBL_TRUE_MIN, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00}},
    {Infinity, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    {-Infinity, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
};

bool SameValue(long double A, long double B)
{
  // 0.0 == -0.0 holds, so the sign has to be compared separately. A NaN equals nothing and makes
  // this false, so NaNs need std::isnan instead.
  return A == B && std::signbit(A) == std::signbit(B);
}

void SetExponentField(TExtendedBytes& Bytes, uint16_t Exponent)
{
  Bytes[8] = static_cast<uint8_t>(Exponent);
  // Only the low seven bits of byte 9 belong to the exponent; the mask keeps the sign. Exponent
  // must not exceed 0x7FFF, or its top bit would land on the sign.
  Bytes[9] = static_cast<uint8_t>((Bytes[9] & 0x80) | (Exponent >> 8));
}

// Sets the integer bit exactly where the 387 requires it.
TExtendedBytes Canonical(TExtendedBytes Bytes)
{
  const bool ExponentIsZero = Bytes[8] == 0 && (Bytes[9] & 0x7F) == 0;
  // An exponent of zero clears the bit and any other sets it, so the result is never an unnormal
  // or a pseudo-denormal, which would not come back as the same bytes.
  Bytes[7] = ExponentIsZero ? (Bytes[7] & 0x7F) : (Bytes[7] | 0x80);
  return Bytes;
}

bool IsNaNPattern(const TExtendedBytes& Bytes)
{
  const bool MaxExponent = Bytes[8] == 0xFF && (Bytes[9] & 0x7F) == 0x7F;
  // The integer bit is left out: an infinity carries it too, as 0x80 in byte 7, and must not count
  // as a NaN.
  bool FractionIsZero = (Bytes[7] & 0x7F) == 0;
  for (int I = 0; I < 7; ++I)
    FractionIsZero = FractionIsZero && Bytes[I] == 0;
  return MaxExponent && !FractionIsZero;
}

} // namespace

TEST(ExtendedFloat, KnownValuesHaveTheirByteLayout)
{
  for (const TKnownPattern& Known : KnownPatterns) {
    SCOPED_TRACE(static_cast<double>(Known.Value));
    EXPECT_EQ(EncodeExtended(Known.Value), Known.Bytes);
    EXPECT_EQ(EncodeExtendedBitwise(Known.Value), Known.Bytes);
    EXPECT_TRUE(SameValue(DecodeExtended(Known.Bytes), Known.Value));
    EXPECT_TRUE(SameValue(DecodeExtendedBitwise(Known.Bytes), Known.Value));
  }
}

TEST(ExtendedFloat, RandomPatternsRoundTripExactly)
{
  std::mt19937_64 Random(20240517);
  std::uniform_int_distribution<int> Byte(0, 255);
  for (int Run = 0; Run < 200000; ++Run) {
    TExtendedBytes Raw;
    for (uint8_t& Each : Raw)
      Each = static_cast<uint8_t>(Byte(Random));
    // Denormals, infinities and NaNs would be rare among uniform bytes.
    if (Run % 4 == 1)
      SetExponentField(Raw, 0);
    else if (Run % 4 == 2)
      SetExponentField(Raw, 0x7FFF);
    const TExtendedBytes Bytes = Canonical(Raw);
    EXPECT_EQ(EncodeExtended(DecodeExtended(Bytes)), Bytes);
    // For a NaN the bitwise decoder is held only to a NaN of the right sign; the exact bytes are
    // required of the plain pair just above.
    if (IsNaNPattern(Bytes)) {
      const long double Decoded = DecodeExtendedBitwise(Bytes);
      EXPECT_TRUE(std::isnan(Decoded));
      EXPECT_EQ(std::signbit(Decoded), (Bytes[9] & 0x80) != 0);
    } else {
      EXPECT_EQ(EncodeExtendedBitwise(DecodeExtendedBitwise(Bytes)), Bytes);
      EXPECT_TRUE(SameValue(DecodeExtendedBitwise(Bytes), DecodeExtended(Bytes)));
    }
    if (HasFailure())
      return;
  }
}

TEST(ExtendedFloat, NaNKeepsSignAndPayload)
{
  const TExtendedBytes QuietWithPayload = {0x21, 0x43, 0x65, 0x87, 0, 0, 0, 0xC0, 0xFF, 0xFF};
  const long double Decoded = DecodeExtended(QuietWithPayload);
  EXPECT_TRUE(std::isnan(Decoded));
  EXPECT_TRUE(std::signbit(Decoded));
  EXPECT_EQ(EncodeExtended(Decoded), QuietWithPayload);

  const TExtendedBytes DefaultNaN = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
  EXPECT_EQ(EncodeExtendedBitwise(std::numeric_limits<long double>::quiet_NaN()), DefaultNaN);
}

// Patterns the FPU no longer accepts as operands come from old or damaged
// streams; they decode to the value their bits spell, or NaN, and write back
// canonical.
TEST(ExtendedFloat, NonCanonicalPatternsDecodeSafely)
{
  // Exponent 0x3FFF stands for 2^0 and 0x40 on top for 0.5, so this spells 0.5 without an integer
  // bit.
  const TExtendedBytes Unnormal = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
  // An exponent field of 0 scales like a field of 1, so with the integer bit set this is exactly
  // LDBL_MIN, which is normally written with 1 in the exponent.
  const TExtendedBytes PseudoDenormal = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x00};
  const TExtendedBytes PseudoInfinity = {0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x7F};
  const TExtendedBytes PseudoNaN = {0x01, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x7F};
  const TExtendedBytes ZeroUnnormal = {0, 0, 0, 0, 0, 0, 0, 0x00, 0x34, 0x12};

  for (auto Decode : {DecodeExtended, DecodeExtendedBitwise}) {
    EXPECT_EQ(Decode(Unnormal) * 2, 1.0L);
    EXPECT_EQ(EncodeExtended(Decode(Unnormal)), EncodeExtended(0.5L));
    EXPECT_EQ(Decode(PseudoDenormal), LDBL_MIN);
    EXPECT_EQ(EncodeExtended(Decode(PseudoDenormal)), EncodeExtended(LDBL_MIN));
    EXPECT_TRUE(std::isnan(Decode(PseudoInfinity)));
    EXPECT_TRUE(std::isnan(Decode(PseudoNaN)));
    EXPECT_TRUE(SameValue(Decode(ZeroUnnormal), 0.0L));
  }
}

TEST(ExtendedFloat, StreamWritesAndReadsTenBytesEach)
{
  QBuffer Buffer;
  Buffer.open(QIODevice::WriteOnly);
  WriteExtended(Buffer, 1.0L);
  WriteExtended(Buffer, -0.1L);
  Buffer.close();
  EXPECT_EQ(Buffer.data().toHex(' '), "00 00 00 00 00 00 00 80 ff 3f cd cc cc cc cc cc cc cc fb bf");

  Buffer.open(QIODevice::ReadOnly);
  EXPECT_EQ(ReadExtended(Buffer), 1.0L);
  EXPECT_EQ(ReadExtended(Buffer), -0.1L);
  // The two values have used up the twenty bytes, so a third read meets the end of the data.
  EXPECT_THROW(ReadExtended(Buffer), EReadError);
}

TEST(ExtendedFloat, TruncatedInputAndFailedWritesThrow)
{
  QByteArray NineBytes = QByteArray::fromHex("000000000000008fff");
  QBuffer Truncated(&NineBytes);
  Truncated.open(QIODevice::ReadOnly);
  EXPECT_THROW(ReadExtended(Truncated), EReadError);

  QBuffer ReadOnly;
  ReadOnly.open(QIODevice::ReadOnly);
  EXPECT_THROW(WriteExtended(ReadOnly, 1.0L), EWriteError);
}
