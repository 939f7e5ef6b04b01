/*
 * Pins the byte layout of the little-endian writer and reader by running both over in-memory
 * buffers. One hex string serves both directions: the writer must produce it, then a reader walks
 * the same bytes and must get every value back in the same order. The other tests cover the
 * limits: reads past the data, a reader confined to an end position, and a device that refuses
 * writing.
 */
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Bytes is declared before the buffer that points to it, so it outlives the buffer, and whatever
// Write sends through the writer is in it on return.
QByteArray Written(const std::function<void(TLittleEndianWriter&)>& Write)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  TLittleEndianWriter Writer(Buffer);
  Write(Writer);
  return Bytes;
}

} // namespace

TEST(LittleEndianStreamTest, FieldsAreLittleEndianAndReadBackUnchanged)
{
  // The extended value takes ten bytes: 1.0 has only the top bit of its 64-bit mantissa set,
  // giving seven zero bytes and 80, then the exponent word 3FFF as ff 3f.
  const QByteArray Expected = QByteArray::fromHex("7f"
                                                  "3412"
                                                  "feff"
                                                  "78563412"
                                                  "ffffff7f"
                                                  "00000000000000"
                                                  "80ff3f"
                                                  "414243"
                                                  "0000");
  EXPECT_EQ(Written([](TLittleEndianWriter& Writer) {
              Writer.WriteByte(0x7F);
              Writer.WriteUInt16(0x1234);
              Writer.WriteInt16(-2);
              Writer.WriteUInt32(0x12345678);
              Writer.WriteInt32(0x7FFFFFFF);
              Writer.WriteExtended(1.0L);
              Writer.WriteBytes("ABC");
              Writer.WriteZeros(2);
            }),
            Expected);

  QByteArray Bytes = Expected;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  TLittleEndianReader Reader(Buffer);
  EXPECT_EQ(Reader.Remaining(), Expected.size());
  EXPECT_EQ(Reader.ReadByte(), 0x7F);
  EXPECT_EQ(Reader.ReadUInt16(), 0x1234);
  EXPECT_EQ(Reader.ReadInt16(), -2);
  EXPECT_EQ(Reader.ReadUInt32(), 0x12345678u);
  EXPECT_EQ(Reader.ReadInt32(), 0x7FFFFFFF);
  EXPECT_EQ(Reader.ReadExtended(), 1.0L);
  EXPECT_EQ(Reader.PeekBytes(2), "AB");
  EXPECT_EQ(Reader.ReadBytes(3), "ABC");
  Reader.Skip(2);
  EXPECT_TRUE(Reader.AtEnd());
}

// Every width one byte short, and counts far beyond the stream, raise the
// read error without allocating for them; the position stays usable.
TEST(LittleEndianStreamTest, ShortStreamsAndOversizedCountsRaiseReadErrors)
{
  // Each read starts at position 9 of 10. 0x80000000 and 0xFFFFFFFF would turn negative if
  // narrowed to a signed 32-bit count; SkipTo(0) fails because it lies behind the position.
  const std::function<void(TLittleEndianReader&)> Reads[] = {
      [](TLittleEndianReader& R) { R.ReadUInt16(); },
      [](TLittleEndianReader& R) { R.ReadInt16(); },
      [](TLittleEndianReader& R) { R.ReadUInt32(); },
      [](TLittleEndianReader& R) { R.ReadInt32(); },
      [](TLittleEndianReader& R) { R.ReadExtended(); },
      [](TLittleEndianReader& R) { R.ReadBytes(2); },
      [](TLittleEndianReader& R) { R.Skip(2); },
      [](TLittleEndianReader& R) { R.PeekBytes(2); },
      [](TLittleEndianReader& R) { R.ReadBytes(0x80000000LL); },
      [](TLittleEndianReader& R) { R.ReadBytes(0xFFFFFFFFLL); },
      [](TLittleEndianReader& R) { R.RequireRemaining(0x7FFFFFFF, 16); },
      [](TLittleEndianReader& R) { R.RequireRemaining(-1); },
      [](TLittleEndianReader& R) { R.SkipTo(0); },
  };
  for (const auto& Read : Reads) {
    QByteArray Bytes = QByteArray::fromHex("0102030405060708090a");
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TLittleEndianReader Reader(Buffer);
    // Leaves one byte fewer than the widest field needs, so each read falls short.
    Reader.Skip(Bytes.size() - 1);
    EXPECT_THROW(Read(Reader), EReadError);
  }
}

// A record given an extent reads as if the stream ended there.
TEST(LittleEndianStreamTest, AnEndPositionLimitsTheStream)
{
  QByteArray Bytes = QByteArray::fromHex("01020304050607");
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  Buffer.seek(1);
  // The end is a position in the buffer, not a length: from 1 to 5 leaves the four bytes 02 to 05.
  TLittleEndianReader Reader(Buffer, 5);
  EXPECT_EQ(Reader.Remaining(), 4);
  EXPECT_EQ(Reader.ReadUInt16(), 0x0302);
  Reader.SkipTo(4);
  // Only 05 is left before the end, although the buffer goes on with 06. The failed read must
  // consume nothing, as the next line still gets that 5.
  EXPECT_THROW(Reader.ReadUInt16(), EReadError);
  EXPECT_EQ(Reader.ReadByte(), 5);
  EXPECT_TRUE(Reader.AtEnd());
  EXPECT_THROW(Reader.ReadByte(), EReadError);
}

TEST(LittleEndianStreamTest, AWriteTheDeviceRefusesRaisesWriteError)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  // A buffer opened only for reading rejects each write, which stands in for a failing device.
  Buffer.open(QIODevice::ReadOnly);
  TLittleEndianWriter Writer(Buffer);
  EXPECT_THROW(Writer.WriteUInt32(1), EWriteError);
}
