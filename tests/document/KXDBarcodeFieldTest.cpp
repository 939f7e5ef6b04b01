#include "FakeSurface.h"

#include "document/KXD2DBarcode.h"
#include "document/KXD2DContent.h"
#include "document/KXDBarcode.h"
#include "document/KXDZipBarcode.h"
#include "printengine/KXPPreview.h"
#include "support/LinkedRecords.h"

#include <gtest/gtest.h>

namespace {

class TRecordsSurface : public TFakeSurface {
public:
  TKXDataSource* DataSource() const override { return &Records; }
  mutable TLinkedRecords Records;
};

QString Person(int Index)
{
  return QString::fromUtf8(TLinkedRecords::Names[Index]);
}

// What a print run records for the object: 0 or 1 printables.
std::size_t PrintedObjects(TKXGraphic& Object)
{
  TKXPPreview Paper;
  Object.Print(Paper, 0, 0, 0, 0);
  return Paper.ActivePage().Objects().size();
}

constexpr int Code128 = 7;

} // namespace

// Field content shows "x" without records, the current record's value with
// them, and for a field the records lack says so and prints nothing.
TEST(BarcodeFieldContent, ALinearBarcodeFollowsTheRecordAndRefusesAMissingField)
{
  TRecordsSurface Surface;
  TKXBarcode Barcode(Surface);
  Barcode.SetObjectBounds(10, 10, 30, 20);
  Barcode.SetbcType(Code128);
  Barcode.SetDataGubun(TKXDataGubun::dgField);
  Barcode.SetDataField("City");
  EXPECT_EQ(Barcode.bcBarCode(), "x");
  EXPECT_NE(Barcode.Symbol(), nullptr);

  Surface.Records.Link();
  EXPECT_EQ(Barcode.bcBarCode(), "Seoul");
  const TBarcodeSymbolPtr Seoul = Barcode.Symbol();
  ASSERT_NE(Seoul, nullptr);
  Surface.Records.GoTo(3);
  EXPECT_EQ(Barcode.bcBarCode(), "") << "a null value";
  EXPECT_EQ(Barcode.Symbol(), nullptr);
  EXPECT_EQ(PrintedObjects(Barcode), 0U);

  Barcode.SetDataField("Phone");
  EXPECT_EQ(Barcode.bcBarCode(), "[Phone] ERROR !!");
  EXPECT_EQ(Barcode.Symbol(), nullptr);
  EXPECT_EQ(Barcode.RefusalReason(), "[Phone] ERROR !!");
  EXPECT_EQ(PrintedObjects(Barcode), 0U) << "paper never gets the previous record's code";

  Barcode.SetDataField("City");
  Surface.Records.GoTo(4);
  EXPECT_EQ(Barcode.bcBarCode(), "Seoul");
  EXPECT_EQ(PrintedObjects(Barcode), 1U);
  // A merge's walk asks again for the record the grid just moved to: the
  // symbol encoded for it stands.
  const TBarcodeSymbolPtr Encoded = Barcode.Symbol();
  Barcode.FollowRecord();
  EXPECT_EQ(Barcode.Symbol(), Encoded);
  Surface.Records.Unlink();
  EXPECT_EQ(Barcode.bcBarCode(), "x");

  // Fixed content never follows the records.
  TKXBarcode Fixed(Surface);
  Fixed.SetbcType(Code128);
  Fixed.SetbcBarCode("ABC");
  Fixed.SetDataField("City");
  Surface.Records.Link();
  Fixed.FollowRecord();
  EXPECT_EQ(Fixed.bcBarCode(), "ABC");
}

