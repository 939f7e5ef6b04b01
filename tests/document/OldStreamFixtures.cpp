/*
 * Builds the stored bytes of version-5 records, fonts and sheet headers for the reading tests.
 * Each object fixture starts from OldRecord, which lays down the box and the kind, and then adds
 * that kind's data in stored order. Numbers are written low byte first, and counts go in through
 * Count or OldText so that their offsets are marked. The zero runs matter as much as the values,
 * since one byte too few or too many shifts every field after it.
 */
#include "StreamFixture.h"

namespace {

// KindHex must spell all four bytes of the kind, because MakeOld5 reads it as a 32-bit number
// straight after the box.
THexFixture OldRecord(const char* KindHex)
{
  THexFixture Fixture;
  Fixture.Field("0A 00 00 00").Field("14 00 00 00").Field("6E 00 00 00").Field("78 00 00 00").Field(KindHex);
  return Fixture;
}

// A text field of Bytes bytes: the ASCII text, then zeros.
THexFixture& FixedText(THexFixture& Fixture, const char* Hex, int Bytes)
{
  // Hex is measured in decoded bytes, so the five letters of Arial in a field of 32 are followed
  // by 27 zeros. The text must not be longer than Bytes, as nothing here cuts it.
  return Fixture.Field(Hex).Zeros(Bytes - static_cast<int>(QByteArray::fromHex(Hex).size()));
}

} // namespace

// Height -16, weight 700, italic, face "Arial".
THexFixture OldFontFixture()
{
  THexFixture Fixture;
  // These fields take 28 bytes, which the 32-byte face name brings to the 60 of a Windows
  // LOGFONTA.
  Fixture.Field("F0 FF FF FF").Zeros(12).Field("BC 02 00 00").Field("01").Field("00").Field("00").Zeros(5);
  return FixedText(Fixture, "41 72 69 61 6C", 32);
}

// 2 x 8 labels of 99.1 x 33.9 mm, margins 4.7 and 12.9 mm, gaps 2.5 and 0 mm.
THexFixture OldSheetHeaderFixture(bool DataSource)
{
  THexFixture Fixture;
  // The leading number decides whether the data source texts follow, so the number and the texts
  // have to change together.
  if (DataSource)
    Fixture.Field("01 00 00 00").OldText("44 61 74 61 2E 6D 64 62").OldText("54").Zeros(5);
  else
    Fixture.Field("00 00 00 00");
  // Sizes are whole tenths of a millimetre: DF 03 is 0x3DF, or 991, for a width of 99.1 mm.
  Fixture
      .OldText("41 64 64 72 65 73 73") // TypeName "Address"
      .OldText("4C 37 31 36 30")       // CodeName "L7160"
      .Field("02 00 00 00")            // LabelRows
      .Field("08 00 00 00")            // LabelCols
      .Field("DF 03 00 00")            // LabelW 991
      .Field("53 01 00 00")            // LabelH 339
      .Field("2F 00 00 00")            // Left 47
      .Field("81 00 00 00")            // Top 129
      .Field("19 00 00 00")            // GapAcross 25
      .Field("00 00 00 00")            // GapDown
      .Field("14 00 00 00")            // Corner 20
      .Field("FF 00 00 00")
      .Field("FF 00 00 00")
      .Field("00 00 00 00")
      .Field("1E 00 00 00") // Hole 30
      .Zeros(12)
      .Field("05 00 00 00") // HoleCorner
      .OldText("41")        // LabelDescription "A"
      .Field("01 00 00 00");
  return Fixture;
}

THexFixture OldFieldFixture(bool Barcode)
{
  THexFixture Fixture = OldRecord("01 00 00 00");
  // The count of 4 belongs to the field name at the very end of the record and leaves out its
  // closing zero, whereas the counts of OldText include theirs.
  Fixture.Field("10 20 30").Zeros(1 + 4 + 4).Count("04 00 00 00");
  if (Barcode) {
    Fixture.Field("01 00 00 00").Append(OldFontFixture()).Field("09 00 00 00").Zeros(12).Field("00 00 00 00");
    Fixture.Zeros(24).Field("00 00 00").Zeros(1).Field("FF FF FF").Zeros(1 + 4);
    FixedText(Fixture, "31 32 33", 48).Zeros(32 + 48 + 36);
    return Fixture.Field("43 6F 64 65 00"); // FieldName "Code"
  }
  Fixture.Field("00 00 00 00").Append(OldFontFixture()).Zeros(192).Field("FF FF FF").Field("80").Zeros(8);
  return Fixture.Field("0B 00 00 00").Zeros(12).Field("4E 61 6D 65 00"); // FieldName "Name"
}

