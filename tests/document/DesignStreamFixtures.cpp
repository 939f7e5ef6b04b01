/*
 * Builds the byte streams of design objects and sheet headers for the tests, written as hex and
 * put together field by field. The fixtures come in two families: the current ones, whose objects
 * start with a type byte and the shared common part, and the Old6 ones, whose objects start
 * straight with the common part and gain fields with the version passed in. Shared blocks such as
 * font, text attributes and line wrap are built once and appended, so changing one changes the
 * bytes of each fixture using it. The streams have no field names, so the order of the calls is
 * the format. Numbers of several bytes are written lowest byte first.
 */
#include "StreamFixture.h"

namespace {

// "Arial", as ANSI text.
constexpr const char* Arial = "41 72 69 61 6C";

// Starts a current object: its type byte, then the common part, after which the caller adds the
// fields of its own kind. The result is returned by value, so callers go on chaining on it.
THexFixture Record(const char* TypeHex)
{
  THexFixture Fixture;
  Fixture.Field(TypeHex);
  return Fixture.Append(CommonPartFixture());
}

// AutoSize, WordWrap, Alignment, Transparent, Color, Layout.
THexFixture TextAttributesFixture()
{
  // Nine bytes in all: five single-byte fields and the four-byte Color before the last of them.
  THexFixture Fixture;
  Fixture.Field("01").Field("00").Field("02").Field("01").Field("FF FF FF 00").Field("01");
  return Fixture;
}

// WordWrapGubun, WordWrapBase, RowDist.
THexFixture LineWrapFixture()
{
  // WordWrapBase takes four bytes although its value is only 3, and RowDist is an Ext length.
  THexFixture Fixture;
  Fixture.Field("01").Field("03 00 00 00").Field(Ext::Half);
  return Fixture;
}

// One entry of a table's size list: a flag byte, an Ext size, another flag byte and a four-byte
// colour. TableFixture passes different values from entry to entry, so an entry read at the wrong
// place is noticed.
THexFixture TableInfoFixture(const char* SizeFixed, const char* CellSize, const char* BgTransparent,
                             const char* BgColor)
{
  THexFixture Fixture;
  Fixture.Field(SizeFixed).Field(CellSize).Field(BgTransparent).Field(BgColor);
  return Fixture;
}

// The older font block. It differs from FontFixture in the size alone, which is the single byte 0C
// here and four bytes there; name, colour and style byte are the same.
THexFixture Old6FontFixture()
{
  THexFixture Fixture;
  Fixture.AnsiText(Arial).Field("0C").Field("00 00 80 00").Field("03");
  return Fixture;
}

} // namespace

// The fields shared by the current objects, without the type byte that Record puts in front.
// Old6CommonPartFixture gives the same bytes from version 200 on, so a change here usually belongs
// there too.
THexFixture CommonPartFixture()
{
  THexFixture Fixture;
  Fixture
      .Field(Ext::Five)      // Left
      .Field(Ext::Ten)       // Top
      .Field(Ext::Twenty)    // Width
      .Field(Ext::Twelve)    // Height
      .Field("FF 00 00 00")  // brush Color
      .Field("01")           // brush Style bsClear
      .Field("00 00 FF 00")  // pen Color
      .Field("02")           // pen Style psDot
      .Field(Ext::Half)      // pen Width
      .Field("01")           // MatchBrushColor
      .Field("07 00 00 00")  // GroupID
      .Field("2A 00 00 00")  // ObjectID
      .Field("00")           // Lock
      .Field("11 27 00 00"); // Layer 10001
  return Fixture;
}

// The current font block: name, four-byte size 12, four-byte colour and one style byte.
THexFixture FontFixture()
{
  THexFixture Fixture;
  Fixture.AnsiText(Arial).Field("0C 00 00 00").Field("00 00 80 00").Field("03");
  return Fixture;
}

// A 1 x 1 pixel 24-bit bitmap: file header, info header, one padded row.
THexFixture BitmapFixture()
{
  // The sizes must agree with the bytes: 14 of file header and 40 of info header give the data
  // offset 54, and the one row brings the file to 58. That row is one pixel of three bytes, stored
  // blue, green, red and so pure red, plus one byte of padding to reach a multiple of four.
  THexFixture Fixture;
  Fixture.Field("42 4D")
      .Field("3A 00 00 00") // bfSize 58
      .Field("00 00 00 00")
      .Field("36 00 00 00") // bfOffBits 54
      .Field("28 00 00 00") // biSize 40
      .Field("01 00 00 00 01 00 00 00")
      .Field("01 00 18 00")
      .Field("00 00 00 00 04 00 00 00")
      .Field("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")
      .Field("00 00 FF 00");
  return Fixture;
}

