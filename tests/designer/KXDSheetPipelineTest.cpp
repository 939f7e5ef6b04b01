#include "PageSupport.h"

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDesignContainer.h"
#include "designer/print/KXDPagePrinting.h"
#include "designer/print/KXDPrintDriver.h"
#include "designer/print/KXDWindowedRecords.h"
#include "document/KXDBarcode.h"
#include "document/KXDData.h"
#include "document/KXDFieldDataLink.h"
#include "document/KXDImage.h"
#include "platform/PictureLoader.h"
#include "platform/db/DbDataset.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrinter.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"
#include "support/PeakMemory.h"
#include "support/PictureFiles.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QHashSeed>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int CustomerCount = 300;
constexpr int LabelsPerSheet = 16;

QString CustomerNumber(int Record)
{
  return QStringLiteral("C%1").arg(Record, 6, 10, QLatin1Char('0'));
}

// A data file of customers: a name, a city and a number for each.
QString WriteCustomers(const QString& Folder)
{
  const QString File = Folder + QStringLiteral("/Customers.sqlite");
  {
    QSqlDatabase Fill = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("customers"));
    Fill.setDatabaseName(File);
    EXPECT_TRUE(Fill.open());
    QSqlQuery Query(Fill);
    Query.exec(QStringLiteral("CREATE TABLE Customers (Name VARCHAR(30), City VARCHAR(30), Customer VARCHAR(10))"));
    Fill.transaction();
    Query.prepare(QStringLiteral("INSERT INTO Customers VALUES (?, ?, ?)"));
    for (int Record = 1; Record <= CustomerCount; ++Record) {
      Query.addBindValue(QStringLiteral("Customer%1").arg(Record));
      Query.addBindValue(QStringLiteral("Town%1").arg(Record % 37));
      Query.addBindValue(CustomerNumber(Record));
      Query.exec();
    }
    Fill.commit();
    Fill.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("customers"));
  return File;
}

// A one-page design on the 2 x 8 stock linked to the customers' table:
// the name and the city as field texts, the number as a Code 128 under them,
// and Logo's picture beside them when given; the name and the city in the
// font families Families names, where it names them.
QString WriteDesign(const QString& Folder, const QString& Customers, const QString& Table, const QByteArray& Logo = {},
                    const QStringList& Families = {})
{
  TKXDesigner Page;
  Page.Page().FollowStoredOrientation();
  Page.Page().LabelFiles().StoreIn(Folder + QLatin1Char('/'));
  Page.Page().LabelFiles().NumberPage(1);
  EXPECT_EQ(TakeSheet(Page.Page(), TwoByEightStock()), QString());
  Page.Page().NameLinkedData(Customers, Table);
  const long double Left = 3;
  const long double Top = 2;
  const char* Fields[] = {"Name", "City"};
  for (int Line = 0; Line < 2; ++Line) {
    auto* Text = static_cast<TKXData*>(Page.AdoptObject(std::make_unique<TKXData>(Page.Page())));
    Text->SetObjectBounds(Left, Top + Line * 6, 60, 5);
    Text->SetDataField(QString::fromLatin1(Fields[Line]));
    if (Line < Families.size()) {
      QFont Font = Text->Font();
      Font.setFamily(Families[Line]);
      Text->SetFont(Font);
    }
  }
  auto* Code = static_cast<TKXBarcode*>(Page.AdoptObject(std::make_unique<TKXBarcode>(Page.Page())));
  Code->SetObjectBounds(Left, Top + 13, 60, 12);
  Code->SetbcType(7); // Code 128
  Code->SetbcBackgroundColor(clWhite);
  Code->SetDataGubun(TKXDataGubun::dgField);
  Code->SetDataField(QStringLiteral("Customer"));
  if (!Logo.isEmpty()) {
    auto* Picture = static_cast<TKXImage*>(Page.AdoptObject(std::make_unique<TKXImage>(Page.Page())));
    Picture->SetPicture(DecodePicture(Logo));
    Picture->SetObjectBounds(Left + 65, Top, 20, 20);
  }
  const QString File = Folder + QStringLiteral("/%1.vt9").arg(QFileInfo(Customers).completeBaseName());
  QFile Out(File);
  EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
  EXPECT_TRUE(DesignContainer::Write(Out, 1, false, QByteArrayLiteral("9.0.0"), [&](int, QIODevice& Device) {
    return Page.Page().Files().WriteContainerRecord(Device);
  }));
  return File;
}

