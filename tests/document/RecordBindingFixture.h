#pragma once

#include "FakeSurface.h"
#include "StreamFixture.h"

#include "document/KXDRecordBinding.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A stored record behind its type byte and what its object must hold.
struct TFixtureRow {
  const char* Name;
  THexFixture Fixture;
  std::function<void(const TKXGraphic&)> Check;
  // What the object writes back when it differs from the fixture.
  QByteArray WrittenBack = {};
};

// The values every fixture's common part holds, on the object.
inline void ExpectCommonPart(const TKXGraphic& Object, bool WithIDs = true)
{
  EXPECT_EQ(Object.ObjectLeftMM(), 5);
  EXPECT_EQ(Object.ObjectTopMM(), 10);
  EXPECT_EQ(Object.ObjectWidthMM(), 20);
  EXPECT_EQ(Object.ObjectHeightMM(), 12);
  EXPECT_EQ(Object.Brush(), (TBrush{0xFF, bsClear}));
  EXPECT_EQ(Object.Pen().Color, 0xFF0000);
  EXPECT_EQ(Object.Pen().Style, psDot);
  EXPECT_EQ(Object.PenWidthMM(), 0.5L);
  EXPECT_TRUE(Object.MatchBrushColor());
  EXPECT_EQ(Object.GroupID(), 7);
  EXPECT_EQ(Object.ObjectID(), WithIDs ? 42 : 0);
  EXPECT_FALSE(Object.Lock());
}

// Stored places are the objects' own: millimetres from the label's corner,
// wherever a view shows the label.
class KXDRecordBindingTest : public testing::Test {
protected:
  KXDRecordBindingTest()
  {
    Surface.Label = {100, 60};
    Surface.LabelX = 30.25L;
    Surface.LabelY = 40.5L;
  }

  TRecordReadContext Context(const TDesignStreamContext& Stream, bool CreateToDesigner = true)
  {
    return {Surface, Stream, CreateToDesigner, [](int GroupID) { return GroupID; }};
  }

  // Reads a type byte and its record through the byte's row.
  std::unique_ptr<TKXGraphic> Read(const QByteArray& Bytes, TRecordReadContext Read, bool Old6 = false)
  {
    std::unique_ptr<TKXGraphic> Object;
    const qint64 Left = ReadAll(Bytes, [&](TLittleEndianReader& Reader) {
      const TKXRecordBinding* Row = RecordBindingOf(Reader.ReadByte());
      ASSERT_NE(Row, nullptr);
      Object = Old6 ? Row->ReadOld6(Reader, Read) : Row->ReadCurrent(Reader, Read);
    });
    EXPECT_EQ(Left, 0);
    return Object;
  }

  static QByteArray Write(const TKXGraphic& Object)
  {
    return WriteAll([&](TLittleEndianWriter& Writer) {
      Writer.WriteByte(static_cast<uint8_t>(Object.ObjectType()));
      RecordBindingOf(static_cast<uint8_t>(Object.ObjectType()))->WriteCurrent(Writer, Object);
    });
  }

  // Reads a version-5 box and kind and makes the kind's objects through its row.
  std::vector<std::unique_ptr<TKXGraphic>> MakeOld5(const THexFixture& Fixture)
  {
    std::vector<std::unique_ptr<TKXGraphic>> Made;
    const qint64 Left = ReadAll(Fixture.Bytes(), [&](TLittleEndianReader& Reader) {
      TOldBox Box;
      Box.Read(Reader);
      const auto Kind = static_cast<TOldRecordKind>(Reader.ReadUInt32());
      const TKXRecordBinding* Row = Old5BindingOf(Kind);
      ASSERT_NE(Row, nullptr);
      Made = Row->MakeOld5(Reader, Kind, Box, Surface);
    });
    EXPECT_EQ(Left, 0);
    return Made;
  }

  // Each fixture, read at 430, becomes its kind's object with the common
  // part every fixture holds and the row's values, and writes back identically.
  void ExpectFixturesReadAndWriteBack(const std::vector<TFixtureRow>& Rows)
  {
    for (const TFixtureRow& Row : Rows) {
      SCOPED_TRACE(Row.Name);
      const QByteArray Bytes = Row.Fixture.Bytes();
      const auto Object = Read(Bytes, Context(ContextAt(430)));
      ASSERT_NE(Object, nullptr);
      EXPECT_EQ(static_cast<uint8_t>(Object->ObjectType()), static_cast<uint8_t>(Bytes[0]));
      ExpectCommonPart(*Object);
      EXPECT_EQ(Object->Layer(), 10001);
      Row.Check(*Object);
      EXPECT_EQ(Write(*Object).toHex(' '), (Row.WrittenBack.isEmpty() ? Bytes : Row.WrittenBack).toHex(' '));
    }
  }

  TFakeSurface Surface;
};