// An icon directory with one entry of 8 image bytes at offset 22.
THexFixture IconFixture()
{
  // The offset 22 is the 6-byte directory header plus one 16-byte entry. The eight image bytes are
  // a plain count from 1 to 8 and no real picture, so this suits code that carries the icon along
  // without drawing it.
  THexFixture Fixture;
  Fixture.Field("00 00 01 00 01 00")
      .Field("01 01 00 00 01 00 20 00")
      .Field("08 00 00 00")
      .Field("16 00 00 00")
      .Field("01 02 03 04 05 06 07 08");
  return Fixture;
}

// The smallest object: an ellipse adds nothing to the type byte and the common part.
THexFixture EllipseFixture()
{
  return Record("05");
}

// The two lengths after the common part differ, so reading them in the wrong order shows.
THexFixture RectFixture()
{
  return Record("04").Field(Ext::Two).Field(Ext::Three);
}

// Single bytes and lengths alternate here, so a field read with the wrong width shifts everything
// after it.
THexFixture LineFixture()
{
  return Record("02").Field("01").Field("02").Field(Ext::Four).Field("03").Field(Ext::Five);
}

THexFixture GradRectFixture()
{
  return Record("0E").Field("FF 00 00 00").Field("00 00 FF 00").Field("01").Field("40 00 00 00").Field("01");
}

// The two counts, 2 and 3, are followed by 2 + 3 = 5 size entries in one unbroken list. Changing a
// count means adding or removing entries as well.
THexFixture TableFixture()
{
  return Record("0F")
      .Count("02 00 00 00")
      .Count("03 00 00 00")
      .Append(TableInfoFixture("01", Ext::Five, "00", "FF FF FF 00"))
      .Append(TableInfoFixture("00", Ext::Seven, "01", "00 FF 00 00"))
      .Append(TableInfoFixture("00", Ext::Ten, "01", "00 00 00 00"))
      .Append(TableInfoFixture("01", Ext::Twelve, "00", "FF 00 00 00"))
      .Append(TableInfoFixture("00", Ext::Twenty, "01", "FF FF FF 00"));
}

THexFixture CDDiscFixture()
{
  return Record("12")
      .Field(Ext::One)
      .Field(Ext::Two)
      .Field(Ext::Forty)
      .Field(Ext::Forty)
      .Field(Ext::Twenty)
      .Field(Ext::Twenty)
      .Field(Ext::Seven)
      .Field("01");
}

// "Hi" as UTF-16 text.
THexFixture TextFixture(const char* TypeHex)
{
  // The count is in characters, not bytes: 2 stands before the four bytes of "Hi".
  return Record(TypeHex)
      .Count("02 00 00 00")
      .Field("48 00 69 00")
      .Append(TextAttributesFixture())
      .Append(LineWrapFixture())
      .Append(FontFixture())
      .Field("02");
}

// "{\rtf1}" as ANSI text.
THexFixture RichLabelFixture()
{
  // The RTF source stands where TextFixture has its counted UTF-16 text, but as single-byte
  // characters. Attributes, line wrap and font then follow in the same order.
  return Record("16")
      .AnsiText("7B 5C 72 74 66 31 7D")
      .Append(TextAttributesFixture())
      .Append(LineWrapFixture())
      .Append(FontFixture())
      .Field("01");
}

// Unlike in TextFixture, the text comes after the font: the counted UTF-16 token, then the
// numbering as four-byte integers, running from 1 to 100 (hex 64) in steps of 1.
THexFixture FxLabelFixture()
{
  return Record("0B")
      .Append(TextAttributesFixture())
      .Append(LineWrapFixture())
      .Append(FontFixture())
      .Count("01 00 00 00")
      .Field("4E 00")       // TokenStr "N"
      .Field("01 00 00 00") // StartNo
      .Field("64 00 00 00") // EndNo
      .Field("01 00 00 00") // StepNo
      .Field("04 00 00 00") // NumberWidth
      .Field("01")          // PaddingZero
      .Field("01");         // KXFontStyle
}

