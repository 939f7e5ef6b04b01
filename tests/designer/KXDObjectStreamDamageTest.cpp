#include "document/StreamFixture.h"

#include "designer/page/KXDObjectStream.h"
#include "designer/page/KXDPageModel.h"
#include "document/KXDRecordBinding.h"
#include "platform/Exceptions.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

enum class TListForm { Page, List, Page6, List6 };

// One object list stream of the damaged-input table, with the offsets at
// which a reading may end whole and the number of objects before each.
struct TListRow {
  const char* Name;
  TListForm Form;
  THexFixture Fixture;
  // Offsets where a record ends, each with the number of objects read up to there.
  std::vector<std::pair<qsizetype, size_t>> Ends;
};

// Builds a stream record by record, noting where each ends.
class TListBuilder {
public:
  explicit TListBuilder(const char* Word = nullptr)
  {
    if (Word) {
      FFixture.Field(Word);
      FEnds.push_back({FFixture.Bytes().size(), 0});
    }
  }
  TListBuilder& Object(const THexFixture& Record)
  {
    FFixture.Append(Record);
    FEnds.push_back({FFixture.Bytes().size(), ++FObjects});
    return *this;
  }
  // A text whose closing style byte a stream may end without: cut just
  // before that byte, the stream still reads whole.
  TListBuilder& TextObject(const THexFixture& Record)
  {
    FFixture.Append(Record);
    ++FObjects;
    FEnds.push_back({FFixture.Bytes().size() - 1, FObjects});
    FEnds.push_back({FFixture.Bytes().size(), FObjects});
    return *this;
  }
  TListBuilder& Group(const std::vector<std::pair<const char*, const char*>>& Entries)
  {
    FFixture.Append(GroupRecord(Entries));
    FEnds.push_back({FFixture.Bytes().size(), FObjects});
    return *this;
  }
  TListRow Row(const char* Name, TListForm Form) const { return {Name, Form, FFixture, FEnds}; }

  static THexFixture GroupRecord(const std::vector<std::pair<const char*, const char*>>& Entries)
  {
    THexFixture Record;
    Record.Field("1D").Count(QByteArray::number(static_cast<int>(Entries.size()), 16)
                                 .rightJustified(2, '0')
                                 .append(" 00 00 00")
                                 .constData());
    for (const auto& [GroupID, Parent] : Entries)
      Record.Field(GroupID).Field(Parent);
    return Record;
  }

private:
  THexFixture FFixture;
  std::vector<std::pair<qsizetype, size_t>> FEnds{{0, 0}};
  size_t FObjects = 0;
};

// A version-6 line of the given version: its own common part, then the line's fields.
THexFixture Old6Line(uint16_t Version)
{
  THexFixture Record;
  Record.Field("02").Append(Old6CommonPartFixture(Version)).Field("01 02").Field(Ext::Four).Field("03");
  return Record.Field(Ext::Five);
}

std::vector<TListRow> Rows()
{
  // The record fixtures all belong to group 7.
  const std::vector<std::pair<const char*, const char*>> Group7 = {{"07 00 00 00", "00 00 00 00"}};
  TListBuilder Shapes("AE 01");
  Shapes.Object(EllipseFixture()).Object(RectFixture()).Object(LineFixture()).Object(GradRectFixture());
  Shapes.Object(CDDiscFixture()).Group(Group7);
  TListBuilder Kinds("AE 01");
  Kinds.Object(TableFixture()).TextObject(TextFixture("00")).Object(TextFixture("17"));
  Kinds.TextObject(FxLabelFixture()).Group(Group7);
  TListBuilder Plain;
  Plain.Object(RectFixture()).Object(LineFixture());
  TListBuilder Old6Word("DE 00");
  Old6Word.Object(Old6Line(222)).Object(EllipseFixture()).Group(Group7);
  TListBuilder Nested("AE 01");
  Nested.Object(EllipseFixture()).Object(RectFixture());
  Nested.Group({{"03 00 00 00", "07 00 00 00"}, {"07 00 00 00", "00 00 00 00"}});
  TListBuilder Barcodes("AE 01");
  Barcodes.Object(BarcodeFixture()).Object(Barcode2DFixture(false)).Object(ZipBarcodeFixture()).Group(Group7);
  TListBuilder Pictures("AE 01");
  Pictures.Object(JPEGPictureFixture(false)).Object(ClipArtBitmapFixture(false)).Object(ImageDataFixture());
  Pictures.Group(Group7);
  return {
      Pictures.Row("pictures and a group onto the page", TListForm::Page),
      Barcodes.Row("barcodes and a group onto the page", TListForm::Page),
      Shapes.Row("shapes and a group onto the page", TListForm::Page),
      Shapes.Row("shapes and a group into a list", TListForm::List),
      Kinds.Row("tables and texts onto the page", TListForm::Page),
      Plain.Row("a stream without a word", TListForm::Page),
      Old6Word.Row("version-6 word onto the page", TListForm::Page),
      Old6Word.Row("version-6 list onto the page", TListForm::Page6),
      Old6Word.Row("version-6 list into a list", TListForm::List6),
      Nested.Row("nested groups", TListForm::Page),
  };
}

