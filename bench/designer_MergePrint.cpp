#include "designer/page/KXDesignContainer.h"
#include "designer/print/KXDPrintDriver.h"
#include "designer/print/KXDSheetPipeline.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDBarcode.h"
#include "document/KXDData.h"
#include "support/AddressStock.h"
#include "support/BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>

namespace {

enum TSource { Sqlite, Csv };

constexpr int LabelsPerSheet = 30;
// Today's print: every sheet laid out on the calling thread.
constexpr int OneThread = 0;
constexpr int EveryCore = -1;

const QString& Folder()
{
  static QTemporaryDir Dir;
  static const QString Path = Dir.path();
  return Path;
}

QString CustomerNumber(int Record)
{
  return QStringLiteral("C%1").arg(Record, 8, 10, QLatin1Char('0'));
}

QString Name(int Record)
{
  return QStringLiteral("Customer %1").arg(Record);
}

QString Street(int Record)
{
  return QStringLiteral("%1 Harbour Road").arg(Record % 97);
}

QString City(int Record)
{
  return QStringLiteral("Port Vale %1").arg(3000 + Record % 71);
}

QString SqliteFile(int Count)
{
  const QString File = Folder() + QStringLiteral("/Mailing%1.sqlite").arg(Count);
  // Filled in one transaction: one commit per row would measure the disk.
  QSqlDatabase Fill = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
  Fill.setDatabaseName(File);
  Fill.open();
  QSqlQuery Query(Fill);
  Query.exec(QStringLiteral(
      "CREATE TABLE Mailing (Name VARCHAR(50), Street VARCHAR(50), City VARCHAR(50), Customer VARCHAR(20))"));
  Fill.transaction();
  Query.prepare(QStringLiteral("INSERT INTO Mailing VALUES (?, ?, ?, ?)"));
  for (int Record = 1; Record <= Count; ++Record) {
    Query.addBindValue(Name(Record));
    Query.addBindValue(Street(Record));
    Query.addBindValue(City(Record));
    Query.addBindValue(CustomerNumber(Record));
    Query.exec();
  }
  Fill.commit();
  return File;
}

QString CsvFile(int Count)
{
  const QString File = Folder() + QStringLiteral("/Mailing%1.csv").arg(Count);
  QFile Out(File);
  Out.open(QIODevice::WriteOnly);
  QTextStream Text(&Out);
  Text << "Name,Street,City,Customer\n";
  for (int Record = 1; Record <= Count; ++Record)
    Text << Name(Record) << ',' << Street(Record) << ',' << City(Record) << ',' << CustomerNumber(Record) << '\n';
  return File;
}

// A design of one page of the 30-up US letter address stock linked to the
// data file: the name, street and city as field texts and the customer
// number as a Code 128 under them.
void WriteDesign(const QString& DesignFile, const QString& DataFile, const QString& Table)
{
  TKXDesigner Designer;
  Designer.Page().FollowStoredOrientation();
  Designer.Page().LabelFiles().StoreIn(Folder() + QLatin1Char('/'));
  Designer.Page().LabelFiles().NumberPage(1);
  Designer.ApplySheetInfo(AddressStock());
  Designer.SetMixLblNo(1);
  Designer.SetPrinterOrientation(QPageLayout::Portrait);
  Designer.Page().NameLinkedData(DataFile, Table);
  const long double Left = 3;
  const long double Top = 1.5L;
  const char* Fields[] = {"Name", "Street", "City"};
  for (int Line = 0; Line < 3; ++Line) {
    auto* Text = static_cast<TKXData*>(Designer.AdoptObject(std::make_unique<TKXData>(Designer.Page())));
    Text->SetObjectBounds(Left, Top + Line * 5.5L, 60, 5);
    Text->SetDataField(QString::fromLatin1(Fields[Line]));
  }
  auto* Code = static_cast<TKXBarcode*>(Designer.AdoptObject(std::make_unique<TKXBarcode>(Designer.Page())));
  Code->SetObjectBounds(Left, Top + 3 * 5.5L, 40, 6);
  Code->SetbcType(7); // Code 128
  Code->SetbcBackgroundColor(clWhite);
  Code->SetDataGubun(TKXDataGubun::dgField);
  Code->SetDataField(QStringLiteral("Customer"));
  QFile Out(DesignFile);
  Out.open(QIODevice::WriteOnly);
  DesignContainer::Write(Out, 1, false, QByteArrayLiteral("9.0.0"),
                         [&](int, QIODevice& Device) { return Designer.Page().Files().WriteContainerRecord(Device); });
}

// The design of Count records from the source, its files written once, in a
// child process so that this one stays as small as it started.
QString DesignFile(TSource Source, int Count)
{
  const QString File = Folder() + QStringLiteral("/Mailing%1-%2.vt9").arg(Count).arg(Source == Csv ? "csv" : "sqlite");
  if (!QFile::exists(File))
    ChildPeakMB([&] {
      if (Source == Csv)
        WriteDesign(File, CsvFile(Count), QStringLiteral("Mailing%1#csv").arg(Count));
      else
        WriteDesign(File, SqliteFile(Count), QStringLiteral("Mailing"));
    });
  return File;
}

QString Run(const QString& Program, const QStringList& Arguments)
{
  QProcess Process;
  Process.start(Program, Arguments);
  Process.waitForFinished(300000);
  return QString::fromUtf8(Process.readAllStandardOutput());
}

// The symbols zbarimg reads on page Page of the PDF.
QStringList PageBarcodes(const QString& Pdf, int Page)
{
  const QString Prefix = Pdf + QStringLiteral("-check");
  const QString Number = QString::number(Page);
  Run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"), QStringLiteral("-png"),
       QStringLiteral("-singlefile"), QStringLiteral("-f"), Number, QStringLiteral("-l"), Number, Pdf, Prefix});
  QStringList Symbols = Run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), Prefix + QStringLiteral(".png")})
                            .split('\n', Qt::SkipEmptyParts);
  Symbols.sort();
  return Symbols;
}