// Has no line wrap block between the attributes and the font, unlike the text and label fixtures.
THexFixture CustomWordFixture()
{
  return Record("15")
      .Field("01")
      .Count("03 00 00 00")
      .Field("41 00 72 00 63 00") // "Arc"
      .Append(TextAttributesFixture())
      .Append(FontFixture())
      .Field("B4 00 00 00") // Angle 180
      .Field("5A 00 00 00") // RotateAngle 90
      .Field("01")
      .Field("00")
      .Field("00");
}

// Shares its beginning with CustomWordFixture, up to RotateAngle, and goes on with the guide and
// shadow settings. The shadow's distance is an Ext length amid bytes and four-byte values.
THexFixture WordArtFixture()
{
  return Record("0A")
      .Field("03")
      .Count("03 00 00 00")
      .Field("57 00 6F 00 77 00") // "Wow"
      .Append(TextAttributesFixture())
      .Append(FontFixture())
      .Field("2D 00 00 00") // Angle 45
      .Field("00 00 00 00") // RotateAngle
      .Field("01")          // ArcDirection
      .Field("01")          // ShowGuide
      .Field("01")          // ShowShadow
      .Field("80 80 80 00") // ShadowColor
      .Field("87 00 00 00") // ShadowAngle 135
      .Field(Ext::OneAndHalf)
      .Field("00")          // Shadow3D
      .Field("40 40 40 00") // Shadow3DColor
      .Field("0A 00 00 00") // Total3DStep
      .Field("01");         // KXFontStyle
}

// StartNo, EndNo and StepNo are Ext values here, where FxLabelFixture stores them as four-byte
// integers; NumberWidth has four bytes in both.
THexFixture BarcodeFixture()
{
  return Record("07")
      .Field("00")                // DataGubun
      .AnsiText("")               // DataField
      .Field("05")                // bcType
      .AnsiText("31 32 33 34 35") // bcBarCode
      .Field("01")                // bcDispBarCode
      .Field("00")                // bcTransparent
      .Field("FF FF FF 00")       // bcBackgroundColor
      .Field("00 00 00 00")       // bcLinesColor
      .Append(FontFixture())      // bcFont
      .Field(Ext::One)            // StartNo
      .Field(Ext::Ten)            // EndNo
      .Field(Ext::One)            // StepNo
      .AnsiText("41")             // PrefixStr
      .AnsiText("")               // SuffixStr
      .Field("03 00 00 00")       // NumberWidth
      .Field("01")                // PaddingZero
      .Field("5A 00 00 00")       // bcAngle
      .Field("01");               // bcStartStopLines
}

// AnsiText chooses how the content "Hi" is stored: as ANSI text, or as a character count of 2 with
// UTF-16 characters. The fields before and after it are the same in both forms.
THexFixture Barcode2DFixture(bool AnsiText)
{
  THexFixture Fixture = Record("10").Field("01").AnsiText("43 6F 64 65").AnsiText("51 52");
  if (AnsiText)
    Fixture.AnsiText("48 69");
  else
    Fixture.Count("02 00 00 00").Field("48 00 69 00");
  Fixture.Field("01").Field("FF FF FF 00").Field("00 00 00 00");
  Fixture.Field("00 00 00 00").Field("01 00 00 00").Field("02 00 00 00");
  // Twelve four-byte values counting from 1 to 12, so a value skipped or swapped in reading shows
  // up as a wrong number.
  Fixture.Field("01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00");
  Fixture.Field("07 00 00 00 08 00 00 00 09 00 00 00 0A 00 00 00 0B 00 00 00 0C 00 00 00");
  return Fixture.Field("01");
}

// Carries the digits "12345" like BarcodeFixture, but has neither a type byte for the code nor a
// font or numbering block.
THexFixture ZipBarcodeFixture()
{
  return Record("08")
      .Field("00")
      .AnsiText("")
      .AnsiText("31 32 33 34 35")
      .Field("01")
      .Field("FF FF FF 00")
      .Field("00 00 00 00");
}

// The picture data is just the JPEG start and end markers, FF D8 and FF D9, with a byte count of 4
// in front. OneByteSettings chooses the width of the five settings after it.
THexFixture JPEGPictureFixture(bool OneByteSettings)
{
  THexFixture Fixture = Record("09").Field("04").Field("02 00 00 00").Field("00");
  Fixture.Count("04 00 00 00").Field("FF D8 FF D9");
  // Both forms hold the values 1, 2, 1, 0, 1. The short one takes 5 bytes; the long one takes 4 +
  // 4 + 1 + 4 + 1 = 14.
  if (OneByteSettings)
    return Fixture.Field("01").Field("02").Field("01").Field("00").Field("01");
  return Fixture.Field("01 00 00 00").Field("02 00 00 00").Field("01").Field("00 00 00 00").Field("01");
}