struct TOutcome {
  bool Whole = false;
  size_t Objects = 0;
  int Groups = 0;
};

TOutcome Load(TListForm Form, QByteArray Bytes, const TObjectListSettings& Settings = {})
{
  TKXPageModel Page;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  TLittleEndianReader Reader(Buffer);
  TKXObjectStream Stream(Page);
  TOutcome Outcome;
  std::vector<TKXGraphic*> Read;
  try {
    switch (Form) {
    case TListForm::Page:
      Stream.LoadObject(Reader, Settings, Read);
      break;
    case TListForm::Page6:
      Stream.LoadObject6(Reader, Settings, Read);
      break;
    case TListForm::List:
      Outcome.Objects = Stream.LoadObjectList(Reader, Settings).size();
      break;
    case TListForm::List6:
      Outcome.Objects = Stream.LoadObject6List(Reader, Settings).size();
      break;
    }
    Outcome.Whole = true;
  } catch (const EReadError&) {
  }
  if (Form == TListForm::Page || Form == TListForm::Page6) {
    EXPECT_EQ(Read.size(), static_cast<size_t>(Page.ObjectCount()));
    Outcome.Objects = Read.size();
  }
  Outcome.Groups = Page.Groups().Count();
  return Outcome;
}

// The largest record end at or before Cut, and whether Cut is one.
std::pair<size_t, bool> ExpectedAt(const TListRow& Row, qsizetype Cut)
{
  size_t Objects = 0;
  bool AtEnd = false;
  for (const auto& [End, Count] : Row.Ends)
    if (End <= Cut) {
      Objects = Count;
      AtEnd = End == Cut;
    }
  return {Objects, AtEnd};
}

} // namespace

// Cut at every offset, a stream reads whole only where a record ends; any
// other cut is a read error that leaves exactly the objects before the cut
// record, never a half-read one. One byte of a version word reads as a
// type byte without a record; a version-6 list needs its whole word.
TEST(KXDObjectStreamDamage, CutStreamsKeepWholeRecordsOnly)
{
  for (const TListRow& Row : Rows()) {
    SCOPED_TRACE(Row.Name);
    const QByteArray Bytes = Row.Fixture.Bytes();
    const TOutcome Full = Load(Row.Form, Bytes);
    ASSERT_TRUE(Full.Whole);
    EXPECT_EQ(Full.Objects, Row.Ends.back().second);
    for (qsizetype Cut = 0; Cut < Bytes.size(); ++Cut) {
      auto [Objects, AtEnd] = ExpectedAt(Row, Cut);
      const bool Old6List = Row.Form == TListForm::Page6 || Row.Form == TListForm::List6;
      if (Cut == 1 && !Old6List && Row.Ends[1].first == 2)
        AtEnd = true;
      if (Cut < 2 && Old6List)
        AtEnd = false;
      const TOutcome Outcome = Load(Row.Form, Bytes.left(Cut));
      EXPECT_EQ(Outcome.Whole, AtEnd) << "cut at " << Cut;
      if (Row.Form != TListForm::List && Row.Form != TListForm::List6) {
        EXPECT_EQ(Outcome.Objects, Objects) << "cut at " << Cut;
      }
    }
  }
}

// A count of 0x80000000 or 0xFFFFFFFF anywhere is a read error before
// anything is allocated for it.
TEST(KXDObjectStreamDamage, HugeCountsAreReadErrors)
{
  for (const TListRow& Row : Rows())
    for (qsizetype Offset : Row.Fixture.CountOffsets())
      for (const char* Count : {"00000080", "ffffffff"}) {
        QByteArray Damaged = Row.Fixture.Bytes();
        Damaged.replace(Offset, 4, QByteArray::fromHex(Count));
        EXPECT_FALSE(Load(Row.Form, Damaged).Whole) << Row.Name << " count at " << Offset << " " << Count;
      }
}

