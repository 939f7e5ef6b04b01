#include "FakeSurface.h"

#include "document/KXD2DBarcode.h"
#include "document/KXD2DBarcodeDialogs.h"
#include "document/KXD2DContent.h"
#include "document/KXDBarcode.h"
#include "document/KXDZipBarcode.h"
#include "printengine/KXPPreview.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LinkedRecords.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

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

// Two address lists of different shapes, either of which a design can link:
// the guests lack the city and hold a nickname where the people hold it.
class TTwoAddressLists : public TKXDataSource {
public:
  TTwoAddressLists()
  {
    const QString File = FFolder.filePath(QStringLiteral("Lists.sqlite"));
    QFile(File).open(QIODevice::WriteOnly);
    FConnection.Open(File);
    FConnection.Execute(QStringLiteral("CREATE TABLE People (Name VARCHAR(30), City VARCHAR(30))"));
    FConnection.Execute(QStringLiteral("CREATE TABLE Guests (Name VARCHAR(30), Nick VARCHAR(30))"));
    for (const char* Name : {"Kim", "Lee", "Park"}) {
      FConnection.Execute(QStringLiteral("INSERT INTO People VALUES (:n, 'Seoul')"), {{"n", QString(Name)}});
      FConnection.Execute(QStringLiteral("INSERT INTO Guests VALUES (:n, 'Buddy')"), {{"n", QString(Name)}});
    }
  }

  TDbDataset* DataSet() const override { return FList.get(); }

  void Link(const QString& Table)
  {
    FList = std::make_unique<TDbDataset>(&FConnection);
    FList->SetTableName(Table);
    FList->Open();
    NotifyActiveChange();
  }

private:
  QTemporaryDir FFolder;
  TDbConnection FConnection;
  std::unique_ptr<TDbDataset> FList;
};

// Keeps what the dialog was asked to show and cancels it.
class TRecordingBarcode2DDialogs : public TKX2DBarcodeDialogs {
public:
  explicit TRecordingBarcode2DDialogs(TKX2DBarcodeDialogFields& Shown) : FShown(Shown) {}
  bool Show2DBarcodeInfo(TKX2DBarcodeDialogFields& Fields) override
  {
    FShown = Fields;
    return false;
  }

private:
  TKX2DBarcodeDialogFields& FShown;
};

class TAddressListsSurface : public TFakeSurface {
public:
  TKXDataSource* DataSource() const override { return &Lists; }
  bool HoldsOwnRecords() const override { return OwnRecords; }
  QString DesignName() const override { return Name; }
  mutable TTwoAddressLists Lists;
  bool OwnRecords = true;
  QString Name;
};

// Gives the dialog's lists back with OK, as they were shown unless Answer
// chooses in them.
class TConfirmingBarcode2DDialogs : public TKX2DBarcodeDialogs {
public:
  bool Show2DBarcodeInfo(TKX2DBarcodeDialogFields& Fields) override
  {
    Shown = Fields;
    if (Answer)
      Answer(Fields);
    return true;
  }
  TKX2DBarcodeDialogFields Shown;
  std::function<void(TKX2DBarcodeDialogFields&)> Answer;
};

// A card of the guests read from its file: name and nickname chosen by
// position, the stored content that of the first guest.
std::unique_ptr<TKX2DBarcode> GuestCard(TAddressListsSurface& Surface, const std::array<int, 12>& Positions)
{
  auto Card = std::make_unique<TKX2DBarcode>(Surface);
  Card->SetObjectBounds(10, 10, 20, 20);
  Card->SetbcActivePage(7);
  Card->SetmbFieldChk(true);
  Card->SetmarrRecCbIndex(Positions);
  Card->SetbcBarCode("MECARD:N:Kim(Buddy);;");
  Card->SetDataGubun(TKXDataGubun::dgField);
  Card->SetDataField("Name");
  Card->AfterRead();
  return Card;
}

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
  // A merge's walk hands over the record the grid stands on: the symbol
  // encoded for it stands.
  const TBarcodeSymbolPtr Encoded = Barcode.Symbol();
  Barcode.FollowRecord(Surface.Records.DataSet()->RecordAt(4));
  EXPECT_EQ(Barcode.Symbol(), Encoded);
  Surface.Records.Unlink();
  EXPECT_EQ(Barcode.bcBarCode(), "x");

  // Fixed content never follows the records.
  TKXBarcode Fixed(Surface);
  Fixed.SetbcType(Code128);
  Fixed.SetbcBarCode("ABC");
  Fixed.SetDataField("City");
  Surface.Records.Link();
  Fixed.FollowRecord(Surface.Records.DataSet()->RecordAt(1));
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
    // The walk hands the third record's values over; the records stay on the first.
    Symbol.FollowRecord(Surface.Records.DataSet()->RecordAt(3));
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
  // The card's note, chosen beyond the records' fields, is named to the user.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith("Field 8 not found: the data list has 2 fields."));
}