// Where each customer's name starts on page Page of the PDF, by record.
std::map<int, QPointF> NamePlaces(const QString& Pdf, int Page)
{
  const QString Number = QString::number(Page);
  const QString Words = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), Number,
                                                          QStringLiteral("-l"), Number, Pdf, QStringLiteral("-")});
  const QRegularExpression Word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
  std::map<int, QPointF> Places;
  std::optional<QPointF> Customer;
  for (const auto& Found : Word.globalMatch(Words)) {
    if (Customer && Found.captured(3).toInt() > 0)
      Places.emplace(Found.captured(3).toInt(), *Customer);
    Customer.reset();
    if (Found.captured(3) == QLatin1String("Customer"))
      Customer = QPointF(Found.captured(1).toDouble(), Found.captured(2).toDouble());
  }
  return Places;
}

// What is wrong with the PDF of Count records, empty when nothing is: its
// page count, where its first name stands, that the last name stands in
// the same label of its sheet as on the first, and the barcodes of the
// first and last sheets.
QString CheckPdf(const QString& Pdf, int Count)
{
  const int Sheets = (Count + LabelsPerSheet - 1) / LabelsPerSheet;
  const QString Info = Run(QStringLiteral("pdfinfo"), {Pdf});
  const QRegularExpression Pages(QStringLiteral("Pages:\\s+(\\d+)"));
  if (Pages.match(Info).captured(1).toInt() != Sheets)
    return QStringLiteral("the PDF has not %1 pages").arg(Sheets);
  const std::map<int, QPointF> FirstSheet = NamePlaces(Pdf, 1);
  const double PointsPerMM = 72 / 25.4;
  const double LeftMM = static_cast<double>(AddressStock().LeftMargin) + 3;
  if (FirstSheet.count(1) == 0 || std::abs(FirstSheet.at(1).x() / PointsPerMM - LeftMM) > 1.5)
    return QStringLiteral("the first name is not %1 mm from the sheet's left edge").arg(LeftMM);
  const std::map<int, QPointF> LastSheet = NamePlaces(Pdf, Sheets);
  const int SameLabel = (Count - 1) % LabelsPerSheet + 1;
  if (LastSheet.count(Count) == 0 || FirstSheet.count(SameLabel) == 0 ||
      (LastSheet.at(Count) - FirstSheet.at(SameLabel)).manhattanLength() > 0.5)
    return QStringLiteral("the last name is not in its label");
  for (const int Sheet : {1, Sheets}) {
    QStringList Expected;
    for (int Record = (Sheet - 1) * LabelsPerSheet + 1; Record <= std::min(Count, Sheet * LabelsPerSheet); ++Record)
      Expected << QStringLiteral("CODE-128:") + CustomerNumber(Record);
    Expected.sort();
    if (PageBarcodes(Pdf, Sheet) != Expected)
      return QStringLiteral("the barcodes of sheet %1 do not decode to its customers").arg(Sheet);
  }
  return {};
}

