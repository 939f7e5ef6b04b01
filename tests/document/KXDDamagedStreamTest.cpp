/*
 * Feeds damaged streams to the record readers of the current, version-6 and version-5 layouts and
 * checks that they either succeed or throw EReadError. Rows builds a table that pairs each byte
 * fixture with its stream context and a reader wrapped to one common signature. ReadBytes runs a
 * row on given bytes and turns the result into a TOutcome. One test truncates the bytes and
 * overwrites the counts; the other keeps the bytes and changes the version words. A further record
 * layout is covered by adding a row.
 */
#include "StreamFixture.h"

#include "document/KXDBarcodeRecords.h"
#include "document/KXDObjectRecords.h"
#include "document/KXDOld6Records.h"
#include "document/KXDOldRecords.h"
#include "document/KXDPictureRecords.h"
#include "document/KXDSheetHeader.h"
#include "document/KXDTextRecords.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using TRead = std::function<void(TLittleEndianReader&, const TDesignStreamContext&)>;

// One row of the damaged-input table: a fixture, the context it is stored
// for and the reader that takes it whole. OptionalTail counts the closing
// bytes a stream may end without (a byte read only while bytes are left).
struct TDamageRow {
  const char* Name;
  THexFixture Fixture;
  // Has to match the version the fixture was built for, or even the undamaged stream would be read
  // by the wrong layout.
  TDesignStreamContext Context;
  TRead Read;
  qsizetype OptionalTail = 0;
};

// A current record behind its type byte.
template <class TRecord> TRead CurrentRecord(TRecord Blank = {})
{
  // Blank is captured by value and copied on each call, so a read cut short leaves nothing behind
  // for the next one.
  return [Blank](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
    // The type byte is consumed without being looked at, as the row has already chosen the record
    // type. On an empty stream this is the read that fails.
    Reader.ReadByte();
    TRecord Record = Blank;
    Record.Read(Reader, Context);
  };
}

// CurrentRecord does not pass the type byte on to the record, so the kind has to be set before
// Read runs.
TTextRecord TextOfKind(TTextRecordKind Kind)
{
  TTextRecord Record;
  Record.Kind = Kind;
  return Record;
}

// Adapts a free reader function to TRead. Unlike CurrentRecord it takes no type byte first, so
// these fixtures start directly with what the function reads.
template <class TRecord> TRead Old6(void (*Read)(TLittleEndianReader&, const TDesignStreamContext&, TRecord&))
{
  return [Read](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
    TRecord Record;
    Read(Reader, Context, Record);
  };
}

// A version-5 record: box, kind, then the kind's data.
template <class TRecord> TRead OldRecord()
{
  return [](TLittleEndianReader& Reader, const TDesignStreamContext&) {
    TOldBox Box;
    Box.Read(Reader);
    // The kind takes four bytes and must be read even for records that do not use it, since their
    // data follows it.
    const auto Kind = static_cast<TOldRecordKind>(Reader.ReadUInt32());
    TRecord Record;
    // Decided at compile time: a record whose Read takes the kind gets it, and the others are read
    // without it. A plain if would not do, because both calls would then have to compile for each
    // TRecord.
    if constexpr (requires { Record.Read(Reader, Kind); })
      Record.Read(Reader, Kind);
    else
      Record.Read(Reader);
  };
}

TDesignStreamContext PageAt(uint16_t Version)
{
  TDesignStreamContext Context = ContextAt(Version);
  Context.isVantaMark9 = true;
  return Context;
}

TDesignStreamContext KVOPageAt(uint16_t Version)
{
  TDesignStreamContext Context = ContextAt(Version);
  Context.IsKVOPage = true;
  return Context;
}

