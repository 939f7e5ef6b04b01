/*
 * Checks that stored linear, two-dimensional and postal barcodes become objects with the right
 * values, and that written objects keep them. Hex fixtures stand for the records, and the context
 * passed with them carries the version that decides which fields are expected. Current and
 * version-6 records go through Read, and Write turns objects back into bytes to compare; version-5
 * records go through MakeOld5, which returns a list of objects. Casting to a reference is itself a
 * check, since it throws when a record made another class.
 */
#include "RecordBindingFixture.h"

#include "document/KXD2DBarcode.h"
#include "document/KXDBarcode.h"
#include "document/KXDZipBarcode.h"
#include "platform/Exceptions.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using KXDBarcodeBindingTest = KXDRecordBindingTest;

// A rendered barcode holds a symbol or the reason it has none.
bool WasRendered(const TKXSymbolGraphic& Barcode)
{
  // Either outcome counts, so this shows that encoding was tried, not that it succeeded. With
  // neither a symbol nor a reason, the object was read but never rendered.
  return Barcode.Symbol() != nullptr || !Barcode.RefusalReason().isEmpty();
}

// A postal barcode with its stored bars: 123456 reversed and the check digit.
THexFixture SevenBarZipFixture()
{
  // The leading 08 is the number of the postal kind; a linear barcode record starts with 07
  // instead. The part common to all objects follows it, before the barcode's own fields.
  THexFixture Fixture;
  Fixture.Field("08").Append(CommonPartFixture());
  // The order is the data source (01, a field), its name, the digits, the transparent flag and the
  // two colours. Colours are stored low byte first, so 00 00 FF 00 is read as 0xFF0000.
  return Fixture.Field("01")
      .AnsiText("5A 69 70")             // DataField "Zip"
      .AnsiText("36 35 34 33 32 31 39") // ZipCode "6543219"
      .Field("00")
      .Field("FF FF FF 00")
      .Field("00 00 FF 00");
}

} // namespace