// ClipArtFlag adds one byte just before the bitmap. Without it the bitmap moves up by one, so a
// reader has to know which form it has. No count precedes the bitmap, whose own header holds its
// size.
THexFixture ClipArtBitmapFixture(bool ClipArtFlag)
{
  THexFixture Fixture = Record("18").Field("01").Field("00 00 00 00").Field("01");
  if (ClipArtFlag)
    Fixture.Field("01");
  return Fixture.Append(BitmapFixture());
}

THexFixture ImageDataFixture()
{
  return Record("1A")
      .Field("01")
      .Field("01")
      .AnsiText("50 68 6F 74 6F") // "Photo"
      .Field("02 00 00 00")
      .Field("01 00 00 00")
      .Field("00 00 00 00")
      .Field("01 00 00 00")
      .Field("00")
      .Field("01 00 00 00")
      .Field("00");
}

// A header with nearly all fields filled. MixLBLCnt is followed by fourteen texts, from Style to
// HoleWRound, however small the count is; EmptySheetHeaderFixture writes the same number.
THexFixture SheetHeaderFixture()
{
  THexFixture Fixture;
  Fixture
      .AnsiText("51 75 6F 72 76 65 6C") // CompName "Quorvel"
      .AnsiText("41 64 64 72 65 73 73") // TypeName "Address"
      .AnsiText("41 34 2D 32 31")       // CodeName "A4-21"
      .AnsiText("32 31 20 75 70")       // LabelDescription "21 up"
      .Field("00")                      // LabelStyle
      .AnsiText("4C 61 62 65 6C 73")    // LabelGubun "Labels"
      .AnsiText("41 34")                // SheetCode "A4"
      .Field(Ext::A4Width)
      .Field(Ext::A4Height)
      .Field(Ext::Two)
      .Field(Ext::Three)
      .Field("FF FF FF 00") // SheetColor
      .Field("00 FF FF 00") // LabelColor
      .Field("03 00 00 00") // LabelRows
      .Field("07 00 00 00") // LabelCols
      .Field(Ext::Seven)
      .Field(Ext::Twelve)
      .Field(Ext::Six)
      .Field(Ext::Ten)
      .Field(Ext::Half)
      .Field(Ext::Zero)
      .AnsiText("61 2E 62 6D 70") // ImagePath "a.bmp"
      .Field("01")                // HoleStyle
      .Field(Ext::One)
      .Field(Ext::Two)
      .Field(Ext::Three)
      .Field(Ext::Four)
      .Field(Ext::Half)
      .Field(Ext::OneAndHalf)
      .Field(Ext::Tenth)
      .Field(Ext::Zero)
      .AnsiText("31 32")    // ProtectCode "12"
      .Field("02 00 00 00") // MixLBLCnt
      .AnsiText("30 2C 31") // Style "0,1"
      .AnsiText("35")       // Left "5"
      .AnsiText("")
      .AnsiText("")
      .AnsiText("")
      .AnsiText("")
      .AnsiText("")
      .AnsiText("")
      .AnsiText("")
      .AnsiText("")
      .AnsiText("")
      .AnsiText("")
      .AnsiText("")
      .AnsiText("39")                      // HoleWRound "9"
      .Field("01")                         // PrinterOrientation
      .AnsiText("4D")                      // CurrentDataMode "M"
      .AnsiText("64 2E 73 71 6C 69 74 65") // CurrentMDBFile "d.sqlite"
      .Field("01 00 00 00")                // CurrentSelectMode
      .Field("05 00 00 00")                // CurrentGroupID
      .AnsiText("49 44")                   // CurrentIndexField "ID"
      .AnsiText("54 31");                  // CurrentTableName "T1"
  return Fixture;
}

