/*
 * Checks the picture, clip-art and data-picture records against fixtures in both directions, with
 * the stream context deciding the layout. The helpers build the expected records and the contexts.
 * The first test covers complete records, and the other two cover the parts that depend on the
 * version: the width of the JPEG settings and the clip-art flag. Fixtures begin with a type byte
 * that the records do not read themselves, so direct calls drop it with mid(1).
 */
#include "RecordRoundTrip.h"

#include "document/KXDPictureRecords.h"

#include <gtest/gtest.h>

namespace {

TPictureRecord ExpectedJPEGPicture()
{
  TPictureRecord Record;
  Record.Common = ExpectedCommonPart();
  Record.Picture = {pkJPEG, QByteArray::fromHex("ffd8ffd9")};
  Record.ImageAlign = 2;
  Record.JPEG = {1, 2, 1, 0, 1};
  return Record;
}

TPictureRecord ExpectedClipArt(uint8_t isCClipArt)
{
  TPictureRecord Record;
  Record.Kind = TPictureRecordKind::ClipArt;
  Record.Common = ExpectedCommonPart();
  Record.Picture = {pkBitmap, BitmapFixture().Bytes()};
  Record.isClipArt = 1;
  Record.isCClipArt = isCClipArt;
  return Record;
}

// Read gets no kind as an argument, so a clip-art record must have Kind set before it is read. The
// tests start from this otherwise default record.
TPictureRecord ClipArtBlank()
{
  TPictureRecord Record;
  Record.Kind = TPictureRecordKind::ClipArt;
  return Record;
}

TDesignStreamContext KVOPageAt(uint16_t Version)
{
  TDesignStreamContext Context = ContextAt(Version);
  Context.IsKVOPage = true;
  return Context;
}

} // namespace

TEST(KXDPictureRecordsTest, PictureRecordsReadTheirFieldsAndWriteBackIdentically)
{
  // The number after the fixture is the record's type byte: 9 for a picture, 24 for clip art, 26
  // for a data picture.
  ExpectRecordRoundTrip(JPEGPictureFixture(false), 9, ExpectedJPEGPicture(), ContextAt(430));
  ExpectRecordRoundTrip(ClipArtBitmapFixture(false), 24, ExpectedClipArt(0), ContextAt(430), ClipArtBlank());
  ExpectRecordRoundTrip(ClipArtBitmapFixture(true), 24, ExpectedClipArt(1), KVOPageAt(222), ClipArtBlank());

  TImageDataRecord Data;
  Data.Common = ExpectedCommonPart();
  Data.Transparent = 1;
  Data.DataGubun = 1;
  Data.DataField = "Photo";
  Data.ImageAlign = 2;
  Data.Options = {1, 0, 1, 0, 1, 0};
  ExpectRecordRoundTrip(ImageDataFixture(), 26, Data, ContextAt(430));
}

// A JPEG stored by a 420 writer is followed by five one-byte settings, by
// this writer with fourteen bytes; clip art always has the full widths.
TEST(KXDPictureRecordsTest, JPEGSettingsAreOneByteEachUpTo420)
{
  const QByteArray Old = JPEGPictureFixture(true).Bytes();
  const QByteArray Current = JPEGPictureFixture(false).Bytes();
  EXPECT_EQ(Current.size() - Old.size(), 14 - 5);
  TPictureRecord Record;
  EXPECT_EQ(ReadAll(Old.mid(1), [&](TLittleEndianReader& Reader) { Record.Read(Reader, ContextAt(420)); }), 0);
  EXPECT_TRUE(Record == ExpectedJPEGPicture());
  // Although the context says 420, the result must equal the current fixture: the narrow settings
  // are only read, never written.
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) {
              Writer.WriteByte(9);
              Record.Write(Writer, ContextAt(420));
            }),
            Current);

  TPictureRecord ClipArt = ClipArtBlank();
  // The same version 420, but a record of the clip-art kind: it must take all fourteen bytes,
  // leaving none unread.
  EXPECT_EQ(ReadAll(Current.mid(1), [&](TLittleEndianReader& Reader) { ClipArt.Read(Reader, ContextAt(420)); }), 0);
  EXPECT_EQ(ClipArt.JPEG, ExpectedJPEGPicture().JPEG);
}

// The flag byte of .kvo pages: written for versions 222 to 300 outside clip
// saves, read for those versions or when the page came from a 222 source.
TEST(KXDPictureRecordsTest, ClipArtFlagIsStoredOnlyOnKvoPagesOfItsVersions)
{
  const QByteArray With = ClipArtBitmapFixture(true).Bytes().mid(1);
  const QByteArray Without = ClipArtBitmapFixture(false).Bytes().mid(1);
  // Version 430 lies outside the flag's range, so only the source version makes the reader expect
  // the byte. Writing ignores the source version and leaves it out.
  TDesignStreamContext FromSource222 = KVOPageAt(430);
  FromSource222.SourceStreamVersion = 222;
  TDesignStreamContext ClipSave = KVOPageAt(300);
  ClipSave.IsClipSave = true;
  // Read and Written are separate because the two rules differ: a clip save at version 300 still
  // reads the flag but does not write it.
  const struct {
    const char* Name;
    TDesignStreamContext Context;
    QByteArray Read;
    QByteArray Written;
  } Cases[] = {
      {"kvo 222", KVOPageAt(222), With, With},        {"kvo 300", KVOPageAt(300), With, With},
      {"kvo 301", KVOPageAt(301), Without, Without},  {"kvo 221", KVOPageAt(221), Without, Without},
      {"kvn 250", ContextAt(250), Without, Without},  {"kvo 430 from a 222 source", FromSource222, With, Without},
      {"kvo 300 clip save", ClipSave, With, Without},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TPictureRecord Record = ClipArtBlank();
    // A wrong decision about the flag puts the reader one byte out of step, which shows as unread
    // bytes, a failed read or wrong picture data.
    EXPECT_EQ(ReadAll(Case.Read, [&](TLittleEndianReader& Reader) { Record.Read(Reader, Case.Context); }), 0);
    EXPECT_EQ(Record.Picture.Data, BitmapFixture().Bytes());
    EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { Record.Write(Writer, Case.Context); }), Case.Written);
  }
}