// A data-bound 2-D symbol builds its content from the fields chosen for its
// data page, label by label, and one blank once the records close.
TEST(BarcodeFieldContent, ATwoDimensionalSymbolBuildsItsPageFromTheRecord)
{
  TRecordsSurface Surface;
  Surface.Records.Link();
  struct TCase {
    int Page, Kind;
    std::array<int, 12> Lists;
    QString First, Third;
  };
  constexpr int Name = 0;
  constexpr int City = 1;
  constexpr int None = -1;
  const QString Kim = Person(0);
  const QString Park = Person(2);
  const TCase Cases[] = {
      {4, 0, {Name, None, None, None, None, None, None, None, None, None, None, None}, Kim, Park},
      {5, 1, {None, City, None, None, None, None, None, None, None, None, None, None}, "URL:Seoul", " "},
      {6,
       4,
       {None, None, City, Name, None, None, None, None, None, None, None, None},
       "SMSTO:Seoul:" + Kim,
       "SMSTO::" + Park},
      {7,
       5,
       {None, None, None, None, Name, City, City, None, None, None, None, 7},
       "MECARD:N:" + Kim + "(Seoul);ADR:Seoul;;",
       "MECARD:N:" + Park + ";;"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Page);
    TKX2DBarcode Symbol(Surface);
    Symbol.SetObjectBounds(10, 10, 20, 20);
    Symbol.SetbcType("bcQRCode");
    Symbol.SetbcActivePage(Case.Page);
    Symbol.SetbcActiveKind(Case.Kind);
    Symbol.SetmarrRecCbIndex(Case.Lists);
    Symbol.SetmbFieldChk(true);
    Symbol.SetDataGubun(TKXDataGubun::dgField);
    Surface.Records.GoTo(1);
    Symbol.SetDataField(Case.Page == 5 || Case.Page == 6 ? "City" : "Name");
    EXPECT_EQ(Symbol.bcBarCode(), Case.First);
    Surface.Records.GoTo(3);
    Symbol.FollowRecord();
    EXPECT_EQ(Symbol.bcBarCode(), Case.Third);
    EXPECT_EQ(PrintedObjects(Symbol), 1U);
  }
  TKX2DBarcode Symbol(Surface);
  Symbol.SetbcActivePage(4);
  Symbol.SetDataGubun(TKXDataGubun::dgField);
  Symbol.SetDataField("Phone");
  EXPECT_EQ(Symbol.Symbol(), nullptr);
  EXPECT_EQ(Symbol.RefusalReason(), "[Phone] ERROR !!");
  Surface.Records.Unlink();
  EXPECT_EQ(Symbol.bcBarCode(), " ");
  EXPECT_NE(Symbol.Symbol(), nullptr);
}

// The postal code takes its field's digits, 000000 without records and no
// bars for a field the records lack.
TEST(BarcodeFieldContent, APostalCodeFollowsItsField)
{
  TRecordsSurface Surface;
  TKXZipBarcode Postal(Surface);
  Postal.SetZipCode("123456");
  Postal.SetDataGubun(TKXDataGubun::dgField);
  Postal.SetDataField("City");
  EXPECT_EQ(Postal.ZipCode(), "000000");
  Surface.Records.Link();
  EXPECT_EQ(Postal.StoredZipCode(), "") << "Seoul holds no digits";
  Surface.Records.GoTo(3);
  EXPECT_EQ(Postal.ZipCode(), "900000") << "a null value counts as blank";
  Postal.SetDataField("Zip");
  EXPECT_EQ(Postal.StoredZipCode(), "");
  EXPECT_EQ(PrintedObjects(Postal), 0U);
}

TEST(KXD2DContent, DataPagesBuildTheirShapesFromFieldValues)
{
  T2DFieldChoice Fields;
  Fields.at(1) = "Mail";
  const auto Empty = [](const QString&) { return QString(); };
  EXPECT_EQ(RecordContent(5, 2, Fields, Empty), " ") << "an empty e-mail encodes one blank";
  EXPECT_EQ(RecordContent(5, 2, Fields, [](const QString&) { return QString("a@b.kr"); }), "MAILTO:a@b.kr");
  EXPECT_EQ(RecordContent(5, 3, Fields, [](const QString&) { return QString("010"); }), "TEL:010");
  T2DFieldChoice Card;
  Card.at(4) = "Name";
  Card.at(5) = "Company";
  Card.at(7) = "Tel";
  const auto Values = [](const QString& Field) {
    return Field == "Name" ? QString("Kim") : Field == "Company" ? QString("ACME") : QString("02");
  };
  EXPECT_EQ(RecordContent(7, 5, Card, Values), "MECARD:N:Kim(ACME);TEL:02;;");
  EXPECT_EQ(FieldTemplateContent(7, 5, Card), "MECARD:N:Name(Company);TEL:Tel;;");
  T2DFieldChoice Text;
  Text.at(0) = "Memo";
  EXPECT_EQ(FieldTemplateContent(4, 0, Text), "TEXT:Memo");
  EXPECT_EQ(FieldTemplateContent(4, 0, {}), "");
  EXPECT_EQ(LeadField(7, Card), "Name");
  EXPECT_EQ(LeadField(6, Card), "");
}
