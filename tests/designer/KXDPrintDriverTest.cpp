#include "PageSupport.h"

#include "designer/page/KXDesignContainer.h"
#include "designer/print/KXDPrintDriver.h"
#include "document/KXDData.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// More than two pages of records are read at a time: a print crosses their borders.
constexpr int GuestCount = 250;
constexpr int GuestsPerSheet = 16;
constexpr int SheetsPerPage = (GuestCount + GuestsPerSheet - 1) / GuestsPerSheet;
constexpr double PointsPerMM = 72 / 25.4;

QString GuestName(int Record)
{
  return QStringLiteral("Guest%1").arg(Record, 3, 10, QLatin1Char('0'));
}

// A data file of Names in a table Guests.
QString WriteNames(const QString& Folder, const QStringList& Names)
{
  const QString File = Folder + QStringLiteral("/Guests.sqlite");
  {
    QSqlDatabase Fill = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("guests"));
    Fill.setDatabaseName(File);
    EXPECT_TRUE(Fill.open());
    QSqlQuery Query(Fill);
    Query.exec(QStringLiteral("CREATE TABLE Guests (Name VARCHAR(20))"));
    Fill.transaction();
    for (const QString& Name : Names) {
      Query.prepare(QStringLiteral("INSERT INTO Guests VALUES (?)"));
      Query.addBindValue(Name);
      Query.exec();
    }
    Fill.commit();
    Fill.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("guests"));
  return File;
}

// A data file of the guests' names.
QString WriteGuests(const QString& Folder)
{
  QStringList Names;
  for (int Record = 1; Record <= GuestCount; ++Record)
    Names << GuestName(Record);
  return WriteNames(Folder, Names);
}

// A design of PageCount pages on the 2 x 8 stock, each linked to the guests
// and showing the name 25 mm further right than the page before.
QString WriteDesign(const QString& Folder, const QString& Guests, int PageCount = 3)
{
  std::vector<std::unique_ptr<TKXDesigner>> Pages;
  for (int n = 0; n < PageCount; ++n) {
    auto Page = std::make_unique<TKXDesigner>();
    Page->Page().FollowStoredOrientation();
    Page->Page().LabelFiles().StoreIn(Folder + QLatin1Char('/'));
    Page->Page().LabelFiles().NumberPage(n + 1);
    EXPECT_EQ(TakeSheet(Page->Page(), TwoByEightStock()), QString());
    Page->Page().NameLinkedData(Guests, QStringLiteral("Guests"));
    auto* Name = static_cast<TKXData*>(Page->AdoptObject(std::make_unique<TKXData>(Page->Page())));
    Name->SetObjectBounds(2 + 25 * n, 5, 40, 8);
    Name->SetDataField(QStringLiteral("Name"));
    Pages.push_back(std::move(Page));
  }
  const QString File = Folder + QStringLiteral("/Guests.vt9");
  QFile Out(File);
  EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
  EXPECT_TRUE(
      DesignContainer::Write(Out, PageCount, false, QByteArrayLiteral("9.0.0"), [&](int PageNo, QIODevice& Device) {
        return Pages.at(PageNo)->Page().Files().WriteContainerRecord(Device);
      }));
  return File;
}

} // namespace

// A saved three-page design merges its records to a PDF without any
// widget: each page prints every guest once, sixteen to a sheet, each
// name on its own label where its page put it, on the last sheets as on
// the first.
TEST(KXDPrintDriver, ASavedDesignMergesItsRecordsIntoAPdfWithoutAWidget)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  QTemporaryDir Temp;
  const QString Design = WriteDesign(Temp.path(), WriteGuests(Temp.path()));
  QDir().mkpath(Temp.path() + QStringLiteral("/driver"));

  TKXPrintDriver Driver(Temp.path() + QStringLiteral("/driver/"));
  ASSERT_EQ(Driver.Open(Design), QString());
  ASSERT_EQ(Driver.PageCount(), 3);
  TKXPrintOptions Options;
  Options.Mode = TKXPrintMode::Data;
  const QString Pdf = Temp.path() + QStringLiteral("/Guests.pdf");
  EXPECT_EQ(Driver.PrintToPdf(Pdf, Options), 3 * SheetsPerPage);

  const auto Words = PdfWords(Pdf);
  ASSERT_EQ(Words.size(), 3U * SheetsPerPage);
  ASSERT_EQ(Words[0].size(), static_cast<size_t>(GuestsPerSheet));
  // The first label's name starts 2 mm into the label at 5 mm from the sheet's edge.
  EXPECT_NEAR(Words[0][0].XMin, 7 * PointsPerMM, 3 * PointsPerMM);
  // Labels 100 mm wide, two across.
  for (int k = 0; k < GuestsPerSheet; ++k)
    EXPECT_NEAR(Words[0][k].XMin, Words[0][0].XMin + (k % 2) * 100 * PointsPerMM, 1.0) << k;
  for (int Sheet = 0; Sheet < 3 * SheetsPerPage; ++Sheet) {
    const int PageNo = Sheet / SheetsPerPage;
    const int First = Sheet % SheetsPerPage * GuestsPerSheet + 1;
    const int Last = std::min(GuestCount, First + GuestsPerSheet - 1);
    ASSERT_EQ(Words[Sheet].size(), static_cast<size_t>(Last - First + 1)) << Sheet;
    for (int k = 0; k < Last - First + 1; ++k) {
      const TPdfWord& Word = Words[Sheet][k];
      EXPECT_EQ(Word.Text, GuestName(First + k)) << Sheet;
      // Each label as on the first sheet; each page puts its name 25 mm
      // further right than the page before.
      EXPECT_NEAR(Word.XMin, Words[0][k].XMin + 25 * PageNo * PointsPerMM, 1.0) << Word.Text.toStdString();
      EXPECT_NEAR(Word.YMin, Words[0][k].YMin, 1.0) << Word.Text.toStdString();
    }
  }
}