// The symbols zbarimg reads on the pages of a PDF rendered at 150 pixels per
// inch, one zbarimg for them all, sorted.
QStringList DecodedBarcodes(const QString& Pdf)
{
  const QString Prefix = Pdf + QStringLiteral("-page");
  RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                          QStringLiteral("-png"), Pdf, Prefix});
  const QDir Folder = QFileInfo(Pdf).dir();
  QStringList Arguments{QStringLiteral("-q")};
  for (const QString& Name : Folder.entryList({QFileInfo(Prefix).fileName() + QStringLiteral("-*.png")}, QDir::Files))
    Arguments << Folder.filePath(Name);
  QStringList Symbols = QString::fromUtf8(RunProgram(QStringLiteral("zbarimg"), Arguments).Output)
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  Symbols.sort();
  return Symbols;
}

// A comma-separated list of Count customers, as a spreadsheet exports one.
QString WriteCustomerList(const QString& Folder, int Count)
{
  const QString File = Folder + QStringLiteral("/List%1.csv").arg(Count);
  QFile Out(File);
  EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
  QByteArray Rows = "Name,City,Customer\r\n";
  for (int Record = 1; Record <= Count; ++Record) {
    Rows += QStringLiteral("Customer%1,\"Town, %2\",%3\r\n")
                .arg(Record)
                .arg(Record % 37)
                .arg(CustomerNumber(Record))
                .toUtf8();
    if (Rows.size() > (1 << 20)) {
      Out.write(Rows);
      Rows.clear();
    }
  }
  Out.write(Rows);
  return File;
}