// The field order of SheetHeaderFixture with zeros and empty texts. MixedLabels decides whether
// the mixed label block is there at all.
THexFixture EmptySheetHeaderFixture(bool MixedLabels)
{
  THexFixture Fixture;
  Fixture.AnsiText("").AnsiText("").AnsiText("").AnsiText("").Field("00").AnsiText("").AnsiText("");
  for (int Length = 0; Length < 4; ++Length)
    Fixture.Field(Ext::Zero);
  // Two groups of eight zero bytes: the sheet and label colours, then the label rows and columns.
  Fixture.Field("00 00 00 00 00 00 00 00").Field("00 00 00 00 00 00 00 00");
  for (int Length = 0; Length < 6; ++Length)
    Fixture.Field(Ext::Zero);
  Fixture.AnsiText("").Field("00");
  for (int Length = 0; Length < 8; ++Length)
    Fixture.Field(Ext::Zero);
  Fixture.AnsiText("");
  // Without mixed labels the count and its fourteen texts are left out altogether, so
  // PrinterOrientation follows ProtectCode directly.
  if (MixedLabels) {
    Fixture.Field("00 00 00 00");
    for (int Text = 0; Text < 14; ++Text)
      Fixture.AnsiText("");
  }
  Fixture.Field("00").AnsiText("").AnsiText("").Field("00 00 00 00 00 00 00 00").AnsiText("").AnsiText("");
  return Fixture;
}

// The stored category from 150 on, ClipAdjustX/Y and ProtectCode from 130.
THexFixture Old6SheetHeaderFixture(uint16_t Version)
{
  THexFixture Fixture;
  Fixture.AnsiText("51 75 6F 72 76 65 6C").AnsiText("41 64 64 72 65 73 73").AnsiText("41 34 2D 32 31");
  Fixture.AnsiText("32 31 20 75 70").Field("00");
  // A version below 150 has no category, and SheetCode follows LabelStyle directly.
  if (Version >= 150)
    Fixture.AnsiText("43 44"); // LabelGubun "CD"
  Fixture.AnsiText("41 34").Field(Ext::A4Width).Field(Ext::A4Height).Field(Ext::Two).Field(Ext::Three);
  Fixture.Field("FF FF FF 00").Field("00 FF FF 00").Field("03 00 00 00").Field("07 00 00 00");
  Fixture.Field(Ext::Seven).Field(Ext::Twelve).Field(Ext::Six).Field(Ext::Ten).Field(Ext::Half).Field(Ext::Zero);
  Fixture.AnsiText("").Field("01");
  Fixture.Field(Ext::One).Field(Ext::Two).Field(Ext::Three).Field(Ext::Four).Field(Ext::Half).Field(Ext::OneAndHalf);
  // These three come as one group between the hole lengths and the orientation. Version 129 goes
  // straight from OneAndHalf to the orientation byte.
  if (Version >= 130)
    Fixture.Field(Ext::Tenth).Field(Ext::Zero).AnsiText("31 32");
  // Ends with the index field; unlike in SheetHeaderFixture, no table name follows. There is no
  // mixed label block before it in any version either.
  Fixture.Field("01").AnsiText("4D").AnsiText("").Field("01 00 00 00").Field("05 00 00 00").AnsiText("49 44");
  return Fixture;
}

// The current common part up to GroupID, ObjectID and Lock from 143, Layer from 200.
THexFixture Old6CommonPartFixture(uint16_t Version)
{
  THexFixture Fixture;
  Fixture.Field(Ext::Five).Field(Ext::Ten).Field(Ext::Twenty).Field(Ext::Twelve);
  Fixture.Field("FF 00 00 00").Field("01").Field("00 00 FF 00").Field("02").Field(Ext::Half);
  Fixture.Field("01").Field("07 00 00 00");
  // Version 142 ends at GroupID, 143 adds five bytes, and 200 adds the four of Layer.
  if (Version >= 143)
    Fixture.Field("2A 00 00 00").Field("00");
  if (Version >= 200)
    Fixture.Field("11 27 00 00");
  return Fixture;
}

// The text is ANSI instead of counted UTF-16, the font is the older block, and no byte follows the
// font as it does in TextFixture.
THexFixture Old6TextFixture(uint16_t Version)
{
  THexFixture Fixture = Old6CommonPartFixture(Version);
  Fixture.AnsiText("48 69").Append(TextAttributesFixture());
  // Line wrap sits between attributes and font, so at version 219 the font starts right after the
  // attributes.
  if (Version >= 220)
    Fixture.Append(LineWrapFixture());
  return Fixture.Append(Old6FontFixture());
}

// Fixed at version 222, so the common part is complete and line wrap is present. The token is ANSI
// text, and the fixture stops at PaddingZero.
THexFixture Old6FxLabelFixture()
{
  return Old6CommonPartFixture(222)
      .Append(TextAttributesFixture())
      .Append(LineWrapFixture())
      .Append(Old6FontFixture())
      .AnsiText("4E")
      .Field("01 00 00 00")
      .Field("64 00 00 00")
      .Field("01 00 00 00")
      .Field("04 00 00 00")
      .Field("01");
}

