/*
 * Checks that version-6 design records are read and written according to the file version they
 * belong to. A test picks versions on either side of a layout change and hands the matching
 * fixture to ExpectOld6RoundTrip, which reads it, runs the test's checks and writes the same
 * record back. The lambdas share one local record by reference, so the checks and the write see
 * what the read stored. Two further tests cover a damaged picture end position, which must throw,
 * and the mapping of stored type numbers to object types.
 */
#include "RecordRoundTrip.h"

#include "document/KXDOld6Records.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TReadLayout = std::function<void(TLittleEndianReader&, const TDesignStreamContext&)>;
using TWriteLayout = std::function<void(TLittleEndianWriter&, const TDesignStreamContext&)>;

// Reads a version-6 fixture, checks what was read and writes it back.
void ExpectOld6RoundTrip(const THexFixture& Fixture, uint16_t Version, const TReadLayout& Read,
                         const std::function<void()>& Check, const TWriteLayout& Write)
{
  // One context serves both directions, because the version in it decides which fields are in the
  // stream.
  const TDesignStreamContext Context = Old6ContextAt(Version);
  const QByteArray Bytes = Fixture.Bytes();
  // ReadAll returns the number of bytes left unread. Zero shows that the reader consumed the whole
  // layout, so a field missed at the end of a record is noticed even when the checked values are
  // right.
  EXPECT_EQ(ReadAll(Bytes, [&](TLittleEndianReader& Reader) { Read(Reader, Context); }), 0);
  // Check has to run between the two calls: the record it looks at is filled by Read, and Write
  // then stores that same record.
  Check();
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { Write(Writer, Context); }).toHex(' '), Bytes.toHex(' '));
}

// The fields a version-6 common part of that version stores.
TCommonPart Old6CommonPart(uint16_t Version)
{
  // Starts from the full common part and clears what the version did not store yet. Version 142
  // loses ObjectID, Lock and Layer, version 199 only Layer, and version 200 keeps all three.
  TCommonPart Common = ExpectedCommonPart();
  if (Version < 143) {
    Common.ObjectID = 0;
    Common.Lock = 0;
  }
  if (Version < 200)
    Common.Layer = 0;
  return Common;
}

const TTextAttributes Attributes{1, 0, 2, 1, 0xFFFFFF, 1};

} // namespace

// Version 150 brought the stock category (before it "Labels"), 130 the clip
// adjustment and protection code; there are no mixed labels and no table name.
TEST(KXDOld6RecordsTest, SheetHeaderFieldsFollowTheirVersions)
{
  // 150 and 149 enclose the change of the stock category, 130 and 129 that of the clip adjustment
  // and protection code, so moving either limit by one version fails.
  for (uint16_t Version : {222, 150, 149, 130, 129}) {
    SCOPED_TRACE(Version);
    // A new header for each version keeps values of the previous pass from showing up in fields
    // the current version does not store.
    TSheetHeaderRecord Header;
    ExpectOld6RoundTrip(
        Old6SheetHeaderFixture(Version), Version,
        [&](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
          ReadOld6SheetHeader(Reader, Context, Header);
        },
        [&] {
          EXPECT_EQ(Header.CodeName, "A4-21");
          EXPECT_EQ(Header.LabelGubun, Version >= 150 ? "CD" : "Labels");
          EXPECT_EQ(Header.ClipAdjustX, Version >= 130 ? 0.1L : 0.0L);
          EXPECT_EQ(Header.ProtectCode, Version >= 130 ? "12" : "");
          EXPECT_EQ(Header.HoleRoundHeight, 1.5L);
          EXPECT_EQ(Header.PrinterOrientation, 1);
          EXPECT_EQ(Header.CurrentGroupID, 5);
          EXPECT_EQ(Header.CurrentIndexField, "ID");
        },
        [&](TLittleEndianWriter& Writer, const TDesignStreamContext& Context) {
          WriteOld6SheetHeader(Writer, Context, Header);
        });
  }
}

// ObjectID and Lock from 143, Layer from 200; the shape fields behind it are the current ones.
TEST(KXDOld6RecordsTest, CommonPartAndUnchangedKindsFollowTheirVersions)
{
  for (uint16_t Version : {222, 200, 199, 143, 142}) {
    SCOPED_TRACE(Version);
    TLineRecord Line;
    // Cuts the leading byte and the current common part off the line fixture. What remains, the
    // line's own fields, is appended to the common part of the version under test.
    const QByteArray LineFields = LineFixture().Bytes().mid(1 + CommonPartFixture().Bytes().size());
    ExpectOld6RoundTrip(
        Old6CommonPartFixture(Version).Field(LineFields.toHex().constData()), Version,
        [&](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
          ReadOld6Record(Reader, Context, Line);
        },
        [&] {
          EXPECT_EQ(Line.Common, Old6CommonPart(Version));
          // This field lies behind the common part, so it also shows that the common part was read
          // at the right length; otherwise the line fields would be shifted.
          EXPECT_EQ(Line.EndArrowSize, 5);
        },
        [&](TLittleEndianWriter& Writer, const TDesignStreamContext& Context) {
          WriteOld6Record(Writer, Context, Line);
        });
  }
}