long ResidentKB()
{
  QFile Status(QStringLiteral("/proc/self/status"));
  Status.open(QIODevice::ReadOnly);
  for (const QByteArray& Line : Status.readAll().split('\n'))
    if (Line.startsWith("VmRSS:"))
      return Line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// How far a child process doing Work grew past this one's resident memory, in MB.
double ChildGrowthMB(const std::function<void()>& Work)
{
  const long Before = ResidentKB();
  return static_cast<double>(ChildPeakMemoryKB(Work) - Before) / 1024.0;
}

// The fonts embedded in Pdf, one entry for each time a font is embedded.
QStringList EmbeddedFonts(const QString& Pdf)
{
  QStringList Names;
  for (const QString& Line : QString::fromUtf8(RunProgram(QStringLiteral("pdffonts"), {Pdf}).Output).split('\n').mid(2))
    if (!Line.trimmed().isEmpty())
      Names << Line.section(' ', 0, 0);
  return Names;
}

int PdfPageCount(const QString& Pdf)
{
  static const QRegularExpression Pages(QStringLiteral("Pages:\\s+(\\d+)"));
  return Pages.match(QString::fromUtf8(RunProgram(QStringLiteral("pdfinfo"), {Pdf}).Output)).captured(1).toInt();
}

// The bytes of a PDF file less its creation date and its document identity,
// which the writer draws at random: the only bytes in which two prints of
// the same sheets differ.
QByteArray WithoutDateAndIdentity(const QString& Pdf)
{
  QFile In(Pdf);
  EXPECT_TRUE(In.open(QIODevice::ReadOnly));
  QString Text = QString::fromLatin1(In.readAll());
  static const QRegularExpression Date(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
  static const QRegularExpression Identity(QStringLiteral("/ID \\[ <[0-9a-fA-F]*> <[0-9a-fA-F]*> \\]"));
  EXPECT_EQ(Text.count(Date), 1);
  EXPECT_LE(Text.count(Identity), 1);
  return Text.replace(Date, QString()).replace(Identity, QString()).toLatin1();
}

// While it lives, the page's records as a print reads them, telling whether
// any thread but the one that made it asked for them.
class TRecordsOfOneThread : public TKXDataSource {
public:
  explicit TRecordsOfOneThread(TKXPageModel& Page) : FPage(Page), FShown(Page.DataSource())
  {
    FPage.SetDataSource(this);
  }
  ~TRecordsOfOneThread() override { FPage.SetDataSource(FShown); }
  TRecordsOfOneThread(const TRecordsOfOneThread&) = delete;
  TRecordsOfOneThread& operator=(const TRecordsOfOneThread&) = delete;

  TDbDataset* DataSet() const override
  {
    if (std::this_thread::get_id() != FReader)
      FReadElsewhere = true;
    return FShown->DataSet();
  }
  bool ReadElsewhere() const { return FReadElsewhere; }

private:
  TKXPageModel& FPage;
  TKXDataSource* FShown;
  const std::thread::id FReader = std::this_thread::get_id();
  mutable std::atomic<bool> FReadElsewhere = false;
};

class KXDSheetPipeline : public ::testing::Test {
protected:
  void SetUp() override
  {
    Design = WriteDesign(Temp.path(), WriteCustomers(Temp.path()), QStringLiteral("Customers"));
    ASSERT_TRUE(QDir().mkpath(Temp.path() + QStringLiteral("/driver")));
  }

  QString PrintWithWorkers(int Workers, int Customers = CustomerCount)
  {
    TKXPrintDriver Driver(Temp.path() + QStringLiteral("/driver/"));
    EXPECT_EQ(Driver.Open(Design), QString());
    Driver.SetSheetWorkers(Workers);
    TKXPrintOptions Options;
    Options.Mode = TKXPrintMode::Data;
    const QString Pdf = Temp.path() + QStringLiteral("/Workers%1.pdf").arg(Workers);
    EXPECT_EQ(Driver.PrintToPdf(Pdf, Options), (Customers + LabelsPerSheet - 1) / LabelsPerSheet);
    return Pdf;
  }

  // Sends Page's sheets as Options plan them into a PDF job, Workers laying
  // them out; OnSheet as the print window's progress. Gives the sheets sent;
  // Stopped when OnSheet stopped.
  static int Send(TKXPageModel& Page, const TKXPrintOptions& Options, int Workers, const QString& Pdf,
                  const std::function<bool(int, int)>& OnSheet, bool& Stopped)
  {
    const TKXPrintPlanner Planner(Options);
    const std::unique_ptr<TKXLabelContentSource> Source = LabelSourceFor(Page, Planner);
    auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Device->setOutputFormat(QPrinter::PdfFormat);
    Device->setOutputFileName(Pdf);
    TKXPPrinter Printer(std::move(Device));
    TKXPPrintJob Job(Printer, QStringLiteral("Customers"));
    Stopped = !SendPageToJob(Page, *Source, Planner.PaperPlan(PlannedPage(Page), Planner.SheetsPerRun()), Job, {},
                             OnSheet, Workers);
    Job.Finish();
    return Job.SheetsSent();
  }

  // Sends the page's records with four workers into a PDF job.
  int SendWithFourWorkers(const QString& Pdf, const std::function<bool(int, int)>& OnSheet, bool& Stopped)
  {
    TKXPrintDriver Driver(Temp.path() + QStringLiteral("/driver/"));
    EXPECT_EQ(Driver.Open(Design), QString());
    TKXPrintOptions Options;
    Options.Mode = TKXPrintMode::Data;
    return Send(Driver.Page(0), Options, 4, Pdf, OnSheet, Stopped);
  }

  QTemporaryDir Temp;
  QString Design;
};

// However many threads lay the sheets out, the PDF holds the same words at
// the same places as the print on this thread alone, and the same barcodes,
// every customer once; it is one document that passes an independent check,
// each font embedded once.
TEST_F(KXDSheetPipeline, OneAndFourWorkersPrintTheSameSheets)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  REQUIRE_PROGRAM("pdffonts", "poppler-utils");
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  REQUIRE_PROGRAM("qpdf", "qpdf");
  const QString One = PrintWithWorkers(1);
  const QString Four = PrintWithWorkers(4);
  const QString OneWriter = Temp.path() + QStringLiteral("/OneWriter.pdf");
  bool Stopped = false;
  EXPECT_EQ(SendWithFourWorkers(OneWriter, {}, Stopped), (CustomerCount + LabelsPerSheet - 1) / LabelsPerSheet);

  const auto Words = PdfWords(PrintWithWorkers(0));
  ASSERT_EQ(Words.size(), static_cast<size_t>((CustomerCount + LabelsPerSheet - 1) / LabelsPerSheet));
  ASSERT_FALSE(Words[0].empty());
  EXPECT_EQ(Words[0][0].Text, QStringLiteral("Customer1"));
  for (const QString& Pdf : {One, Four, OneWriter}) {
    SCOPED_TRACE(Pdf.toStdString());
    const auto Printed = PdfWords(Pdf);
    ASSERT_EQ(Printed.size(), Words.size());
    for (size_t Sheet = 0; Sheet < Words.size(); ++Sheet) {
      ASSERT_EQ(Printed[Sheet].size(), Words[Sheet].size()) << Sheet;
      for (size_t n = 0; n < Words[Sheet].size(); ++n) {
        const TPdfWord& A = Words[Sheet][n];
        const TPdfWord& B = Printed[Sheet][n];
        EXPECT_EQ(A.Text, B.Text);
        EXPECT_EQ(A.XMin, B.XMin) << A.Text.toStdString();
        EXPECT_EQ(A.YMin, B.YMin) << A.Text.toStdString();
      }
    }
  }

  const QStringList OneCodes = DecodedBarcodes(One);
  EXPECT_EQ(OneCodes, DecodedBarcodes(Four));
  EXPECT_EQ(OneCodes, DecodedBarcodes(OneWriter));
  QStringList Expected;
  for (int Record = 1; Record <= CustomerCount; ++Record)
    Expected << QStringLiteral("CODE-128:") + CustomerNumber(Record);
  Expected.sort();
  EXPECT_EQ(OneCodes, Expected);

  for (const QString& Pdf : {One, Four}) {
    SCOPED_TRACE(Pdf.toStdString());
    const TProgramRun Check = RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), Pdf});
    ASSERT_TRUE(Check.Exited);
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
    EXPECT_EQ(EmbeddedFonts(Pdf).size(), 1) << EmbeddedFonts(Pdf).join(' ').toStdString();
  }
}

