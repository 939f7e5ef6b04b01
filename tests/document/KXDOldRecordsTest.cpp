/*
 * Checks that version-5 records are read into the expected values and written back byte for byte.
 * A drawing record passes through ExpectOldRoundTrip, which handles the box and the kind in front
 * of the data and leaves the rest to the record type. The sheet header has neither, so its test
 * reads and writes it directly. The last two tests look at fixed-size text fields: bytes that
 * carry no meaning are skipped, and a text that does not fit is refused.
 */
#include "StreamFixture.h"

#include "document/KXDOldRecords.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Left, top, right and bottom in tenths of a millimetre, so the box is 100 by 100 tenths, or 10 mm
// each way.
const TOldBox Box{10, 20, 110, 120};
const TOldFont Font{-16, 700, 1, 0, 0, QStringLiteral("Arial")};

// Reads a version-5 record (box, kind, data), checks it and writes it back.
template <class TRecord>
void ExpectOldRoundTrip(const THexFixture& Fixture, TOldRecordKind Kind, const TRecord& Expected)
{
  const QByteArray Bytes = Fixture.Bytes();
  TRecord Record;
  const qint64 Left = ReadAll(Bytes, [&](TLittleEndianReader& Reader) {
    TOldBox Read;
    Read.Read(Reader);
    EXPECT_EQ(Read, Box);
    EXPECT_EQ(Reader.ReadUInt32(), Kind);
    // The choice is made at compile time. A record type whose Read accepts the kind is given it,
    // and another needs no such overload, because the branch not taken is discarded for that type.
    // Writing below chooses in the same way.
    if constexpr (requires { Record.Read(Reader, Kind); })
      Record.Read(Reader, Kind);
    else
      Record.Read(Reader);
  });
  EXPECT_EQ(Left, 0);
  EXPECT_TRUE(Record == Expected);
  // The order must mirror the read: box, 32-bit kind, data. The record written is the one just
  // read, so a value lost in reading also shows up here.
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) {
              Box.Write(Writer);
              Writer.WriteUInt32(Kind);
              if constexpr (requires { Record.Write(Writer, Kind); })
                Record.Write(Writer, Kind);
              else
                Record.Write(Writer);
            }).toHex(' '),
            Bytes.toHex(' '));
}

// The expected record for one of the two forms of a field. Members the chosen form does not set
// keep their defaults, so the comparison also fails if the reader fills in members of the other
// form.
TOldFieldRecord FieldRecord(bool Barcode)
{
  TOldFieldRecord Record;
  Record.TextColor = 0x302010;
  Record.IsBarcode = Barcode ? 1 : 0;
  Record.Font = Font;
  if (Barcode) {
    Record.Symbol.Symbology = 9;
    Record.Symbol.BackgroundColor = 0xFFFFFF;
    Record.Symbol.BarcodeText = "123";
    Record.FieldName = "Code";
  } else {
    Record.BackColor = 0xFFFFFF;
    Record.Transparent = 0x80;
    Record.Align = 11;
    Record.FieldName = "Name";
  }
  return Record;
}

} // namespace

TEST(KXDOldRecordsTest, SheetHeaderReadsWithAndWithoutADataSource)
{
  for (bool DataSource : {true, false}) {
    SCOPED_TRACE(DataSource);
    TOldSheetHeaderRecord Expected;
    // Without a data source these three members keep their defaults, while the fields after them
    // must still be read from the right place.
    if (DataSource) {
      Expected.DataSource = 1;
      Expected.DataFile = "Data.mdb";
      Expected.DataSecondText = "T";
    }
    Expected.TypeName = "Address";
    Expected.CodeName = "L7160";
    Expected.LabelRows = 2;
    Expected.LabelCols = 8;
    Expected.LabelWTenthMM = 991;
    Expected.LabelHTenthMM = 339;
    Expected.LeftTenthMM = 47;
    Expected.TopTenthMM = 129;
    Expected.GapAcrossTenthMM = 25;
    Expected.CornerTenthMM = 20;
    Expected.Red = 255;
    Expected.Green = 255;
    Expected.HoleTenthMM = 30;
    Expected.HoleCornerTenthMM = 5;
    Expected.LabelDescription = "A";
    Expected.Orientation = 1;
    const QByteArray Bytes = OldSheetHeaderFixture(DataSource).Bytes();
    TOldSheetHeaderRecord Header;
    EXPECT_EQ(ReadAll(Bytes, [&](TLittleEndianReader& Reader) { Header.Read(Reader); }), 0);
    EXPECT_EQ(Header, Expected);
    EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { Header.Write(Writer); }), Bytes);
  }
}