std::vector<TDamageRow> Rows()
{
  const TDesignStreamContext Current = ContextAt(430);
  TPictureRecord ClipArt;
  ClipArt.Kind = TPictureRecordKind::ClipArt;
  const TRead ReadHeader = [](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
    TSheetHeaderRecord Header;
    Header.Read(Reader, Context);
  };
  const TRead ReadOld6Picture = [](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
    TOld6PictureRecord Record;
    Record.Read(Reader, Context);
  };
  const TRead ReadOld6Line = [](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
    TLineRecord Record;
    ReadOld6Record(Reader, Context, Record);
  };
  return {
      {"header 430", SheetHeaderFixture(), PageAt(430), ReadHeader},
      {"empty header 300", EmptySheetHeaderFixture(false), PageAt(300), ReadHeader},
      {"ellipse", EllipseFixture(), Current, CurrentRecord<TCommonPart>()},
      {"rectangle", RectFixture(), Current, CurrentRecord<TRectRecord>()},
      {"line", LineFixture(), Current, CurrentRecord<TLineRecord>()},
      {"gradient", GradRectFixture(), Current, CurrentRecord<TGradRectRecord>()},
      {"table", TableFixture(), Current, CurrentRecord<TTableRecord>()},
      {"disc", CDDiscFixture(), Current, CurrentRecord<TCDDiscRecord>()},
      {"label", TextFixture("00"), Current, CurrentRecord(TextOfKind(TTextRecordKind::Label)), 1},
      {"vertical text", TextFixture("17"), Current, CurrentRecord(TextOfKind(TTextRecordKind::VLabel))},
      {"data text", TextFixture("06"), Current, CurrentRecord(TextOfKind(TTextRecordKind::Data)), 1},
      {"rich text", RichLabelFixture(), Current, CurrentRecord(TextOfKind(TTextRecordKind::RichLabel)), 1},
      {"serial text", FxLabelFixture(), Current, CurrentRecord<TFxLabelRecord>(), 1},
      {"text on arc", CustomWordFixture(), Current, CurrentRecord<TCustomWordRecord>(), 1},
      {"word art", WordArtFixture(), Current, CurrentRecord<TWordArtRecord>()},
      {"barcode", BarcodeFixture(), Current, CurrentRecord<TBarcodeRecord>()},
      {"2D barcode", Barcode2DFixture(false), Current, CurrentRecord<T2DBarcodeRecord>()},
      {"2D barcode 420", Barcode2DFixture(true), ContextAt(420), CurrentRecord<T2DBarcodeRecord>()},
      {"postal barcode", ZipBarcodeFixture(), Current, CurrentRecord<TZipBarcodeRecord>()},
      {"JPEG picture", JPEGPictureFixture(false), Current, CurrentRecord<TPictureRecord>()},
      {"JPEG picture 420", JPEGPictureFixture(true), ContextAt(420), CurrentRecord<TPictureRecord>()},
      {"clip art bitmap kvo 222", ClipArtBitmapFixture(true), KVOPageAt(222), CurrentRecord(ClipArt)},
      {"data picture", ImageDataFixture(), Current, CurrentRecord<TImageDataRecord>()},
      {"v6 header 222", Old6SheetHeaderFixture(222), Old6ContextAt(222), Old6(&ReadOld6SheetHeader)},
      {"v6 header 120", Old6SheetHeaderFixture(120), Old6ContextAt(120), Old6(&ReadOld6SheetHeader)},
      {"v6 line 142",
       Old6CommonPartFixture(142).Append(THexFixture().Field("01 02").Field(Ext::Four).Field("03").Field(Ext::Five)),
       Old6ContextAt(142), ReadOld6Line},
      {"v6 text 222", Old6TextFixture(222), Old6ContextAt(222), Old6(&ReadOld6TextRecord)},
      {"v6 text 210", Old6TextFixture(210), Old6ContextAt(210), Old6(&ReadOld6TextRecord)},
      {"v6 serial text", Old6FxLabelFixture(), Old6ContextAt(222), Old6(&ReadOld6FxLabelRecord)},
      {"v6 text on arc", Old6CustomWordFixture(), Old6ContextAt(222), Old6(&ReadOld6CustomWordRecord)},
      {"v6 word art", Old6WordArtFixture(), Old6ContextAt(222), Old6(&ReadOld6WordArtRecord)},
      {"v6 barcode 222", Old6BarcodeFixture(222), Old6ContextAt(222), Old6(&ReadOld6BarcodeRecord)},
      {"v6 barcode 100", Old6BarcodeFixture(100), Old6ContextAt(100), Old6(&ReadOld6BarcodeRecord)},
      {"v6 GIF picture", Old6PictureFixture(222), Old6ContextAt(222), ReadOld6Picture},
      {"v6 JPEG picture", Old6PictureFixture(200), Old6ContextAt(200), ReadOld6Picture},
      {"v6 125 metafile", Old6EarlyPictureFixture(125, pkMetafile), Old6ContextAt(125), ReadOld6Picture},
      {"v6 130 JPEG", Old6EarlyPictureFixture(130, pkJPEG), Old6ContextAt(130), ReadOld6Picture},
      {"v6 115 bitmap", Old6EarlyPictureFixture(115, pkBitmap), Old6ContextAt(115), ReadOld6Picture},
      {"v5 header with data",
       OldSheetHeaderFixture(true),
       {},
       [](TLittleEndianReader& Reader, const TDesignStreamContext&) {
         // The version-5 readers take no context, which is why these rows leave it empty.
         TOldSheetHeaderRecord Header;
         Header.Read(Reader);
       }},
      {"v5 field barcode", OldFieldFixture(true), {}, OldRecord<TOldFieldRecord>()},
      {"v5 field text", OldFieldFixture(false), {}, OldRecord<TOldFieldRecord>()},
      {"v5 text", OldTextFixture(true), {}, OldRecord<TOldTextRecord>()},
      {"v5 barcode", OldBarcodeFixture(), {}, OldRecord<TOldBarcodeRecord>()},
      {"v5 polyline", OldLinesFixture(false), {}, OldRecord<TOldLinesRecord>()},
      {"v5 polygon", OldLinesFixture(true), {}, OldRecord<TOldLinesRecord>()},
      {"v5 skipped shape", OldSkippedFixture(), {}, OldRecord<TOldSkippedRecord>()},
      {"v5 rounded rectangle", OldShapeFixture(okRoundRect), {}, OldRecord<TOldShapeRecord>()},
      {"v5 picture", OldPictureFixture(), {}, OldRecord<TOldPictureRecord>()},
      {"v5 group", OldGroupStartFixture(), {}, OldRecord<TOldGroupStart>()},
  };
}