// However many threads lay the sheets out, the PDF is the same to the byte
// but for its date and identity; the logo every label shows is compressed and
// embedded once, not once for each label, sheet or worker.
TEST_F(KXDSheetPipeline, EveryWorkerCountWritesTheSameBytes)
{
  Design = WriteDesign(Temp.path(), Temp.path() + QStringLiteral("/Customers.sqlite"), QStringLiteral("Customers"),
                       PictureFiles::Encoded(PictureFiles::Quadrants(64, 48), "PNG"));
  const QByteArray OneThread = WithoutDateAndIdentity(PrintWithWorkers(0));
  EXPECT_EQ(OneThread.count("/Subtype /Image"), 1);
  for (const int Workers : {1, 2, 4}) {
    SCOPED_TRACE(Workers);
    EXPECT_TRUE(WithoutDateAndIdentity(PrintWithWorkers(Workers)) == OneThread);
  }
}

// A print names the subsets of its fonts from what it prints, not from the
// order a hash, seeded anew in every program, keeps the fonts in: the same
// print of two fonts gives the same bytes under every seed.
TEST_F(KXDSheetPipeline, APrintOfSeveralFontsIsTheSameInEveryProgram)
{
  REQUIRE_PROGRAM("pdffonts", "poppler-utils");
  Design = WriteDesign(Temp.path(), Temp.path() + QStringLiteral("/Customers.sqlite"), QStringLiteral("Customers"), {},
                       {QStringLiteral("Liberation Serif"), QStringLiteral("NanumGothic")});
  QHashSeed::setDeterministicGlobalSeed();
  const QString First = PrintWithWorkers(2);
  const QByteArray Bytes = WithoutDateAndIdentity(First);
  EXPECT_GE(EmbeddedFonts(First).size(), 2) << EmbeddedFonts(First).join(' ').toStdString();
  constexpr int Seeds = 6;
  for (int Seed = 0; Seed < Seeds; ++Seed) {
    SCOPED_TRACE(Seed);
    QHashSeed::resetRandomGlobalSeed();
    EXPECT_TRUE(WithoutDateAndIdentity(PrintWithWorkers(Seed % 2 * 2)) == Bytes);
  }
}

