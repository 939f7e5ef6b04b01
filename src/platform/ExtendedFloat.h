#pragma once

#include <array>
#include <cstdint>

class QIODevice;

// The 10-byte x87 extended float of design streams: 64-bit mantissa with an
// explicit integer bit, then 15 bits of biased exponent and the sign,
// little-endian. Every finite value, infinities and NaN round-trip exactly.
using TExtendedBytes = std::array<uint8_t, 10>;

TExtendedBytes EncodeExtended(long double Value);
long double DecodeExtended(const TExtendedBytes& Bytes);

// The same through the fields alone, for any long double layout. Where long
// double is the x87 format, the codec above copies the bytes instead so NaN
// payloads survive; this path writes the default quiet NaN for any NaN.
TExtendedBytes EncodeExtendedBitwise(long double Value);
long double DecodeExtendedBitwise(const TExtendedBytes& Bytes);

// Throw EReadError when fewer than 10 bytes remain, EWriteError on a failed write.
void WriteExtended(QIODevice& Device, long double Value);
long double ReadExtended(QIODevice& Device);