enum class TOutcome { Read, ReadError };

// Catches EReadError and nothing else. Another exception, such as a failed allocation for a huge
// count, leaves this function and fails the running test. Bytes left over after the read are not
// reported, so Read means only that the reader returned.
TOutcome ReadBytes(const TDamageRow& Row, const QByteArray& Bytes, const TDesignStreamContext& Context)
{
  try {
    ReadAll(Bytes, [&](TLittleEndianReader& Reader) { Row.Read(Reader, Context); });
    return TOutcome::Read;
  } catch (const EReadError&) {
    return TOutcome::ReadError;
  }
}

} // namespace

// Every fixture cut at each offset is a read error, except where the layout
// lets a stream end early; a count of 0x80000000 or 0xFFFFFFFF is a read
// error before anything is allocated for it.
TEST(KXDDamagedStreamTest, CutStreamsAndHugeCountsAreReadErrors)
{
  for (const TDamageRow& Row : Rows()) {
    SCOPED_TRACE(Row.Name);
    const QByteArray Bytes = Row.Fixture.Bytes();
    // The whole fixture must read first; otherwise the failures expected below would prove nothing
    // about the cuts. ASSERT ends the test here, so later rows do not run.
    ASSERT_EQ(ReadBytes(Row, Bytes, Row.Context), TOutcome::Read);
    for (qsizetype Cut = 0; Cut < Bytes.size(); ++Cut) {
      // With OptionalTail 1 and a 100-byte stream, cut 99 must still read and cut 98 must fail.
      // With 0 the limit is the full size, which Cut never reaches, so every cut has to fail.
      const TOutcome Expected = Cut >= Bytes.size() - Row.OptionalTail ? TOutcome::Read : TOutcome::ReadError;
      EXPECT_EQ(ReadBytes(Row, Bytes.left(Cut), Row.Context), Expected) << "cut at " << Cut;
    }
    for (qsizetype Offset : Row.Fixture.CountOffsets())
      for (const char* Count : {"00000080", "ffffffff"}) {
        QByteArray Damaged = Bytes;
        // Overwrites the four count bytes in place, so the length and the other fields stay. The
        // bytes are little-endian: 00 00 00 80 is 0x80000000, the lowest value that turns negative
        // as a signed 32-bit number.
        Damaged.replace(Offset, 4, QByteArray::fromHex(Count));
        EXPECT_EQ(ReadBytes(Row, Damaged, Row.Context), TOutcome::ReadError) << "count at " << Offset << " " << Count;
      }
  }
}

// Version words no writer used still choose a layout by their thresholds:
// the result is a read or a read error, nothing else.
TEST(KXDDamagedStreamTest, UnknownVersionWordsGiveAReadOrAReadError)
{
  for (const TDamageRow& Row : Rows())
    for (uint16_t Word : {0, 1, 299, 431, 999, 0xFFFF}) {
      SCOPED_TRACE(testing::Message() << Row.Name << " at " << Word);
      // Starts from the row's own context so that page flags such as IsKVOPage keep their values
      // and only the version words differ.
      TDesignStreamContext Context = Row.Context;
      // All three words get the same value, so whichever one a reader consults is the odd one. The
      // version-5 rows ignore the context and read the same way for each word.
      Context.DesignStreamVersion = Word;
      Context.Old6StreamVersion = Word;
      Context.SourceStreamVersion = Word;
      const TOutcome Outcome = ReadBytes(Row, Row.Fixture.Bytes(), Context);
      EXPECT_TRUE(Outcome == TOutcome::Read || Outcome == TOutcome::ReadError);
    }
}