// A print of more sheets than a part holds is written in parts, whole parts
// on the workers: the same bytes whatever the number of workers, every sheet
// in its place, one document that passes an independent check, each font
// embedded once and the logo every label shows once for each part.
TEST_F(KXDSheetPipeline, APrintOfSeveralPartsIsTheSameWhateverTheWorkers)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("pdffonts", "poppler-utils");
  REQUIRE_PROGRAM("qpdf", "qpdf");
  constexpr int Parts = 3;
  constexpr int Sheets = (Parts - 1) * TKXPPrintJob::DefaultSheetsPerPart + 5;
  constexpr int Customers = Sheets * LabelsPerSheet - 3;
  Design =
      WriteDesign(Temp.path(), WriteCustomerList(Temp.path(), Customers), QStringLiteral("List%1#csv").arg(Customers),
                  PictureFiles::Encoded(PictureFiles::Quadrants(64, 48), "PNG"));
  const QString OneThread = PrintWithWorkers(0, Customers);
  const QByteArray OneThreadBytes = WithoutDateAndIdentity(OneThread);
  EXPECT_EQ(OneThreadBytes.count("/Subtype /Image"), Parts);
  for (const int Workers : {2, 4, 8}) {
    SCOPED_TRACE(Workers);
    EXPECT_TRUE(WithoutDateAndIdentity(PrintWithWorkers(Workers, Customers)) == OneThreadBytes);
  }

  const auto Words = PdfWords(OneThread);
  ASSERT_EQ(Words.size(), static_cast<size_t>(Sheets));
  for (size_t Sheet = 0; Sheet < Words.size(); ++Sheet) {
    ASSERT_FALSE(Words[Sheet].empty()) << Sheet;
    EXPECT_EQ(Words[Sheet][0].Text, QStringLiteral("Customer%1").arg(Sheet * LabelsPerSheet + 1));
  }
  const TProgramRun Check = RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), OneThread});
  ASSERT_TRUE(Check.Exited);
  EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
  const QStringList Fonts = EmbeddedFonts(OneThread);
  EXPECT_FALSE(Fonts.isEmpty());
  EXPECT_EQ(Fonts.size(), QSet<QString>(Fonts.begin(), Fonts.end()).size()) << Fonts.join(' ').toStdString();
}

// A print of labels rather than records shows on every label the record the
// design stands on, with workers as on this thread alone, while the print
// reads its records through windows of its own.
TEST_F(KXDSheetPipeline, LabelsShowTheRecordTheDesignStandsOnWithWorkers)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  TKXPrintDriver Driver(Temp.path() + QStringLiteral("/driver/"));
  ASSERT_EQ(Driver.Open(Design), QString());
  TKXPageModel& Page = Driver.Page(0);
  // The grid moves to the fifth customer and the design follows it.
  TKXDataSource& Shown = *Page.DataSource();
  Shown.DataSet()->MoveBy(4);
  for (const auto& Object : Page.Objects())
    Object->FollowRecord(Shown.CurrentRecord());
  const TKXWindowedRecords Windows(Page);
  TKXPrintOptions Options;
  Options.Mode = TKXPrintMode::Labels;
  Options.Labels = 2 * LabelsPerSheet;
  for (const int Workers : {0, 4}) {
    SCOPED_TRACE(Workers);
    const QString Pdf = Temp.path() + QStringLiteral("/Labels%1.pdf").arg(Workers);
    bool Stopped = false;
    EXPECT_EQ(Send(Page, Options, Workers, Pdf, {}, Stopped), 2);
    QStringList Names;
    for (const auto& Sheet : PdfWords(Pdf))
      for (const TPdfWord& Word : Sheet)
        if (Word.Text.startsWith(QStringLiteral("Customer")))
          Names << Word.Text;
    EXPECT_EQ(Names, QStringList(2 * LabelsPerSheet, QStringLiteral("Customer5")));
  }
}

// Workers lay sheets out from the values of the records the calling thread
// read, never from the page's data set, which that thread goes on reading and
// whose windows it loads meanwhile: a print of records and a print of labels.
TEST_F(KXDSheetPipeline, WorkersNeverReadThePagesRecords)
{
  TKXPrintOptions Records;
  Records.Mode = TKXPrintMode::Data;
  TKXPrintOptions Labels;
  Labels.Mode = TKXPrintMode::Labels;
  Labels.Labels = 3 * LabelsPerSheet;
  const struct {
    TKXPrintOptions Options;
    int Sheets;
  } Prints[] = {{Records, (CustomerCount + LabelsPerSheet - 1) / LabelsPerSheet}, {Labels, 3}};
  for (const auto& Print : Prints) {
    SCOPED_TRACE(Print.Sheets);
    TKXPrintDriver Driver(Temp.path() + QStringLiteral("/driver/"));
    ASSERT_EQ(Driver.Open(Design), QString());
    TKXPageModel& Page = Driver.Page(0);
    const TKXWindowedRecords Windows(Page);
    const TRecordsOfOneThread Read(Page);
    bool Stopped = false;
    EXPECT_EQ(Send(Page, Print.Options, 4, Temp.path() + QStringLiteral("/Read.pdf"), {}, Stopped), Print.Sheets);
    EXPECT_FALSE(Read.ReadElsewhere());
  }
}

