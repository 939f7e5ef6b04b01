#include "designer/print/KXDSheetPipeline.h"
#include "support/AddressStock.h"
#include "support/BenchSupport.h"
#include "support/MergePrinting.h"

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <map>
#include <optional>

namespace {

enum TSource { Sqlite, Csv };

// Every sheet laid out and written in turn on the calling thread.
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

void AppendNumber(QByteArray& Line, int Value)
{
  char Digits[12];
  const auto End = std::to_chars(Digits, Digits + sizeof Digits, Value).ptr;
  Line.append(Digits, End - Digits);
}

// The same records as SqliteFile's, written as bytes: a million of them
// through Qt's text streams and string formatting took minutes.
QString CsvFile(int Count)
{
  const QString File = Folder() + QStringLiteral("/Mailing%1.csv").arg(Count);
  WriteRecords(File, "Name,Street,City,Customer\n", Count, [](QByteArray& Line, int Record) {
    Line += "Customer ";
    AppendNumber(Line, Record);
    Line += ',';
    AppendNumber(Line, Record % 97);
    Line += " Harbour Road,Port Vale ";
    AppendNumber(Line, 3000 + Record % 71);
    Line += ",C";
    const qsizetype Start = Line.size();
    AppendNumber(Line, Record);
    Line.insert(Start, std::max<qsizetype>(0, 8 - (Line.size() - Start)), '0');
    Line += '\n';
  });
  return File;
}

// The design of Count records from the source, its files written once, in a
// child process so that this one stays as small as it started: the name,
// street and city as field texts and the customer number as a Code 128 under
// them.
QString DesignFile(TSource Source, int Count)
{
  const QString File = Folder() + QStringLiteral("/Mailing%1-%2.vt9").arg(Count).arg(Source == Csv ? "csv" : "sqlite");
  if (QFile::exists(File))
    return File;
  ChildPeakMB([&] {
    const QString Data = Source == Csv ? CsvFile(Count) : SqliteFile(Count);
    const QString Table = Source == Csv ? QStringLiteral("Mailing%1#csv").arg(Count) : QStringLiteral("Mailing");
    WriteMergeDesign(File, Folder(), Data, Table,
                     {{"Name", 1.5L, 60, 5, taLeftJustify},
                      {"Street", 7, 60, 5, taLeftJustify},
                      {"City", 12.5L, 60, 5, taLeftJustify}},
                     {"Customer", 18, 40, 6});
  });
  return File;
}

// Where each customer's name starts in the PDF, by record: its sheet (from
// 1) and its corner there.
std::map<int, std::pair<int, QPointF>> NamePlaces(const QString& Pdf)
{
  const QString Words = ProgramOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
  const QRegularExpression Word(
      QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
  std::map<int, std::pair<int, QPointF>> Places;
  std::optional<QPointF> Customer;
  int Sheet = 0;
  for (const auto& Found : Word.globalMatch(Words)) {
    if (Found.captured(3).isNull()) {
      ++Sheet;
      Customer.reset();
      continue;
    }
    if (Customer && Found.captured(3).toInt() > 0)
      Places.emplace(Found.captured(3).toInt(), std::make_pair(Sheet, *Customer));
    Customer.reset();
    if (Found.captured(3) == QLatin1String("Customer"))
      Customer = QPointF(Found.captured(1).toDouble(), Found.captured(2).toDouble());
  }
  return Places;
}

// Up to this many records, every barcode is decoded; past it, drawing
// hundreds of sheets for the decoder takes minutes, many times the print:
// the first, middle and last sheets' are.
constexpr int EveryBarcodeUpTo = 1000;

// The symbols zbarimg reads on every page of Pdf, sorted: each page is
// drawn into a folder of its own once, and read in one run.
QStringList EveryBarcode(const QString& Pdf)
{
  QTemporaryDir Pages;
  ProgramOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                             QStringLiteral("-png"), Pdf, Pages.filePath(QStringLiteral("sheet"))});
  QStringList Files;
  for (const QString& Name : QDir(Pages.path()).entryList({QStringLiteral("*.png")}, QDir::Files))
    Files << Pages.filePath(Name);
  QStringList Symbols = ProgramOutput(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q")} + Files)
                            .split('\n', Qt::SkipEmptyParts);
  Symbols.sort();
  return Symbols;
}

// What is wrong with the PDF of Count records, empty when nothing is: its
// page count, where its first name stands, that every record's name stands
// on its sheet in the same label as on the first sheet, and the barcodes.
QString CheckPdf(const QString& Pdf, int Count)
{
  const int Sheets = (Count + LabelsPerAddressSheet - 1) / LabelsPerAddressSheet;
  if (PdfPageCount(Pdf) != Sheets)
    return QStringLiteral("the PDF has not %1 pages").arg(Sheets);
  const std::map<int, std::pair<int, QPointF>> Places = NamePlaces(Pdf);
  const double PointsPerMM = 72 / 25.4;
  const double LeftMM = static_cast<double>(AddressStock().LeftMargin) + 3;
  if (Places.count(1) == 0 || std::abs(Places.at(1).second.x() / PointsPerMM - LeftMM) > 1.5)
    return QStringLiteral("the first name is not %1 mm from the sheet's left edge").arg(LeftMM);
  for (int Record = 1; Record <= Count; ++Record) {
    const int SameLabel = (Record - 1) % LabelsPerAddressSheet + 1;
    const auto Found = Places.find(Record);
    if (Found == Places.end() || Places.count(SameLabel) == 0 ||
        Found->second.first != (Record - 1) / LabelsPerAddressSheet + 1 ||
        (Found->second.second - Places.at(SameLabel).second).manhattanLength() > 0.5)
      return QStringLiteral("the name of record %1 is not in its label").arg(Record);
  }
  if (Count <= EveryBarcodeUpTo) {
    QStringList Expected;
    for (int Record = 1; Record <= Count; ++Record)
      Expected << QStringLiteral("CODE-128:") + CustomerNumber(Record);
    Expected.sort();
    if (EveryBarcode(Pdf) != Expected)
      return QStringLiteral("the barcodes do not decode to every customer once");
    return {};
  }
  for (const int Sheet : {1, (Sheets + 1) / 2, Sheets}) {
    QStringList Expected;
    for (int Record = (Sheet - 1) * LabelsPerAddressSheet + 1; Record <= std::min(Count, Sheet * LabelsPerAddressSheet);
         ++Record)
      Expected << QStringLiteral("CODE-128:") + CustomerNumber(Record);
    Expected.sort();
    if (PageBarcodes(Pdf, Sheet) != Expected)
      return QStringLiteral("the barcodes of sheet %1 do not decode to its customers").arg(Sheet);
  }
  return {};
}

// Every record on its own label of one PDF through the print driver, as the
// print window's Print does, in a process of its own: the data file opened,
// the sheets laid out and sent. Workers 0 is the print on one thread, each
// sheet laid out and written in turn; a print of more workers is compared
// with it, in processor time and in wall time.
void MergeToPdf(benchmark::State& State)
{
  const int Count = static_cast<int>(State.range(0));
  const auto Source = static_cast<TSource>(State.range(1));
  const int Workers = State.range(2) == EveryCore ? CoreSheetWorkers() : static_cast<int>(State.range(2));
  const QString Design = DesignFile(Source, Count);
  const QString Pdf = Folder() + QStringLiteral("/merged.pdf");
  TChildPrint Print;
  for (auto _ : State) {
    Print = PrintInChild(Design, Workers, Pdf, Folder());
    if (!Print.Opened) {
      State.SkipWithError("the design or its data could not be opened");
      return;
    }
    State.SetIterationTime(Print.OpenSeconds + Print.PrintSeconds);
  }
  if (const QString Wrong = CheckPdf(Pdf, Count); !Wrong.isEmpty()) {
    const std::string Reason = Wrong.toStdString();
    State.SkipWithError(Reason.c_str());
    return;
  }
  State.counters["workers"] = Workers;
  State.counters["labels/s"] = Count / (Print.OpenSeconds + Print.PrintSeconds);
  State.counters["print labels/s"] = Count / Print.PrintSeconds;
  State.counters["open s"] = Print.OpenSeconds;
  State.counters["print s"] = Print.PrintSeconds;
  State.counters["print CPU s"] = Print.PrintCpuSeconds;
  // What the writer still does once every sheet is laid out: with the PDF
  // written while later sheets are laid out, little more than ending the file.
  State.counters["after layout %"] = 100 * Print.AfterLayoutSeconds / Print.PrintSeconds;
  State.counters["peak MB"] = Print.PeakMB;
  if (Workers > 1) {
    const TChildPrint OneThread = PrintInChild(Design, 0, Pdf, Folder());
    State.counters["CPU / one thread"] = Print.PrintCpuSeconds / OneThread.PrintCpuSeconds;
    State.counters["wall / one thread"] = Print.PrintSeconds / OneThread.PrintSeconds;
  }
  // The whole process, Qt and the fonts included.
  const double TargetMB = Count <= 1000 ? 40 : 50;
  State.counters["target MB"] = TargetMB;
  // Memory is flat in the records: a longer merge holds within a few
  // megabytes of what ten thousand records of the same source, printed by as
  // many workers, hold.
  constexpr int FlatFrom = 10000;
  constexpr double FlatWithinMB = 4;
  double GrowthMB = 0;
  if (Count > FlatFrom) {
    GrowthMB = Print.PeakMB - PrintInChild(DesignFile(Source, FlatFrom), Workers, Pdf, Folder()).PeakMB;
    State.counters["MB over 10k"] = GrowthMB;
  }
  if (Print.PeakMB > TargetMB)
    State.SetLabel("over the memory target");
  else if (GrowthMB > FlatWithinMB)
    State.SetLabel("memory grows with the records");
}
BENCHMARK(MergeToPdf)
    ->ArgNames({"records", "csv", "workers"})
    ->ArgsProduct({{10000, 100000}, {Sqlite, Csv}, {OneThread, EveryCore}})
    ->ArgsProduct({{1000}, {Sqlite, Csv}, {EveryCore}})
    // Four workers whatever the machine's load, so that whether memory stays
    // flat is measured with the workers a print on an idle machine has.
    ->ArgsProduct({{100000}, {Csv}, {4}})
    // Two, four and eight workers, to see on an idle machine what workers
    // past four bring.
    ->ArgsProduct({{10000}, {Csv}, {2, 4, 8}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A million records take minutes on one thread: measured when
// VM_BENCH_MILLION is set, on one thread, with every free core and with four.
const bool MillionRegistered = [] {
  if (qEnvironmentVariableIsSet("VM_BENCH_MILLION"))
    benchmark::RegisterBenchmark("MergeToPdf", MergeToPdf)
        ->ArgNames({"records", "csv", "workers"})
        ->ArgsProduct({{1000000}, {Csv}, {OneThread, EveryCore, 4}})
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

} // namespace