// Each stored barcode becomes its kind's object with the stored values,
// rendered once read, and the object writes the same bytes back.
TEST_F(KXDBarcodeBindingTest, FixturesReadIntoObjectsAndWriteBackIdentically)
{
  // Each row holds a name, the bytes of a record and the checks for the object read from them. The
  // checks cover the reading, and the comparison of written bytes covers the way back.
  const std::vector<TFixtureRow> Rows = {
      {"barcode", BarcodeFixture(),
       [](const TKXGraphic& Object) {
         const auto& Barcode = dynamic_cast<const TKXBarcode&>(Object);
         EXPECT_EQ(Barcode.DataGubun(), TKXDataGubun::dgFixed);
         EXPECT_EQ(Barcode.DataField(), "");
         EXPECT_EQ(Barcode.bcType(), 5);
         EXPECT_EQ(Barcode.bcBarCode(), "12345");
         EXPECT_TRUE(Barcode.bcDispBarCode());
         EXPECT_FALSE(Barcode.bcTransparent());
         EXPECT_EQ(Barcode.bcBackgroundColor(), 0xFFFFFF);
         EXPECT_EQ(Barcode.bcLinesColor(), 0);
         EXPECT_EQ(Barcode.bcFont().family(), "Arial");
         EXPECT_EQ(Barcode.bcFont().pointSize(), 12);
         EXPECT_TRUE(Barcode.bcFont().bold());
         EXPECT_TRUE(Barcode.bcFont().italic());
         EXPECT_FALSE(Barcode.bcFont().underline());
         EXPECT_EQ(Barcode.bcFontColor(), 0x800000);
         EXPECT_EQ(Barcode.StartNo(), 1);
         EXPECT_EQ(Barcode.EndNo(), 10);
         EXPECT_EQ(Barcode.StepNo(), 1);
         EXPECT_EQ(Barcode.PrefixStr(), "A");
         EXPECT_EQ(Barcode.SuffixStr(), "");
         EXPECT_EQ(Barcode.NumberWidth(), 3);
         EXPECT_TRUE(Barcode.PaddingZero());
         // A linear barcode keeps its angle in degrees, while the two-dimensional one keeps an
         // index of quarter turns, where 3 means 270.
         EXPECT_EQ(Barcode.bcAngle(), 90);
         EXPECT_TRUE(Barcode.bcStartStopLines());
         EXPECT_TRUE(WasRendered(Barcode));
       }},
      {"2D barcode", Barcode2DFixture(false),
       [](const TKXGraphic& Object) {
         const auto& Barcode = dynamic_cast<const TKX2DBarcode&>(Object);
         EXPECT_EQ(Barcode.DataGubun(), TKXDataGubun::dgField);
         EXPECT_EQ(Barcode.DataField(), "Code");
         // The type name stays as it was read. Changing it to a name such as bcQRCode would alter
         // the bytes written back.
         EXPECT_EQ(Barcode.bcType(), "QR");
         EXPECT_EQ(Barcode.bcBarCode(), "Hi");
         EXPECT_TRUE(Barcode.bcTransparent());
         EXPECT_EQ(Barcode.bcBackgroundColor(), 0xFFFFFF);
         EXPECT_EQ(Barcode.bcLinesColor(), 0);
         EXPECT_EQ(Barcode.bcAngle(), 0);
         EXPECT_EQ(Barcode.bcActivePage(), 1);
         EXPECT_EQ(Barcode.bcActiveKind(), 2);
         // Twelve different values make a swapped, shifted or dropped entry show up.
         EXPECT_EQ(Barcode.marrRecCbIndex(), (std::array<int, 12>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
         EXPECT_TRUE(Barcode.mbFieldChk());
         EXPECT_TRUE(WasRendered(Barcode));
       }},
      {"postal barcode", SevenBarZipFixture(),
       [](const TKXGraphic& Object) {
         const auto& Barcode = dynamic_cast<const TKXZipBarcode&>(Object);
         EXPECT_EQ(Barcode.DataGubun(), TKXDataGubun::dgField);
         EXPECT_EQ(Barcode.DataField(), "Zip");
         EXPECT_EQ(Barcode.StoredZipCode(), "6543219");
         // ZipCode undoes the stored form: it drops the last digit of 6543219, the check digit,
         // and reverses 654321 to 123456.
         EXPECT_EQ(Barcode.ZipCode(), "123456");
         EXPECT_FALSE(Barcode.Transparent());
         EXPECT_EQ(Barcode.BackColor(), 0xFFFFFF);
         EXPECT_EQ(Barcode.BarColor(), 0xFF0000);
       }},
  };
  ExpectFixturesReadAndWriteBack(Rows);
}

// A two-dimensional barcode of version 420 holds its content as ANSI text;
// it is written back in the current layout, and version-6 streams hold the
// current record.
TEST_F(KXDBarcodeBindingTest, TwoDimensionalBarcodeOf420IsWrittenInTheCurrentLayout)
{
  const auto Object = Read(Barcode2DFixture(true).Bytes(), Context(ContextAt(420)));
  EXPECT_EQ(dynamic_cast<const TKX2DBarcode&>(*Object).bcBarCode(), "Hi");
  EXPECT_EQ(Write(*Object).toHex(' '), Barcode2DFixture(false).Bytes().toHex(' '));
  // No separate version-6 reader is bound here, which is how such streams come to be read as the
  // current record.
  EXPECT_EQ(RecordBindingOf(16)->ReadOld6, nullptr);
}

// Barcodes of every kind with settings apart from their defaults come back
// as they were written.
TEST_F(KXDBarcodeBindingTest, BarcodesPassReadWriteReadUnchanged)
{
  TKXBarcode Linear(Surface);
  Linear.SetDataGubun(TKXDataGubun::dgSerial);
  Linear.SetbcType(3);
  Linear.SetbcBarCode(QStringLiteral("ABC-123"));
  QFont Font(QStringLiteral("Courier"), 9);
  Font.setUnderline(true);
  Font.setStrikeOut(true);
  Linear.SetbcFont(Font);
  Linear.SetbcFontColor(0x00FF00);
  Linear.SetStartNo(100);
  // The fraction shows that serial numbers are not cut to whole numbers on their way through the
  // record.
  Linear.SetEndNo(200.5L);
  Linear.SetStepNo(-2);
  Linear.SetSuffixStr(QStringLiteral("-Z"));
  Linear.SetbcAngle(270);
  Linear.SetbcStartStopLines(false);

  TKX2DBarcode Square(Surface);
  Square.SetbcType(QStringLiteral("bcPDF417"));
  // The emoji takes two UTF-16 units in a QString and would be lost in a single-byte ANSI text, so
  // this content needs the current layout.
  Square.SetbcBarCode(QStringLiteral("Grüße 😀"));
  Square.SetbcAngle(3);
  // The nine entries not given become 0, which is the first field and not "unchosen"; only -1
  // means that.
  Square.SetmarrRecCbIndex({-1, 0, 7});

  TKXZipBarcode Zip(Surface);
  Zip.SetZipCode(QStringLiteral("987654"));
  Zip.SetTransparent(true);

  // The list type is spelled out because the three pointers have different types, from which a
  // plain braced list could not deduce a common one.
  for (TKXGraphic* Object : std::initializer_list<TKXGraphic*>{&Linear, &Square, &Zip}) {
    SCOPED_TRACE(static_cast<int>(Object->ObjectType()));
    // 33.1 has no exact binary form, so the exact comparison of the width below fails if the value
    // passes through a float on the way.
    Object->SetObjectBounds(41.375L, 52.625L, 33.1L, 17.9L);
    Object->SetObjectID(9);
    const QByteArray Written = Write(*Object);
    const auto Again = Read(Written, Context(ContextAt(430)));
    EXPECT_EQ(Again->ObjectType(), Object->ObjectType());
    EXPECT_EQ(Again->ObjectLeftMM(), Object->ObjectLeftMM());
    EXPECT_EQ(Again->ObjectWidthMM(), 33.1L);
    // Equal bytes cover the written fields that have no check of their own here.
    EXPECT_EQ(Write(*Again).toHex(' '), Written.toHex(' '));
  }
  // A setting that both Write and Read left out would still give equal bytes in the loop above, so
  // some values are also compared by name.
  const auto Again = Read(Write(Linear), Context(ContextAt(430)));
  const auto& Barcode = dynamic_cast<const TKXBarcode&>(*Again);
  EXPECT_EQ(Barcode.bcFont().family(), "Courier");
  EXPECT_TRUE(Barcode.bcFont().strikeOut());
  EXPECT_EQ(Barcode.EndNo(), 200.5L);
  EXPECT_FALSE(Barcode.bcStartStopLines());
  EXPECT_EQ(dynamic_cast<const TKX2DBarcode&>(*Read(Write(Square), Context(ContextAt(430)))).bcBarCode(), "Grüße 😀");
  EXPECT_EQ(dynamic_cast<const TKXZipBarcode&>(*Read(Write(Zip), Context(ContextAt(430)))).ZipCode(), "987654");
}

// A version-6 barcode has no angle and no start and stop lines, and below
// version 110 no serial numbering: those keep a new barcode's settings.
TEST_F(KXDBarcodeBindingTest, Old6BarcodesKeepNewSettingsForFieldsTheyLack)
{
  // An untouched barcode supplies the expected defaults, so the test need not repeat their values.
  const TKXBarcode New(Surface);
  // The two versions lie on either side of both limits used below, 110 and 143: 222 has the serial
  // numbering, with EndNo 10 and NumberWidth 3, while 100 keeps the values of New.
  for (uint16_t Version : {222, 100}) {
    SCOPED_TRACE(Version);
    THexFixture Fixture;
    Fixture.Field("07").Append(Old6BarcodeFixture(Version));
    const auto Object = Read(Fixture.Bytes(), Context(Old6ContextAt(Version)), true);
    const auto& Barcode = dynamic_cast<const TKXBarcode&>(*Object);
    ExpectCommonPart(Barcode, Version >= 143);
    EXPECT_EQ(Barcode.bcBarCode(), "12345");
    EXPECT_EQ(Barcode.bcFont().family(), "Arial");
    EXPECT_EQ(Barcode.bcAngle(), New.bcAngle());
    EXPECT_EQ(Barcode.bcStartStopLines(), New.bcStartStopLines());
    EXPECT_EQ(Barcode.EndNo(), Version >= 110 ? 10 : New.EndNo());
    EXPECT_EQ(Barcode.NumberWidth(), Version >= 110 ? 3 : New.NumberWidth());
    EXPECT_TRUE(WasRendered(Barcode));
  }
  THexFixture Zip;
  // The fields come in the same order as in SevenBarZipFixture, here with fixed data, an empty
  // field name and the digits 123.
  Zip.Field("08").Append(Old6CommonPartFixture(222)).Field("00").AnsiText("").AnsiText("31 32 33");
  Zip.Field("01").Field("FF FF FF 00").Field("00 00 00 00");
  const auto Object = Read(Zip.Bytes(), Context(Old6ContextAt(222)), true);
  // Three digits come back just as stored, neither padded nor reversed.
  EXPECT_EQ(dynamic_cast<const TKXZipBarcode&>(*Object).StoredZipCode(), "123");
  EXPECT_TRUE(dynamic_cast<const TKXZipBarcode&>(*Object).Transparent());
}

namespace {

// A version-5 fixed barcode at the box (10, 20, 110, 120) tenths of a
// millimetre: Arial of height -16, underlined and of weight 400, a grey
// brush, the symbology number Symbology, shown text, red lines on yellow.
THexFixture Old5BarcodeFixture(const char* Symbology)
{
  THexFixture Fixture;
  // The edges are left, top, right and bottom, low byte first: 0A is 10 and 6E is 110, so the
  // width is 100 tenths, or 10 mm.
  Fixture.Field("0A 00 00 00").Field("14 00 00 00").Field("6E 00 00 00").Field("78 00 00 00"); // box
  // The count of 1 belongs to the 1 + 1 bytes that end the record; change both together, or the
  // reader expects a different length.
  Fixture.Field("03 00 00 00").Zeros(8).Count("01 00 00 00");                                  // kind 3, TailLen 1
  // The font follows the Windows LOGFONT layout with single-byte text. F0 FF FF FF is -16 and 90
  // 01 is 400; the next three bytes are italic, underline and strikeout, so only underline is set.
  Fixture.Field("F0 FF FF FF").Zeros(12).Field("90 01 00 00").Field("00").Field("01").Field("00").Zeros(5);
  Fixture.Field("41 72 69 61 6C").Zeros(32 - 5);                     // FaceName "Arial"
  Fixture.Field("80 80 80").Zeros(1);                                // BrushColor
  Fixture.Field(Symbology).Zeros(12).Field("00 00 00 00").Zeros(24); // Symbology, HideText 0
  Fixture.Field("FF 00 00").Zeros(1).Field("FF FF 00").Zeros(1 + 4); // LinesColor, BackgroundColor
  // Text slots have a fixed size, so the zeros must fill up what the text leaves: 7 characters and
  // 41 zeros make 48.
  Fixture.Field("31 32 33 34 35 36 37").Zeros(48 - 7);               // BarcodeText "1234567"
  return Fixture.Zeros(32 + 48 + 16).Zeros(1 + 1);                   // TailLen + 1 bytes
}

} // namespace

// Version-5 barcodes become barcodes: a fixed one is rendered at once, a
// field barcode of a data-bound record follows its field.
TEST_F(KXDBarcodeBindingTest, Old5RecordsMakeBarcodes)
{
  const auto Fixed = MakeOld5(Old5BarcodeFixture("09 00 00 00"));
  ASSERT_EQ(Fixed.size(), 1u);
  const auto& Barcode = dynamic_cast<const TKXBarcode&>(*Fixed[0]);
  EXPECT_EQ(Barcode.ObjectLeftMM(), 1);
  EXPECT_EQ(Barcode.ObjectTopMM(), 2);
  EXPECT_EQ(Barcode.ObjectWidthMM(), 10);
  EXPECT_EQ(Barcode.ObjectHeightMM(), 10);
  EXPECT_EQ(Barcode.DataGubun(), TKXDataGubun::dgFixed);
  EXPECT_EQ(Barcode.DataField(), "");
  EXPECT_EQ(Barcode.bcType(), 7); // Code 128
  EXPECT_EQ(Barcode.bcBarCode(), "1234567");
  EXPECT_TRUE(Barcode.bcDispBarCode());
  // Red is stored first and ends up in the low byte: FF 00 00 becomes 0x0000FF, and the yellow FF
  // FF 00 becomes 0x00FFFF.
  EXPECT_EQ(Barcode.bcLinesColor(), 0x0000FF);
  EXPECT_EQ(Barcode.bcBackgroundColor(), 0x00FFFF);
  EXPECT_EQ(Barcode.Brush().Color, 0x808080);
  EXPECT_EQ(Barcode.bcFont().family(), "Arial");
  // A height of 16 pixels at 96 pixels per inch is 16 * 72 / 96 = 12 points.
  EXPECT_EQ(Barcode.bcFont().pointSize(), 12);
  EXPECT_FALSE(Barcode.bcFont().bold());
  EXPECT_TRUE(Barcode.bcFont().underline());
  EXPECT_FALSE(Barcode.bcFont().italic());
  // Code 128 can encode these digits, so a real symbol is required here, not just a reason for
  // refusal.
  EXPECT_NE(Barcode.Symbol(), nullptr);

  // The shared fixture: symbology 9 with shown text "123" bound to "Code",
  // Arial of height -16, weight 700 and italic.
  const auto Field = MakeOld5(OldFieldFixture(true));
  ASSERT_EQ(Field.size(), 1u);
  const auto& FieldBarcode = dynamic_cast<const TKXBarcode&>(*Field[0]);
  EXPECT_EQ(FieldBarcode.DataGubun(), TKXDataGubun::dgField);
  EXPECT_EQ(FieldBarcode.DataField(), "Code");
  EXPECT_EQ(FieldBarcode.bcType(), 7);
  EXPECT_EQ(FieldBarcode.bcBarCode(), "123");
  EXPECT_TRUE(FieldBarcode.bcDispBarCode());
  EXPECT_EQ(FieldBarcode.bcBackgroundColor(), 0xFFFFFF);
  EXPECT_TRUE(FieldBarcode.bcFont().bold());
  EXPECT_TRUE(FieldBarcode.bcFont().italic());
  EXPECT_EQ(FieldBarcode.ObjectWidthMM(), 10);

  // The shared fixed fixture hides its text.
  EXPECT_FALSE(dynamic_cast<const TKXBarcode&>(*MakeOld5(OldBarcodeFixture()).at(0)).bcDispBarCode());
}

// Each row of the old symbology table; a number beyond it keeps a new
// barcode's symbology.
TEST_F(KXDBarcodeBindingTest, Old5SymbologyNumbersGiveTheirTypes)
{
  struct TRow {
    const char* Stored;
    int Type;
  };
  // Taken from a new barcode, so the fallback rows hold whatever the default symbology is.
  const int NewType = TKXBarcode(Surface).bcType();
  // Stored numbers are hexadecimal with the low byte first, types are decimal: 0A is 10 and gives
  // type 28. Several numbers may share a type, as 06 and 07 do. 27 lies just past the last known
  // number, 26, and FF FF FF FF is -1 when taken as signed, so the lookup has to hold at both
  // ends.
  const std::vector<TRow> Rows = {
      {"00 00 00 00", 1},      {"01 00 00 00", 0},  {"02 00 00 00", 1},  {"03 00 00 00", 1},  {"04 00 00 00", 19},
      {"05 00 00 00", 20},     {"06 00 00 00", 15}, {"07 00 00 00", 15}, {"08 00 00 00", 3},  {"09 00 00 00", 7},
      {"0A 00 00 00", 28},     {"0B 00 00 00", 10}, {"0C 00 00 00", 29}, {"0D 00 00 00", 4},  {"0E 00 00 00", 4},
      {"0F 00 00 00", 30},     {"10 00 00 00", 2},  {"11 00 00 00", 25}, {"12 00 00 00", 3},  {"13 00 00 00", 19},
      {"14 00 00 00", 19},     {"15 00 00 00", 0},  {"16 00 00 00", 0},  {"17 00 00 00", 20}, {"18 00 00 00", 20},
      {"19 00 00 00", 1},      {"1B 00 00 00", 1},  {"1C 00 00 00", 26}, {"1E 00 00 00", 26}, {"1F 00 00 00", 1},
      {"23 00 00 00", 1},      {"24 00 00 00", 5},  {"25 00 00 00", 6},  {"26 00 00 00", 16}, {"27 00 00 00", NewType},
      {"FF FF FF FF", NewType}};
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Stored);
    EXPECT_EQ(dynamic_cast<const TKXBarcode&>(*MakeOld5(Old5BarcodeFixture(Row.Stored)).at(0)).bcType(), Row.Type);
  }
}