// From 220 the text records carry the line-wrap fields; below, a reader gives
// WordWrapGubun false, WordWrapBase 1 and RowDist 0.
TEST(KXDOld6RecordsTest, TextRecordsHaveLineWrapFieldsFrom220)
{
  for (uint16_t Version : {222, 220, 210}) {
    SCOPED_TRACE(Version);
    TTextRecord Text;
    ExpectOld6RoundTrip(
        Old6TextFixture(Version), Version,
        [&](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
          ReadOld6TextRecord(Reader, Context, Text);
        },
        [&] {
          EXPECT_EQ(Text.Common, Old6CommonPart(Version));
          EXPECT_EQ(Text.Text, "Hi");
          EXPECT_EQ(Text.Attributes, Attributes);
          // The parentheses around the braced values are needed: the preprocessor does not treat
          // braces as grouping, so the commas would otherwise split the macro's arguments.
          EXPECT_EQ(Text.Wrap, Version >= 220 ? (TLineWrap{1, 3, 0.5L}) : (TLineWrap{0, 1, 0}));
          EXPECT_EQ(Text.Font, ExpectedFont());
          EXPECT_EQ(Text.KXFontStyle, 0);
        },
        [&](TLittleEndianWriter& Writer, const TDesignStreamContext& Context) {
          WriteOld6TextRecord(Writer, Context, Text);
        });
  }
}

TEST(KXDOld6RecordsTest, SerialArcAndWordArtRecordsHaveAnsiTextsAndNoStyleByte)
{
  // These three kinds are tried at version 222 only. Each has its own record and fixture, so a
  // failure in one does not disturb the next.
  TFxLabelRecord Fx;
  ExpectOld6RoundTrip(
      Old6FxLabelFixture(), 222,
      [&](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
        ReadOld6FxLabelRecord(Reader, Context, Fx);
      },
      [&] {
        EXPECT_EQ(Fx.TokenStr, "N");
        EXPECT_EQ(Fx.EndNo, 100);
        EXPECT_EQ(Fx.PaddingZero, 1);
        EXPECT_EQ(Fx.Font, ExpectedFont());
      },
      [&](TLittleEndianWriter& Writer, const TDesignStreamContext& Context) {
        WriteOld6FxLabelRecord(Writer, Context, Fx);
      });

  TCustomWordRecord Arc;
  ExpectOld6RoundTrip(
      Old6CustomWordFixture(), 222,
      [&](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
        ReadOld6CustomWordRecord(Reader, Context, Arc);
      },
      [&] {
        EXPECT_EQ(Arc.Text, "Arc");
        EXPECT_EQ(Arc.Angle, 180);
        EXPECT_EQ(Arc.CWArcDirection, 1);
      },
      [&](TLittleEndianWriter& Writer, const TDesignStreamContext& Context) {
        WriteOld6CustomWordRecord(Writer, Context, Arc);
      });

  TWordArtRecord Art;
  ExpectOld6RoundTrip(
      Old6WordArtFixture(), 222,
      [&](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
        ReadOld6WordArtRecord(Reader, Context, Art);
      },
      [&] {
        EXPECT_EQ(Art.Text, "Wow");
        EXPECT_EQ(Art.ShadowDistance, 1.5L);
        EXPECT_EQ(Art.Total3DStep, 10);
      },
      [&](TLittleEndianWriter& Writer, const TDesignStreamContext& Context) {
        WriteOld6WordArtRecord(Writer, Context, Art);
      });
}

// Before 110 a barcode has no serial fields and keeps what it had.
TEST(KXDOld6RecordsTest, BarcodeSerialFieldsFrom110)
{
  for (uint16_t Version : {222, 110, 100}) {
    SCOPED_TRACE(Version);
    TBarcodeRecord Barcode;
    // The 9 differs from the 3 in the fixture. At version 100 it must survive the read, which
    // tells a field left untouched from one that was overwritten.
    Barcode.NumberWidth = 9;
    ExpectOld6RoundTrip(
        Old6BarcodeFixture(Version), Version,
        [&](TLittleEndianReader& Reader, const TDesignStreamContext& Context) {
          ReadOld6BarcodeRecord(Reader, Context, Barcode);
        },
        [&] {
          EXPECT_EQ(Barcode.bcBarCode, "12345");
          EXPECT_EQ(Barcode.bcFont, ExpectedFont());
          EXPECT_EQ(Barcode.NumberWidth, Version >= 110 ? 3 : 9);
          EXPECT_EQ(Barcode.PrefixStr, Version >= 110 ? "A" : "");
        },
        [&](TLittleEndianWriter& Writer, const TDesignStreamContext& Context) {
          WriteOld6BarcodeRecord(Writer, Context, Barcode);
        });
  }
}