// A chosen field stays the field of that name: records lacking it leave its
// part empty and say so once, never putting another field in its place.
TEST(BarcodeFieldContent, ATwoDimensionalSymbolReportsAChosenFieldTheRecordsLackOnce)
{
  TAddressListsSurface Surface;
  Surface.Lists.Link("People");
  TKX2DBarcode Card(Surface);
  Card.SetObjectBounds(10, 10, 20, 20);
  Card.SetbcActivePage(7);
  Card.SetmarrRecCbIndex({-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, -1, -1});
  Card.SetmbFieldChk(true);
  Card.SetDataGubun(TKXDataGubun::dgField);
  Card.SetDataField("Name");
  EXPECT_EQ(Card.bcBarCode(), "MECARD:N:Kim(Seoul);;");

  Surface.Lists.Link("Guests");
  EXPECT_EQ(Card.bcBarCode(), "MECARD:N:Kim;;") << "the nickname never stands in for the city";
  for (const int RecordNo : {2, 3})
    Card.FollowRecord(Surface.Lists.DataSet()->RecordAt(RecordNo));
  EXPECT_EQ(Card.bcBarCode(), "MECARD:N:Park;;");
  EXPECT_EQ(PrintedObjects(Card), 1U);
  EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << "never asked inside the record's move";
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(TestPresenter().Shown().size(), 1) << "once, not per label";
  EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith("Field 'City' not found in the data list."));

  Surface.Lists.Link("People");
  EXPECT_EQ(Card.bcBarCode(), "MECARD:N:Kim(Seoul);;");
  Surface.Lists.Link("Guests");
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(TestPresenter().Shown().size(), 2) << "told again after the field was back";

  // The dialog shows the chosen field where the open records have it.
  TKX2DBarcodeDialogFields Shown;
  TRecordingBarcode2DDialogs Dialogs(Shown);
  Surface.Barcode2DDialog = &Dialogs;
  Surface.Lists.Link("People");
  Card.ShowPropertyEditor(2);
  EXPECT_EQ(Shown.RecCbIndex.at(4), 0);
  EXPECT_EQ(Shown.RecCbIndex.at(5), 1);
  Surface.Lists.Link("Guests");
  Card.ShowPropertyEditor(2);
  EXPECT_EQ(Shown.RecCbIndex.at(5), -1) << "the guests' nickname is not the chosen city";
  // The box for the guests' list again is this test's, not a later one's.
  QCoreApplication::sendPostedEvents();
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

// A design read while the records of the design open before it are still
// open learns nothing from them: it keeps the content it read, and takes its
// parts from its own records at their stored positions once they are linked.
TEST(BarcodeFieldContent, ATwoDimensionalSymbolTakesItsPartsFromItsOwnRecordsOnly)
{
  TAddressListsSurface Surface;
  Surface.Lists.Link("People");
  Surface.OwnRecords = false;
  const auto Card = GuestCard(Surface, {-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, -1, -1});
  EXPECT_EQ(Card->bcBarCode(), "MECARD:N:Kim(Buddy);;") << "the people's city never stands in for the nickname";
  Surface.Lists.Link("People");
  EXPECT_EQ(Card->bcBarCode(), "MECARD:N:Kim(Buddy);;");

  Surface.OwnRecords = true;
  Surface.Lists.Link("Guests");
  EXPECT_EQ(Card->bcBarCode(), "MECARD:N:Kim(Buddy);;");
  Card->FollowRecord(Surface.Lists.DataSet()->RecordAt(3));
  EXPECT_EQ(Card->bcBarCode(), "MECARD:N:Park(Buddy);;");
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

// A part stored at a position its own list does not reach is kept: the user
// hears once which design and which field, the rest of the card prints, and
// Confirm in the dialog, which shows that list empty, keeps the part.
TEST(BarcodeFieldContent, AStoredPartBeyondItsListIsNamedOnceAndKeptByConfirm)
{
  TAddressListsSurface Surface;
  Surface.Name = "cards.kvf";
  Surface.Lists.Link("Guests");
  const auto Card = GuestCard(Surface, {-1, -1, -1, -1, 0, 1, -1, 5, -1, -1, -1, -1});
  for (const int RecordNo : {1, 2})
    Card->FollowRecord(Surface.Lists.DataSet()->RecordAt(RecordNo));
  EXPECT_EQ(Card->bcBarCode(), "MECARD:N:Lee(Buddy);;");
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(TestPresenter().Shown().size(), 1) << "once, not per label";
  EXPECT_EQ(TestPresenter().Shown().front().Text,
            "Field 6 not found: the data list of 'cards.kvf' has 2 fields.\n"
            "2D barcode leaves these parts empty and keeps them chosen for a list that has them.");

  TConfirmingBarcode2DDialogs Dialogs;
  Surface.Barcode2DDialog = &Dialogs;
  ASSERT_TRUE(Card->ShowPropertyEditor(2));
  EXPECT_EQ(Dialogs.Shown.RecCbIndex.at(7), -1) << "the list has no such field to show";
  EXPECT_EQ(Card->marrRecCbIndex(), (std::array<int, 12>{-1, -1, -1, -1, 0, 1, -1, 5, -1, -1, -1, -1}));
  EXPECT_EQ(Card->DataGubun(), TKXDataGubun::dgField);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(TestPresenter().Shown().size(), 1) << "the same part is not told again";
}

// A new card keeps the lists the user left unchosen as unchosen, so that its
// design, saved and opened again, never fills them with the first field.
TEST(BarcodeFieldContent, ANewCardStoresTheListsLeftUnchosenAsUnchosen)
{
  TAddressListsSurface Surface;
  Surface.Lists.Link("People");
  TConfirmingBarcode2DDialogs Dialogs;
  Dialogs.Answer = [](TKX2DBarcodeDialogFields& Fields) {
    Fields.FieldChk = true;
    Fields.ActivePage = 7;
    Fields.Kind = 5;
    Fields.RecCbIndex.at(4) = 0;
    Fields.RecCbIndex.at(6) = 1;
    Fields.Content = "MECARD:N:Name;ADR:City;;";
  };
  Surface.Barcode2DDialog = &Dialogs;
  TKX2DBarcode Card(Surface);
  ASSERT_TRUE(Card.ShowPropertyEditor(1));
  EXPECT_EQ(Card.marrRecCbIndex(), (std::array<int, 12>{-1, -1, -1, -1, 0, -1, 1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(Card.bcBarCode(), "MECARD:N:Kim;ADR:Seoul;;");
}
