#include "RecordBindingFixture.h"

#include "document/KXD2DBarcode.h"
#include "document/KXDBarcode.h"
#include "document/KXDZipBarcode.h"

#include <functional>

namespace {

using KXDBarcodeBindingTest = KXDRecordBindingTest;

// A rendered barcode holds a symbol or the reason it has none.
bool WasRendered(const TKXSymbolGraphic& Barcode)
{
  return Barcode.Symbol() != nullptr || !Barcode.RefusalReason().isEmpty();
}

// A postal barcode with its stored bars: 123456 reversed and the check digit.
THexFixture SevenBarZipFixture()
{
  THexFixture Fixture;
  Fixture.Field("08").Append(CommonPartFixture());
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
         EXPECT_EQ(Barcode.bcAngle(), 90);
         EXPECT_TRUE(Barcode.bcStartStopLines());
         EXPECT_TRUE(WasRendered(Barcode));
       }},
      {"2D barcode", Barcode2DFixture(false),
       [](const TKXGraphic& Object) {
         const auto& Barcode = dynamic_cast<const TKX2DBarcode&>(Object);
         EXPECT_EQ(Barcode.DataGubun(), TKXDataGubun::dgField);
         EXPECT_EQ(Barcode.DataField(), "Code");
         EXPECT_EQ(Barcode.bcType(), "QR");
         EXPECT_EQ(Barcode.bcBarCode(), "Hi");
         EXPECT_TRUE(Barcode.bcTransparent());
         EXPECT_EQ(Barcode.bcBackgroundColor(), 0xFFFFFF);
         EXPECT_EQ(Barcode.bcLinesColor(), 0);
         EXPECT_EQ(Barcode.bcAngle(), 0);
         EXPECT_EQ(Barcode.bcActivePage(), 1);
         EXPECT_EQ(Barcode.bcActiveKind(), 2);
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
  Linear.SetEndNo(200.5L);
  Linear.SetStepNo(-2);
  Linear.SetSuffixStr(QStringLiteral("-Z"));
  Linear.SetbcAngle(270);
  Linear.SetbcStartStopLines(false);

  TKX2DBarcode Square(Surface);
  Square.SetbcType(QStringLiteral("bcPDF417"));
  Square.SetbcBarCode(QStringLiteral("Grüße 😀"));
  Square.SetbcAngle(3);
  Square.SetmarrRecCbIndex({-1, 0, 7});

  TKXZipBarcode Zip(Surface);
  Zip.SetZipCode(QStringLiteral("987654"));
  Zip.SetTransparent(true);

  for (TKXGraphic* Object : std::initializer_list<TKXGraphic*>{&Linear, &Square, &Zip}) {
    SCOPED_TRACE(static_cast<int>(Object->ObjectType()));
    Object->SetObjectBounds(41.375L, 52.625L, 33.1L, 17.9L);
    Object->SetObjectID(9);
    const QByteArray Written = Write(*Object);
    const auto Again = Read(Written, Context(ContextAt(430)));
    EXPECT_EQ(Again->ObjectType(), Object->ObjectType());
    EXPECT_EQ(Again->ObjectLeftMM(), Object->ObjectLeftMM());
    EXPECT_EQ(Again->ObjectWidthMM(), 33.1L);
    EXPECT_EQ(Write(*Again).toHex(' '), Written.toHex(' '));
  }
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
  const TKXBarcode New(Surface);
  for (uint16_t Version : {222, 100}) {
    SCOPED_TRACE(Version);
    THexFixture Fixture;
    Fixture.Field("07").Append(Old6BarcodeFixture(Version));
    const auto Object = Read(Fixture.Bytes(), Context(Old6ContextAt(Version)), true);
    const auto& Barcode = dynamic_cast<const TKXBarcode&>(*Object);
    ExpectCommonPart(Barcode, 30.25L, 40.5L, Version >= 143);
    EXPECT_EQ(Barcode.bcBarCode(), "12345");
    EXPECT_EQ(Barcode.bcFont().family(), "Arial");
    EXPECT_EQ(Barcode.bcAngle(), New.bcAngle());
    EXPECT_EQ(Barcode.bcStartStopLines(), New.bcStartStopLines());
    EXPECT_EQ(Barcode.EndNo(), Version >= 110 ? 10 : New.EndNo());
    EXPECT_EQ(Barcode.NumberWidth(), Version >= 110 ? 3 : New.NumberWidth());
    EXPECT_TRUE(WasRendered(Barcode));
  }
  THexFixture Zip;
  Zip.Field("08").Append(Old6CommonPartFixture(222)).Field("00").AnsiText("").AnsiText("31 32 33");
  Zip.Field("01").Field("FF FF FF 00").Field("00 00 00 00");
  const auto Object = Read(Zip.Bytes(), Context(Old6ContextAt(222)), true);
  EXPECT_EQ(dynamic_cast<const TKXZipBarcode&>(*Object).StoredZipCode(), "123");
  EXPECT_TRUE(dynamic_cast<const TKXZipBarcode&>(*Object).Transparent());
}