// Every type byte in front of an ellipse: a byte without a record is passed
// over and the ellipse read; a byte with one reads a record from what
// follows, which ends in a read or a read error, never anything else.
TEST(KXDObjectStreamDamage, EveryTypeByteIsReadOrPassedOver)
{
  constexpr int GroupRecordType = 29;
  for (int Type = 0; Type < 256; ++Type) {
    THexFixture Stream;
    Stream.Field("AE 01").Field(QByteArray::number(Type, 16).rightJustified(2, '0').constData());
    Stream.Append(EllipseFixture());
    for (TListForm Form : {TListForm::Page, TListForm::List}) {
      const TOutcome Outcome = Load(Form, Stream.Bytes());
      const bool WithRecord = RecordBindingOf(static_cast<uint8_t>(Type)) != nullptr || Type == GroupRecordType;
      if (!WithRecord) {
        EXPECT_TRUE(Outcome.Whole) << Type;
        EXPECT_EQ(Outcome.Objects, 1u) << Type;
      }
    }
  }
}

// Version words no writer used: the stream is read as one without a word,
// from its first byte, to a read or a read error.
TEST(KXDObjectStreamDamage, UnknownVersionWordsReadFromTheFirstByte)
{
  for (const char* Word : {"00 00", "01 00", "2B 01", "2D 01", "AF 01", "E7 03", "FF FF"}) {
    THexFixture Stream;
    Stream.Field(Word).Append(EllipseFixture());
    for (TListForm Form : {TListForm::Page, TListForm::List, TListForm::Page6, TListForm::List6}) {
      const TOutcome Outcome = Load(Form, Stream.Bytes());
      EXPECT_TRUE(Outcome.Whole || Outcome.Objects <= 1) << Word;
    }
  }
}

// Group records that do not describe nested groups are damage: the reading
// ends with a read error and no group of the record is made.
TEST(KXDObjectStreamDamage, GroupRecordsThatAreNoTreeAreReadErrors)
{
  const char* const None = "00 00 00 00";
  struct TGroupRow {
    const char* Name;
    std::vector<std::pair<const char*, const char*>> Entries;
  };
  const std::vector<TGroupRow> Damaged = {
      {"self-parent", {{"05 00 00 00", "05 00 00 00"}}},
      {"cycle", {{"05 00 00 00", "06 00 00 00"}, {"06 00 00 00", "05 00 00 00"}}},
      {"missing parent", {{"05 00 00 00", "09 00 00 00"}}},
      {"twice", {{"05 00 00 00", None}, {"05 00 00 00", None}}},
      {"no id", {{None, None}}},
  };
  for (const TGroupRow& Row : Damaged) {
    THexFixture Stream;
    Stream.Field("AE 01").Append(EllipseFixture()).Append(TListBuilder::GroupRecord(Row.Entries));
    const TOutcome Outcome = Load(TListForm::Page, Stream.Bytes());
    EXPECT_FALSE(Outcome.Whole) << Row.Name;
    EXPECT_EQ(Outcome.Objects, 1u) << Row.Name;
    EXPECT_EQ(Outcome.Groups, 0) << Row.Name;
  }
  // The same group stored in two records.
  THexFixture Twice;
  Twice.Field("AE 01").Append(TListBuilder::GroupRecord({{"05 00 00 00", None}}));
  Twice.Append(TListBuilder::GroupRecord({{"05 00 00 00", None}}));
  const TOutcome Outcome = Load(TListForm::Page, Twice.Bytes());
  EXPECT_FALSE(Outcome.Whole);
  EXPECT_EQ(Outcome.Groups, 1);
}

// Groups nested as deep as the limit read; one level more is damage.
TEST(KXDObjectStreamDamage, GroupNestingIsBounded)
{
  const auto Chain = [](int Depth) {
    QByteArray Stream = QByteArray::fromHex("AE01 1D");
    const auto Int32 = [](int Value) {
      QByteArray Bytes(4, '\0');
      qToLittleEndian<int32_t>(Value, Bytes.data());
      return Bytes;
    };
    Stream += Int32(Depth);
    for (int Level = 1; Level <= Depth; ++Level)
      Stream += Int32(Level) + Int32(Level == Depth ? 0 : Level + 1);
    return Stream;
  };
  for (int Depth : {11, TKXObjectStream::MaxGroupNesting}) {
    const TOutcome Outcome = Load(TListForm::Page, Chain(Depth));
    EXPECT_TRUE(Outcome.Whole) << Depth;
    EXPECT_EQ(Outcome.Groups, Depth);
  }
  EXPECT_FALSE(Load(TListForm::Page, Chain(TKXObjectStream::MaxGroupNesting + 1)).Whole);
}
