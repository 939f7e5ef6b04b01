/*
 * Checks that design object records survive reading and writing byte for byte. Each case pairs a
 * hand-built byte fixture with the record it should yield, and ExpectRecordRoundTrip compares both
 * directions under the given type number. Sizes are checked separately, so a fixture that lost or
 * gained a field is noticed.
 */
#include "RecordRoundTrip.h"

#include "document/KXDObjectRecords.h"

#include <gtest/gtest.h>

// The sizes are those of the stored layouts: type byte, 74-byte common part, fields.
TEST(KXDObjectRecordsTest, ShapeRecordsReadTheirFieldsAndWriteBackIdentically)
{
  const TDesignStreamContext Current = ContextAt(430);
  // An ellipse has no fields of its own, so 1 + 74 bytes are the whole record and the expected
  // value is the plain common part.
  EXPECT_EQ(EllipseFixture().Bytes().size(), 75);
  ExpectRecordRoundTrip(EllipseFixture(), 5, ExpectedCommonPart(), Current);

  TRectRecord Rect;
  Rect.Common = ExpectedCommonPart();
  Rect.RoundWidth = 2;
  Rect.RoundHeight = 3;
  // The two roundings add 10 bytes each: 75 + 20 = 95.
  EXPECT_EQ(RectFixture().Bytes().size(), 95);
  ExpectRecordRoundTrip(RectFixture(), 4, Rect, Current);

  TLineRecord Line;
  Line.Common = ExpectedCommonPart();
  Line.LineDirection = 1;
  Line.StartArrowStyle = 2;
  Line.StartArrowSize = 4;
  Line.EndArrowStyle = 3;
  Line.EndArrowSize = 5;
  EXPECT_EQ(LineFixture().Bytes().size(), 98);
  ExpectRecordRoundTrip(LineFixture(), 2, Line, Current);

  TGradRectRecord Grad;
  Grad.Common = ExpectedCommonPart();
  Grad.StartColor = 0xFF;
  Grad.EndColor = 0xFF0000;
  Grad.Direction = 1;
  Grad.Precision = 64;
  Grad.ShowFrame = 1;
  EXPECT_EQ(GradRectFixture().Bytes().size(), 89);
  ExpectRecordRoundTrip(GradRectFixture(), 14, Grad, Current);

  TTableRecord Table;
  Table.Common = ExpectedCommonPart();
  Table.Rows = {{1, 5, 0, 0xFFFFFF}, {0, 7, 1, 0x00FF00}};
  Table.Cols = {{0, 10, 1, 0}, {1, 12, 0, 0xFF}, {0, 20, 1, 0xFFFFFF}};
  // After the first 75 bytes come two 4-byte counts and five entries of 16 bytes, two rows and
  // three columns: 75 + 8 + 80 = 163.
  EXPECT_EQ(TableFixture().Bytes().size(), 163);
  ExpectRecordRoundTrip(TableFixture(), 15, Table, Current);

  TCDDiscRecord Disc;
  Disc.Common = ExpectedCommonPart();
  Disc.CDLeft = 1;
  Disc.CDTop = 2;
  Disc.CDHeight = 40;
  Disc.CDWidth = 40;
  Disc.CDRWidth = 20;
  Disc.CDRHeight = 20;
  Disc.HoleSize = 7;
  Disc.CDStyle = 1;
  EXPECT_EQ(CDDiscFixture().Bytes().size(), 146);
  ExpectRecordRoundTrip(CDDiscFixture(), 18, Disc, Current);
}

// Common-part values that mean something to the binding (no group, default
// layer, unknown enumerations) are carried as stored.
TEST(KXDObjectRecordsTest, CommonPartKeepsEveryStoredValue)
{
  THexFixture Fixture;
  Fixture.Field("05")
      .Field(Ext::Zero)
      .Field(Ext::Zero)
      .Field(Ext::Zero)
      .Field(Ext::Zero)
      .Field("08 00 00 FF") // a system colour
      .Field("FE")          // brush style beyond the enumeration
      .Field("00 00 00 00")
      .Field("09")
      .Field(Ext::Zero)
      .Field("02") // a Boolean byte other than 0 and 1
      .Field("00 00 00 00")
      .Field("FF FF FF FF")
      .Field("01")
      .Field("00 00 00 00");
  // Numbers are stored with the lowest byte first, so 08 00 00 FF reads as 0xFF000008, and four FF
  // bytes read as -1. Fields not set here must default to the zeros in the fixture.
  TCommonPart Expected;
  Expected.Brush = {0xFF000008, 0xFE};
  Expected.Pen.Style = 9;
  Expected.MatchBrushColor = 2;
  Expected.ObjectID = -1;
  Expected.Lock = 1;
  ExpectRecordRoundTrip(Fixture, 5, Expected, ContextAt(430));
}

TEST(KXDObjectRecordsTest, TableWithoutRowsOrColumnsRoundTrips)
{
  THexFixture Fixture;
  // The two zero fields are the row and column counts, with no entries after them.
  Fixture.Field("0F").Append(CommonPartFixture()).Field("00 00 00 00").Field("00 00 00 00");
  TTableRecord Empty;
  Empty.Common = ExpectedCommonPart();
  ExpectRecordRoundTrip(Fixture, 15, Empty, ContextAt(430));
}