// A version-5 barcode record cut anywhere is a read error and makes nothing.
TEST_F(KXDBarcodeBindingTest, CutOld5BarcodeRecordsAreReadErrors)
{
  // One fixed and one field barcode, so that both forms of the record are cut.
  for (const THexFixture& Fixture : {Old5BarcodeFixture("09 00 00 00"), OldFieldFixture(true)}) {
    const QByteArray Bytes = Fixture.Bytes();
    // The cut stops one byte short of the full record, so even a missing last byte of the tail
    // must raise the error.
    for (qsizetype Cut = 0; Cut < Bytes.size(); ++Cut) {
      std::vector<std::unique_ptr<TKXGraphic>> Made;
      EXPECT_THROW(ReadAll(Bytes.left(Cut),
                           [&](TLittleEndianReader& Reader) {
                             // The box and the kind are read before a binding can be chosen,
                             // because the kind selects it. They take 16 and 4 bytes, so cuts
                             // below 20 fail here and longer ones inside MakeOld5.
                             TOldBox Box;
                             Box.Read(Reader);
                             const auto Kind = static_cast<TOldRecordKind>(Reader.ReadUInt32());
                             Made = Old5BindingOf(Kind)->MakeOld5(Reader, Kind, Box, Surface);
                           }),
                   EReadError)
          << "cut at " << Cut;
      // Made is assigned only when MakeOld5 returns, so an error at any point of the read leaves
      // it empty.
      EXPECT_TRUE(Made.empty());
    }
  }
}
