#include "document/StreamFixture.h"

#include "designer/page/KXDOld5Objects.h"
#include "designer/page/KXDPageModel.h"
#include "document/KXDOldRecords.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A group start of Count members.
THexFixture GroupStart(const char* Count)
{
  THexFixture Fixture;
  return Fixture.Field("0A 00 00 00 14 00 00 00 6E 00 00 00 78 00 00 00 63 00 00 00").Zeros(8).Field(Count);
}

bool ReadOnto(TKXPageModel& Page, const THexFixture& Records)
{
  QByteArray Bytes = Records.Bytes();
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  TLittleEndianReader Reader(Buffer);
  return TKXOld5ObjectReader(Page).ReadRecords(Reader);
}

} // namespace

// A group of two holding a rectangle and a nested group of two: the inner
// group is made first with the next id, the outer one after it.
TEST(KXDOld5Objects, NestedGroupsCloseInnerFirst)
{
  TKXPageModel Page;
  Page.ReserveGroupIDs(4);
  THexFixture Records = GroupStart("02 00 00 00");
  Records.Append(OldShapeFixture(okRect)).Append(GroupStart("02 00 00 00"));
  Records.Append(OldShapeFixture(okEllipse)).Append(OldShapeFixture(okRoundRect));
  EXPECT_TRUE(ReadOnto(Page, Records));
  ASSERT_EQ(Page.ObjectCount(), 3);
  ASSERT_EQ(Page.Groups().Count(), 2);
  const TGroupInfo* Inner = Page.Groups().GetItem(0);
  const TGroupInfo* Outer = Page.Groups().GetItem(1);
  EXPECT_EQ(Inner->GroupID(), 5);
  EXPECT_EQ(Outer->GroupID(), 6);
  EXPECT_EQ(Inner->ParentGroupID(), 6);
  EXPECT_EQ(AsObject(Outer->GetItem(0)), Page.Objects()[0].get());
  EXPECT_EQ(AsGroup(Outer->GetItem(1)), Inner);
  EXPECT_EQ(Inner->ObjectCount(), 2);
  EXPECT_TRUE(Page.Objects()[2]->Visible());
}

// A text is a label and a field text a field; a polyline of three points is
// two lines in a group of their own, a polygon three; texts, barcodes and the
// picture are placed, and the shape that is not imported is passed over whole.
TEST(KXDOld5Objects, EveryKindIsPlacedAndLinesAreGrouped)
{
  TKXPageModel Page;
  THexFixture Records = OldTextFixture(true);
  Records.Append(OldFieldFixture(true)).Append(OldFieldFixture(false)).Append(OldBarcodeFixture());
  Records.Append(OldSkippedFixture()).Append(OldPictureFixture());
  Records.Append(OldLinesFixture(false)).Append(OldLinesFixture(true));
  EXPECT_TRUE(ReadOnto(Page, Records));
  ASSERT_EQ(Page.ObjectCount(), 10);
  EXPECT_EQ(Page.Objects()[0]->ObjectType(), TObjectType::otLabel);
  EXPECT_EQ(Page.Objects()[1]->ObjectType(), TObjectType::otBarcode);
  EXPECT_EQ(Page.Objects()[2]->ObjectType(), TObjectType::otData);
  EXPECT_EQ(Page.Objects()[3]->ObjectType(), TObjectType::otBarcode);
  EXPECT_EQ(Page.Objects()[4]->ObjectType(), TObjectType::otImage);
  ASSERT_EQ(Page.Groups().Count(), 2);
  EXPECT_EQ(Page.Groups().GetItem(0)->ObjectCount(), 2);
  EXPECT_EQ(Page.Groups().GetItem(1)->ObjectCount(), 3);
}

// Ten group levels read; an eleventh stops the file with the objects before it.
TEST(KXDOld5Objects, AnEleventhGroupLevelStopsReading)
{
  for (int Levels : {10, 11}) {
    TKXPageModel Page;
    THexFixture Records = OldShapeFixture(okRect);
    for (int Level = 0; Level < Levels; ++Level)
      Records.Append(GroupStart("01 00 00 00"));
    Records.Append(OldShapeFixture(okEllipse));
    EXPECT_EQ(ReadOnto(Page, Records), Levels == 10);
    EXPECT_EQ(Page.ObjectCount(), Levels == 10 ? 2 : 1);
    EXPECT_EQ(Page.Groups().Count(), Levels == 10 ? 10 : 0);
  }
}

// Kind 0 ends the file; a record cut short ends it too, keeping what came before.
TEST(KXDOld5Objects, EndKindsAndCutRecordsEndTheFile)
{
  TKXPageModel Page;
  THexFixture Ended = OldShapeFixture(okRect);
  Ended.Field("00000000 00000000 00000000 00000000 00000000").Append(OldShapeFixture(okEllipse));
  EXPECT_TRUE(ReadOnto(Page, Ended));
  EXPECT_EQ(Page.ObjectCount(), 1);

  const QByteArray Whole = OldShapeFixture(okRect).Append(OldLinesFixture(false)).Bytes();
  const qsizetype First = OldShapeFixture(okRect).Bytes().size();
  for (qsizetype Cut = First + 1; Cut < Whole.size(); ++Cut) {
    TKXPageModel Cutting;
    THexFixture Records;
    Records.Field(Whole.left(Cut).toHex().constData());
    EXPECT_FALSE(ReadOnto(Cutting, Records)) << Cut;
    EXPECT_EQ(Cutting.ObjectCount(), 1) << Cut;
  }
}

// A box wider than any design is damage: the file ends before that record.
TEST(KXDOld5Objects, BoxesBeyondAnyDesignEndTheFile)
{
  TKXPageModel Page;
  QByteArray Huge = OldShapeFixture(okEllipse).Bytes();
  Huge.replace(8, 4, QByteArray::fromHex("FFFFFF7F")); // Right
  THexFixture Records = OldShapeFixture(okRect);
  Records.Field(Huge.toHex().constData());
  EXPECT_FALSE(ReadOnto(Page, Records));
  EXPECT_EQ(Page.ObjectCount(), 1);
}