THexFixture OldTextFixture(bool WithText)
{
  THexFixture Fixture = OldRecord("02 00 00 00");
  // Hello counts 5 here though six bytes are stored at the end. Without text the count is 0 and
  // not even the closing zero follows.
  Fixture.Field("00 00 FF").Zeros(5).Count(WithText ? "05 00 00 00" : "00 00 00 00").Append(OldFontFixture());
  Fixture.Field("FF FF FF").Field("00").Zeros(8).Field("10 00 00 00").Zeros(8);
  if (WithText)
    Fixture.Field("48 65 6C 6C 6F 00"); // "Hello"
  return Fixture;
}

THexFixture OldBarcodeFixture()
{
  THexFixture Fixture = OldRecord("03 00 00 00");
  Fixture.Zeros(8).Count("02 00 00 00").Append(OldFontFixture()).Field("FF FF FF").Zeros(1);
  Fixture.Field("00 00 00 00").Zeros(12).Field("01 00 00 00").Zeros(24);
  Fixture.Field("00 00 00").Zeros(1).Field("FF FF FF").Zeros(1 + 4);
  FixedText(Fixture, "34 39 30 31 32 33 34 35 36 37 38 39 34", 48);
  // The last 2 + 1 zeros go with the count of 2 near the start: that many bytes and one more.
  return Fixture.Zeros(32 + 48 + 16).Zeros(2 + 1);
}

THexFixture OldLinesFixture(bool Polygon)
{
  THexFixture Fixture = OldRecord(Polygon ? "09 00 00 00" : "04 00 00 00");
  Fixture.Field("00 00 FF").Zeros(1 + 4).Count("03 00 00 00").Field("05 00 00 00");
  if (Polygon)
    Fixture.Zeros(8);
  // The count of 3 stands for these pairs, (10, 20), (110, 20) and (110, 120), which are three
  // corners of the record's box.
  return Fixture.Field("0A 00 00 00 14 00 00 00").Field("6E 00 00 00 14 00 00 00").Field("6E 00 00 00 78 00 00 00");
}

THexFixture OldSkippedFixture()
{
  // The count of 2 covers two entries of eight bytes, with four more bytes after them. The chained
  // calls return a reference to the temporary record, which is copied into the result before it
  // goes away.
  return OldRecord("05 00 00 00").Zeros(8).Count("02 00 00 00").Zeros(2 * 8 + 4);
}

// Rectangle: a clear brush; rounded rectangle: style 1 and RX 40, RY 20; ellipse: style 2.
THexFixture OldShapeFixture(uint32_t Kind)
{
  // A Kind other than 6 or 7 gives the ellipse record, kind 8.
  THexFixture Fixture = OldRecord(Kind == 6 ? "06 00 00 00" : Kind == 7 ? "07 00 00 00" : "08 00 00 00");
  Fixture.Field("00 00 FF").Zeros(1).Field("05 00 00 00");
  if (Kind == 6)
    return Fixture.Field("00 FF 00").Field("80").Field("00 00 00 00");
  if (Kind == 7)
    return Fixture.Field("00 FF 00").Field("00").Field("01 00 00 00").Field("28 00 00 00").Field("14 00 00 00");
  return Fixture.Field("00 FF 00").Field("00").Field("02 00 00 00");
}

THexFixture OldPictureFixture()
{
  // The count of 6 is the length of the six bytes that close the record.
  return OldRecord("0A 00 00 00")
      .Zeros(4)
      .Field("66") // Format 102
      .Zeros(1)
      .Field("02")
      .Zeros(1 + 4)
      .Count("06 00 00 00")
      .Zeros(4)
      .Field("28 00 00 00 01 00");
}

THexFixture OldGroupStartFixture()
{
  return OldRecord("63 00 00 00").Zeros(8).Field("02 00 00 00");
}