// Holds "Arc" as ANSI text and ends one byte before CustomWordFixture does.
THexFixture Old6CustomWordFixture()
{
  return Old6CommonPartFixture(222)
      .Field("01")
      .AnsiText("41 72 63")
      .Append(TextAttributesFixture())
      .Append(Old6FontFixture())
      .Field("B4 00 00 00")
      .Field("5A 00 00 00")
      .Field("01")
      .Field("00");
}

// Holds "Wow" as ANSI text and follows WordArtFixture field by field up to Total3DStep, leaving
// out the font style byte.
THexFixture Old6WordArtFixture()
{
  return Old6CommonPartFixture(222)
      .Field("03")
      .AnsiText("57 6F 77")
      .Append(TextAttributesFixture())
      .Append(Old6FontFixture())
      .Field("2D 00 00 00")
      .Field("00 00 00 00")
      .Field("01")
      .Field("01")
      .Field("01")
      .Field("80 80 80 00")
      .Field("87 00 00 00")
      .Field(Ext::OneAndHalf)
      .Field("00")
      .Field("40 40 40 00")
      .Field("0A 00 00 00");
}

THexFixture Old6BarcodeFixture(uint16_t Version)
{
  THexFixture Fixture = Old6CommonPartFixture(Version);
  Fixture.Field("00").AnsiText("").Field("05").AnsiText("31 32 33 34 35").Field("01").Field("00");
  Fixture.Field("FF FF FF 00").Field("00 00 00 00").Append(Old6FontFixture());
  // The numbering came in as one block: range, step, prefix, suffix, width and padding. At version
  // 109 the font is the last field.
  if (Version >= 110)
    Fixture.Field(Ext::One)
        .Field(Ext::Ten)
        .Field(Ext::One)
        .AnsiText("41")
        .AnsiText("")
        .Field("03 00 00 00")
        .Field("01");
  return Fixture;
}

// Gives a counted picture in one of two layouts. From 222 on it is the three letters "GIF" with
// two single bytes before the count and nothing after the data; below that it is the JPEG markers
// with one byte before the count and 14 bytes of settings after.
THexFixture Old6PictureFixture(uint16_t Version)
{
  THexFixture Fixture = Old6CommonPartFixture(Version);
  if (Version >= 222)
    return Fixture.Field("05").Field("02 00 00 00").Field("01").Field("01").Count("03 00 00 00").Field("47 49 46");
  return Fixture.Field("04")
      .Field("02 00 00 00")
      .Field("00")
      .Count("04 00 00 00")
      .Field("FF D8 FF D9")
      .Field("01 00 00 00 02 00 00 00 01 00 00 00 00 01");
}

// A picture without a byte count. A four-byte number in front, itself part of the reckoning, tells
// where the data ends, so the end has to be worked out before the fields are written.
THexFixture Old6EarlyPictureFixture(uint16_t Version, uint8_t Kind)
{
  const THexFixture Common = Old6CommonPartFixture(Version);
  // Adds up what stands before the data: the end position (4), the common part, the kind (1), a
  // four-byte field and, from 120 on, one more byte. With a common part of C bytes and five bytes
  // of data, version 120 gives a start of C + 10 and an end of C + 15.
  const qsizetype DataStart = 4 + Common.Bytes().size() + 1 + 4 + (Version >= 120 ? 1 : 0);
  const QByteArray Data = Kind == pkBitmap ? BitmapFixture().Bytes() : QByteArray::fromHex("0102030405");
  // The end is written as two hex digits, with three zero bytes added below, so it must stay under
  // 256. A larger picture would need all four bytes worked out here.
  const QByteArray End = QByteArray::number(static_cast<qlonglong>(DataStart + Data.size()), 16).rightJustified(2, '0');
  THexFixture Fixture;
  Fixture.Field((End + " 00 00 00").constData()).Append(Common);
  Fixture.Field(QByteArray::number(Kind, 16).rightJustified(2, '0').constData()).Field("00 00 00 00");
  if (Version >= 120)
    Fixture.Field("01");
  Fixture.Field(Data.toHex().constData());
  // The JPEG settings lie beyond the stated end. They are the same 14 bytes as the long form in
  // JPEGPictureFixture.
  if (Kind == pkJPEG)
    Fixture.Field("01 00 00 00 02 00 00 00 01 00 00 00 00 01");
  return Fixture;
}