// A design file cut short or a data file gone gives a reason, never a print.
TEST(KXDPrintDriver, ADamagedDesignOrAMissingDataFileIsRefusedWithAReason)
{
  QTemporaryDir Temp;
  const QString Guests = WriteGuests(Temp.path());
  const QString Design = WriteDesign(Temp.path(), Guests);
  QDir().mkpath(Temp.path() + QStringLiteral("/driver"));
  TKXPrintDriver Driver(Temp.path() + QStringLiteral("/driver/"));

  QFile Whole(Design);
  ASSERT_TRUE(Whole.open(QIODevice::ReadOnly));
  const QByteArray Bytes = Whole.readAll();
  const QString Cut = Temp.path() + QStringLiteral("/Cut.vt9");
  QFile Short(Cut);
  ASSERT_TRUE(Short.open(QIODevice::WriteOnly));
  Short.write(Bytes.left(Bytes.size() / 2));
  Short.close();
  EXPECT_FALSE(Driver.Open(Cut).isEmpty());

  ASSERT_TRUE(QFile::remove(Guests));
  EXPECT_FALSE(Driver.Open(Design).isEmpty());
}

// Names in scripts no installed font has letters for, alone and among Latin
// words, a lone mark, code points of no letter and names of a megabyte
// merge into a PDF: the Latin words print, and a long name prints only the
// lines its box shows.
TEST(KXDPrintDriver, NamesOfAnyScriptAndLengthMerge)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  QString Words;
  while (Words.size() < (1 << 20))
    Words += QStringLiteral("harbour road ");
  const QStringList Names{QStringLiteral("\u0915\u0916"),
                          QStringLiteral("\u0995\u0996"),
                          QStringLiteral("\u1780\u1781 \u1782"),
                          QStringLiteral("\u0780\u0781\u0782"),
                          QStringLiteral("\u0710\u0712\u0713\u0715"),
                          QStringLiteral("Order \u0915\u0916 42"),
                          QStringLiteral("\u0710\u0712 Harbour"),
                          QStringLiteral("\u0301"),
                          QStringLiteral("\uE000 Private"),
                          QStringLiteral("\u0378 Unassigned"),
                          QString(1 << 20, QLatin1Char('x')),
                          Words};
  QTemporaryDir Temp;
  const QString Design = WriteDesign(Temp.path(), WriteNames(Temp.path(), Names), 1);
  QDir().mkpath(Temp.path() + QStringLiteral("/driver"));
  TKXPrintDriver Driver(Temp.path() + QStringLiteral("/driver/"));
  ASSERT_EQ(Driver.Open(Design), QString());
  TKXPrintOptions Options;
  Options.Mode = TKXPrintMode::Data;
  const QString Pdf = Temp.path() + QStringLiteral("/Guests.pdf");
  ASSERT_EQ(Driver.PrintToPdf(Pdf, Options), 1);

  const auto Sheets = PdfWords(Pdf);
  ASSERT_EQ(Sheets.size(), 1U);
  QStringList Printed;
  for (const TPdfWord& Word : Sheets.front())
    Printed << Word.Text;
  for (const char* Latin : {"Order", "Harbour", "Private", "Unassigned"})
    EXPECT_TRUE(Printed.contains(QLatin1String(Latin))) << Latin << " in " << Printed.join(' ').toStdString();
  // The name's box is 8 mm high: two lines of ten points at most.
  EXPECT_LE(Printed.filter(QRegularExpression(QStringLiteral("^x+$"))).size(), 2);
  EXPECT_LE(Printed.count(QStringLiteral("harbour")), 2 * 3);
  EXPECT_GE(Printed.count(QStringLiteral("harbour")), 1);
}