TEST(KXDOld6RecordsTest, PictureRecordsFollowTheirVersions)
{
  // The rows cover both layouts, the later one at 222 and 200 and the early one at 130, 125 and
  // 115. Data is what the picture must hold after reading, without any framing the stream puts
  // around it.
  const struct {
    const char* Name;
    THexFixture Fixture;
    uint16_t Version;
    uint8_t Kind;
    QByteArray Data;
    uint8_t isClipArt;
    uint8_t isCClipArt;
  } Cases[] = {
      {"222 GIF", Old6PictureFixture(222), 222, pkGIF, "GIF", 1, 1},
      {"200 JPEG", Old6PictureFixture(200), 200, pkJPEG, QByteArray::fromHex("ffd8ffd9"), 0, 0},
      {"125 metafile to End", Old6EarlyPictureFixture(125, pkMetafile), 125, pkMetafile,
       QByteArray::fromHex("0102030405"), 1, 0},
      {"130 JPEG to End", Old6EarlyPictureFixture(130, pkJPEG), 130, pkJPEG, QByteArray::fromHex("0102030405"), 1, 0},
      {"115 bitmap", Old6EarlyPictureFixture(115, pkBitmap), 115, pkBitmap, BitmapFixture().Bytes(), 0, 0},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TOld6PictureRecord Record;
    ExpectOld6RoundTrip(
        Case.Fixture, Case.Version,
        [&](TLittleEndianReader& Reader, const TDesignStreamContext& Context) { Record.Read(Reader, Context); },
        [&] {
          // For the three early versions this is a common part with ObjectID, Lock and Layer all
          // 0, as they lie below 143.
          EXPECT_EQ(Record.Picture.Common, Old6CommonPart(Case.Version));
          EXPECT_EQ(Record.Picture.Picture, (TDesignPicture{Case.Kind, Case.Data}));
          // The limit is exclusive: the row at 130 still expects 0, and the rows at 200 and 222
          // expect the stored 2.
          EXPECT_EQ(Record.Picture.ImageAlign, Case.Version > 130 ? 2 : 0);
          EXPECT_EQ(Record.Picture.isClipArt, Case.isClipArt);
          EXPECT_EQ(Record.Picture.isCClipArt, Case.isCClipArt);
          // Checked for the JPEG rows at 200 and 130, so both the later and the early layout must
          // deliver the decoding settings.
          if (Case.Kind == pkJPEG) {
            EXPECT_EQ(Record.Picture.JPEG, (TJPEGSettings{1, 2, 1, 0, 1}));
          }
        },
        [&](TLittleEndianWriter& Writer, const TDesignStreamContext& Context) { Record.Write(Writer, Context); });
  }
}

// End may only lie ahead inside the stream: behind the data's start or past
// the stream's end it is damage.
TEST(KXDOld6RecordsTest, AnEarlyPictureEndOutsideTheStreamIsAReadError)
{
  for (const char* End : {"00", "10", "FF"}) {
    SCOPED_TRACE(End);
    QByteArray Bytes = Old6EarlyPictureFixture(125, pkMetafile).Bytes();
    // Only the first byte changes, to 0, 16 or 255. The rest is the fixture that the metafile row
    // above reads without error at the same version, so the exception comes from this byte.
    Bytes[0] = static_cast<char>(QByteArray::fromHex(End)[0]);
    TOld6PictureRecord Record;
    EXPECT_THROW(ReadAll(Bytes, [&](TLittleEndianReader& Reader) { Record.Read(Reader, Old6ContextAt(125)); }),
                 EReadError);
  }
}

// Labels of version-6 .kvo files number the later kinds differently before 222.
TEST(KXDOld6RecordsTest, KvoTypeNumberingDependsOnTheFileVersion)
{
  // An empty Type means that the stored number stands for no known kind. The later kinds sit one
  // lower before 222: type 18 is stored as 16 at 222 but as 15 at 220, and type 29 as 28 or 27.
  // The high bit does not count: 0x8F is 0x80 + 15 and gives 14 at 222, just as 15 does. Without
  // that bit 255 is 127, which has no type.
  const struct {
    uint8_t Stored;
    uint16_t Version;
    std::optional<uint8_t> Type;
  } Cases[] = {
      {0, 222, 0},   {11, 222, 11},   {3, 222, {}},   {12, 222, {}}, {14, 222, {}}, {15, 222, 14}, {16, 222, 18},
      {17, 222, 19}, {18, 222, 20},   {19, 222, 21},  {20, 222, 15}, {21, 222, {}}, {27, 222, {}}, {28, 222, 29},
      {29, 222, {}}, {0x8F, 222, 14}, {0, 220, 0},    {11, 220, 11}, {12, 220, {}}, {13, 220, {}}, {14, 220, 14},
      {15, 220, 18}, {16, 220, 19},   {17, 220, 20},  {18, 220, 21}, {19, 220, 15}, {20, 220, {}}, {27, 220, 29},
      {28, 220, {}}, {0x9B, 220, 29}, {255, 220, {}},
  };
  for (const auto& Case : Cases) {
    // The cast to int makes the trace show a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << int(Case.Stored) << " at " << Case.Version);
    EXPECT_EQ(Old6KvoObjectType(Case.Stored, Case.Version), Case.Type);
  }
}