// Progress is told once a sheet, in order, with the labels sent up to its
// end, whether the sheets are laid out on this thread or by workers.
TEST_F(KXDSheetPipeline, ProgressIsToldOnceASheetWithTheLabelsSent)
{
  for (const int Workers : {0, 4}) {
    SCOPED_TRACE(Workers);
    TKXPrintDriver Driver(Temp.path() + QStringLiteral("/driver/"));
    ASSERT_EQ(Driver.Open(Design), QString());
    TKXPrintOptions Options;
    Options.Mode = TKXPrintMode::Data;
    std::vector<std::pair<int, int>> Told;
    bool Stopped = false;
    const int Sheets = Send(
        Driver.Page(0), Options, Workers, Temp.path() + QStringLiteral("/Progress.pdf"),
        [&](int Sheet, int Labels) {
          Told.emplace_back(Sheet, Labels);
          return true;
        },
        Stopped);
    std::vector<std::pair<int, int>> Expected;
    for (int Sheet = 1; Sheet <= Sheets; ++Sheet)
      Expected.emplace_back(Sheet, std::min(Sheet * LabelsPerSheet, CustomerCount));
    EXPECT_FALSE(Stopped);
    EXPECT_EQ(Sheets, (CustomerCount + LabelsPerSheet - 1) / LabelsPerSheet);
    EXPECT_EQ(Told, Expected);
  }
}

// Stop, said by the progress of a sheet, ends the print right after that
// sheet with a whole PDF, while workers had sheets after it laid out already;
// progress counted every label up to there.
TEST_F(KXDSheetPipeline, StopEndsAfterTheSheetWhoseProgressSaidSo)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QString Pdf = Temp.path() + QStringLiteral("/Stopped.pdf");
  int LastLabels = 0;
  bool Stopped = false;
  const int Sent = SendWithFourWorkers(
      Pdf,
      [&](int Sheet, int Labels) {
        LastLabels = Labels;
        return Sheet < 2;
      },
      Stopped);
  EXPECT_TRUE(Stopped);
  EXPECT_EQ(Sent, 2);
  EXPECT_EQ(LastLabels, 2 * LabelsPerSheet);
  const auto Words = PdfWords(Pdf);
  ASSERT_EQ(Words.size(), 2U);
  ASSERT_FALSE(Words[1].empty());
  EXPECT_EQ(Words[1][0].Text, QStringLiteral("Customer17"));
}

} // namespace

namespace {

// A CSV list is read as a stream and printed in one pass: printing a hundred
// thousand customers takes about the memory ten thousand take, where reading
// the whole list into memory first would cost tens of megabytes more.
TEST(KXDCsvMerge, AHundredThousandRowsPrintInTheMemoryOfTenThousand)
{
  // Under AddressSanitizer the longer print fills more of the quarantine,
  // which no bound a few megabytes wide can tell from a list read whole, and
  // a hundred thousand sanitized rows take a quarter of an hour to print.
  if (AddressSanitized)
    GTEST_SKIP() << "the growth of memory is measured without AddressSanitizer";
  REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
  QTemporaryDir Temp;
  ASSERT_TRUE(QDir().mkpath(Temp.path() + QStringLiteral("/driver")));
  const auto Growth = [&](int Count) {
    const QString Design =
        WriteDesign(Temp.path(), WriteCustomerList(Temp.path(), Count), QStringLiteral("List%1#csv").arg(Count));
    const QString Pdf = Temp.path() + QStringLiteral("/List%1.pdf").arg(Count);
    const double MB = ChildGrowthMB([&] {
      TKXPrintDriver Driver(Temp.path() + QStringLiteral("/driver/"));
      if (!Driver.Open(Design).isEmpty())
        return;
      // On this thread alone: what the source holds is measured, not the
      // few megabytes more that long prints on every core leave in the
      // threads' heaps.
      Driver.SetSheetWorkers(0);
      TKXPrintOptions Options;
      Options.Mode = TKXPrintMode::Data;
      Driver.PrintToPdf(Pdf, Options);
    });
    EXPECT_EQ(PdfPageCount(Pdf), (Count + LabelsPerSheet - 1) / LabelsPerSheet) << Count;
    return MB;
  };
  const double Small = Growth(10000);
  const double Large = Growth(100000);
  EXPECT_LT(Large - Small, 12.0) << Small << " MB for 10,000 rows, " << Large << " MB for 100,000";
}

} // namespace
