/*
 * Checks the stored form of the three barcode records against filled-in expected values. Each
 * record is round-tripped at version 430 through a shared helper, and the two-dimensional one is
 * read once more from its version 420 layout. Both tests compare it with the same Expected2D
 * value, so a field changed there must change in both fixture layouts.
 */
#include "RecordRoundTrip.h"

#include "document/KXDBarcodeRecords.h"

#include <gtest/gtest.h>

namespace {

T2DBarcodeRecord Expected2D()
{
  T2DBarcodeRecord Record;
  Record.Common = ExpectedCommonPart();
  Record.DataGubun = 1;
  Record.DataField = "Code";
  Record.bcType = "QR";
  Record.bcBarCode = "Hi";
  Record.bcTransparent = 1;
  Record.bcBackgroundColor = 0xFFFFFF;
  Record.bcActivePage = 1;
  Record.bcActiveKind = 2;
  Record.marrRecCbIndex = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Record.mbFieldChk = 1;
  return Record;
}

} // namespace

TEST(KXDBarcodeRecordsTest, BarcodeRecordsReadTheirFieldsAndWriteBackIdentically)
{
  TBarcodeRecord Barcode;
  Barcode.Common = ExpectedCommonPart();
  Barcode.bcType = 5;
  Barcode.bcBarCode = "12345";
  Barcode.bcDispBarCode = 1;
  Barcode.bcBackgroundColor = 0xFFFFFF;
  Barcode.bcFont = ExpectedFont();
  Barcode.StartNo = 1;
  Barcode.EndNo = 10;
  Barcode.StepNo = 1;
  Barcode.PrefixStr = "A";
  Barcode.NumberWidth = 3;
  Barcode.PaddingZero = 1;
  Barcode.bcAngle = 90;
  Barcode.bcStartStopLines = 1;
  ExpectRecordRoundTrip(BarcodeFixture(), 7, Barcode, ContextAt(430));

  ExpectRecordRoundTrip(Barcode2DFixture(false), 16, Expected2D(), ContextAt(430));

  TZipBarcodeRecord Zip;
  Zip.Common = ExpectedCommonPart();
  Zip.ZipCode = "12345";
  Zip.Transparent = 1;
  Zip.BackColor = 0xFFFFFF;
  ExpectRecordRoundTrip(ZipBarcodeFixture(), 8, Zip, ContextAt(430));
}

// Up to 420 the two-dimensional barcode's text was stored as ANSI text.
TEST(KXDBarcodeRecordsTest, TwoDimensionalTextIsAnsiUpTo420)
{
  T2DBarcodeRecord Record;
  // The fixture starts with the record's type byte, which Record.Read does not consume, so mid(1)
  // drops it; left in, it would shift the fields by one byte.
  const qint64 Left = ReadAll(Barcode2DFixture(true).Bytes().mid(1),
                              [&](TLittleEndianReader& Reader) { Record.Read(Reader, ContextAt(420)); });
  EXPECT_EQ(Left, 0);
  EXPECT_TRUE(Record == Expected2D());
}