// Every record on its own label of one PDF through the print driver, as the
// print window's Print does, in a process of its own: the data file opened,
// the sheets laid out and sent. Workers 0 is today's print on one thread.
void MergeToPdf(benchmark::State& State)
{
  const int Count = static_cast<int>(State.range(0));
  const auto Source = static_cast<TSource>(State.range(1));
  const int Workers = State.range(2) == EveryCore ? CoreSheetWorkers() : static_cast<int>(State.range(2));
  const QString Design = DesignFile(Source, Count);
  const QString Pdf = Folder() + QStringLiteral("/merged.pdf");
  const QString Times = Folder() + QStringLiteral("/times");
  const QString Temp = Folder() + QStringLiteral("/driver/");
  QDir().mkpath(Temp);
  double OpenSeconds = 0;
  double PrintSeconds = 0;
  double PeakMB = 0;
  for (auto _ : State) {
    QFile::remove(Times);
    PeakMB = ChildPeakMB([&] {
      QElapsedTimer Clock;
      Clock.start();
      TKXPrintDriver Driver(Temp);
      if (!Driver.Open(Design).isEmpty())
        return;
      const double Opened = Clock.nsecsElapsed() / 1e9;
      Driver.SetSheetWorkers(Workers);
      TKXPrintOptions Options;
      Options.Mode = TKXPrintMode::Data;
      Driver.PrintToPdf(Pdf, Options);
      QFile Out(Times);
      Out.open(QIODevice::WriteOnly);
      Out.write(QByteArray::number(Opened) + ' ' + QByteArray::number(Clock.nsecsElapsed() / 1e9 - Opened));
    });
    QFile In(Times);
    if (!In.open(QIODevice::ReadOnly)) {
      State.SkipWithError("the design or its data could not be opened");
      return;
    }
    const QList<QByteArray> Read = In.readAll().split(' ');
    OpenSeconds = Read.value(0).toDouble();
    PrintSeconds = Read.value(1).toDouble();
    State.SetIterationTime(OpenSeconds + PrintSeconds);
  }
  if (const QString Wrong = CheckPdf(Pdf, Count); !Wrong.isEmpty()) {
    const std::string Reason = Wrong.toStdString();
    State.SkipWithError(Reason.c_str());
    return;
  }
  State.counters["workers"] = Workers;
  State.counters["labels/s"] = Count / (OpenSeconds + PrintSeconds);
  State.counters["print labels/s"] = Count / PrintSeconds;
  State.counters["open s"] = OpenSeconds;
  State.counters["peak MB"] = PeakMB;
  // The whole process, Qt and the fonts included: a merge of a few records
  // and one of a million stay within a few megabytes of each other.
  const double TargetMB = Count <= 1000 ? 40 : 50;
  State.counters["target MB"] = TargetMB;
  if (PeakMB > TargetMB)
    State.SetLabel("over the memory target");
}
BENCHMARK(MergeToPdf)
    ->ArgNames({"records", "csv", "workers"})
    ->ArgsProduct({{10000, 100000}, {Sqlite, Csv}, {OneThread, EveryCore}})
    ->ArgsProduct({{1000}, {Sqlite, Csv}, {EveryCore}})
    ->Args({1000000, Csv, EveryCore})
    // Two, four and eight workers, to see on an idle machine what workers
    // past four bring.
    ->ArgsProduct({{10000}, {Csv}, {2, 4, 8}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
