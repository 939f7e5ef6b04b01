#pragma once

#include "StreamFixture.h"

#include "document/KXDObjectRecords.h"

#include <gtest/gtest.h>

// The common part every record fixture holds.
inline TCommonPart ExpectedCommonPart()
{
  TCommonPart Common;
  Common.Left = 5;
  Common.Top = 10;
  Common.Width = 20;
  Common.Height = 12;
  Common.Brush = {0xFF, 1};
  Common.Pen = {0xFF0000, 2, 0.5L};
  Common.MatchBrushColor = 1;
  Common.GroupID = 7;
  Common.ObjectID = 42;
  Common.Lock = 0;
  Common.Layer = 10001;
  return Common;
}

// Reads a type byte and its record from the fixture, compares the record
// with Expected and writes both back, which must give the fixture again.
// Blank carries what the reader is told before reading (a record's Kind).
template <class TRecord>
void ExpectRecordRoundTrip(const THexFixture& Fixture, uint8_t Type, const TRecord& Expected,
                           const TDesignStreamContext& Context, const TRecord& Blank = {})
{
  const QByteArray Bytes = Fixture.Bytes();
  TRecord Record = Blank;
  const qint64 Left = ReadAll(Bytes, [&](TLittleEndianReader& Reader) {
    EXPECT_EQ(Reader.ReadByte(), Type);
    Record.Read(Reader, Context);
  });
  EXPECT_EQ(Left, 0);
  EXPECT_TRUE(Record == Expected);
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) {
              Writer.WriteByte(Type);
              Record.Write(Writer, Context);
            }).toHex(' '),
            Bytes.toHex(' '));
}

inline TDesignFont ExpectedFont()
{
  return {QStringLiteral("Arial"), 12, 0x800000, 3};
}