TEST(KXDOldRecordsTest, EveryRecordKindReadsAndWritesBackIdentically)
{
  ExpectOldRoundTrip(OldFieldFixture(true), okField, FieldRecord(true));
  ExpectOldRoundTrip(OldFieldFixture(false), okField, FieldRecord(false));

  TOldTextRecord Text;
  Text.TextColor = 0xFF0000;
  Text.Font = Font;
  Text.BackColor = 0xFFFFFF;
  Text.Align = 16;
  Text.Text = "Hello";
  ExpectOldRoundTrip(OldTextFixture(true), okText, Text);
  // No text: no text bytes and no zero byte.
  Text.Text.clear();
  ExpectOldRoundTrip(OldTextFixture(false), okText, Text);

  TOldBarcodeRecord Barcode;
  Barcode.TailLen = 2;
  Barcode.Font = Font;
  Barcode.BrushColor = 0xFFFFFF;
  Barcode.Symbol.HideText = 1;
  Barcode.Symbol.BackgroundColor = 0xFFFFFF;
  Barcode.Symbol.BarcodeText = "4901234567894";
  ExpectOldRoundTrip(OldBarcodeFixture(), okBarcode, Barcode);

  TOldLinesRecord Lines;
  Lines.LineColor = 0xFF0000;
  Lines.WidthTenthMM = 5;
  // The polygon below expects the same three points, so its closing edge is not stored as a fourth
  // one.
  Lines.Points = {{10, 20}, {110, 20}, {110, 120}};
  ExpectOldRoundTrip(OldLinesFixture(false), okPolyline, Lines);
  ExpectOldRoundTrip(OldLinesFixture(true), okPolygon, Lines);

  ExpectOldRoundTrip(OldSkippedFixture(), okSkipped, TOldSkippedRecord{2});

  const TOldPen Pen{0xFF0000, 5};
  // The three shapes share one record type. Only the rounded rectangle has corner sizes, 40 and
  // 20; the others must read as 0 and 0.
  ExpectOldRoundTrip(OldShapeFixture(okRect), okRect, TOldShapeRecord{Pen, {0x00FF00, 0x80, 0}, 0, 0});
  ExpectOldRoundTrip(OldShapeFixture(okRoundRect), okRoundRect, TOldShapeRecord{Pen, {0x00FF00, 0, 1}, 40, 20});
  ExpectOldRoundTrip(OldShapeFixture(okEllipse), okEllipse, TOldShapeRecord{Pen, {0x00FF00, 0, 2}, 0, 0});

  ExpectOldRoundTrip(OldPictureFixture(), okPicture, TOldPictureRecord{102, 2, QByteArray::fromHex("280000000100")});
  ExpectOldRoundTrip(OldGroupStartFixture(), okGroup, TOldGroupStart{2});
}

// The unread bytes of a LOGFONT (width, escapement, character set …) and the
// bytes after a fixed text's zero are passed over whatever they hold.
TEST(KXDOldRecordsTest, UnreadBytesArePassedOver)
{
  QByteArray Bytes = OldFontFixture().Bytes();
  // Offsets follow LOGFONT: the height takes bytes 0 to 3, the skipped values 4 to 15 and 23 to
  // 27, and the face name starts at 28. "Arial" ends with its zero at 33, so the x at 35 lies
  // behind the text.
  Bytes.replace(4, 12, QByteArray(12, '\x11'));
  Bytes.replace(23, 5, QByteArray(5, '\x22'));
  Bytes[35] = 'x';
  TOldFont Read;
  EXPECT_EQ(ReadAll(Bytes, [&](TLittleEndianReader& Reader) { Read.Read(Reader); }), 0);
  EXPECT_EQ(Read, Font);
}

TEST(KXDOldRecordsTest, TextsTooLongForTheirFieldAreNotWritten)
{
  TOldFont Long = Font;
  // The face name field has 32 bytes including the closing zero, so 31 characters is the limit and
  // 32 must throw instead of being cut short.
  Long.FaceName = QString(32, 'A');
  EXPECT_THROW(WriteAll([&](TLittleEndianWriter& Writer) { Long.Write(Writer); }), EWriteError);
}
