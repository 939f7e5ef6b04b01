#include "designer/print/KXDSheetPipeline.h"
#include "support/MailingMerge.h"
#include "support/MergePrinting.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every sheet laid out and written in turn on the calling thread.
constexpr int OneThread = 0;
constexpr int EveryCore = -1;

// Where the print's processor time went: the calling thread's serial stage
// (reading records and writing the document), each worker's layout, and the
// rest (Qt's own threads, a worker's wait after its last sheet). The serial
// stage bounds what any number of cores can give: the print's processor time
// over the serial stage's is the most it can speed up.
void ReportThreadShares(benchmark::State& State, const TChildPrint& Print)
{
  const double Total = Print.PrintCpuSeconds;
  double Accounted = Print.SerialCpuSeconds;
  State.counters["serial CPU s"] = Print.SerialCpuSeconds;
  State.counters["serial %"] = 100 * Print.SerialCpuSeconds / Total;
  State.counters["at most x"] = Total / Print.SerialCpuSeconds;
  for (size_t n = 0; n < Print.WorkerCpuSeconds.size(); ++n) {
    State.counters["worker " + std::to_string(n + 1) + " %"] = 100 * Print.WorkerCpuSeconds[n] / Total;
    Accounted += Print.WorkerCpuSeconds[n];
  }
  State.counters["other %"] = 100 * (Total - Accounted) / Total;
}

// The print's processor and wall time over one thread's. Processor time on
// a shared machine moves by a third from run to run, even idle: each side is
// the least of a few runs taken in turns, Print the first of its own.
void CompareWithOneThread(benchmark::State& State, const QString& Design, int Workers, const TChildPrint& Print)
{
  constexpr int RunsEach = 3;
  const QString Pdf = MergeFolder() + QStringLiteral("/compared.pdf");
  double WorkersCpu = Print.PrintCpuSeconds;
  double WorkersWall = Print.PrintSeconds;
  double OneThreadCpu = 0;
  double OneThreadWall = 0;
  for (int Run = 0; Run < RunsEach; ++Run) {
    const TChildPrint One = PrintInChild(Design, OneThread, Pdf, MergeFolder());
    OneThreadCpu = Run == 0 ? One.PrintCpuSeconds : std::min(OneThreadCpu, One.PrintCpuSeconds);
    OneThreadWall = Run == 0 ? One.PrintSeconds : std::min(OneThreadWall, One.PrintSeconds);
    if (Run + 1 < RunsEach) {
      const TChildPrint Again = PrintInChild(Design, Workers, Pdf, MergeFolder());
      WorkersCpu = std::min(WorkersCpu, Again.PrintCpuSeconds);
      WorkersWall = std::min(WorkersWall, Again.PrintSeconds);
    }
  }
  State.counters["CPU / one thread"] = WorkersCpu / OneThreadCpu;
  State.counters["wall / one thread"] = WorkersWall / OneThreadWall;
}

// The benchmark's one timed print of Design, timed by what TimeOf takes of
// it; a print that did not open is the benchmark's error.
TChildPrint TimedPrint(benchmark::State& State, const QString& Design, int Workers, const QString& Pdf,
                       const std::function<double(const TChildPrint&)>& TimeOf)
{
  TChildPrint Print;
  for (auto _ : State) {
    Print = PrintInChild(Design, Workers, Pdf, MergeFolder());
    if (!Print.Opened) {
      State.SkipWithError("the design or its data could not be opened");
      break;
    }
    State.SetIterationTime(TimeOf(Print));
  }
  return Print;
}

// Every record on its own label of one PDF through the print driver, as the
// print window's Print does, in a program started for it: the data file
// opened, the sheets laid out and sent. The label says how much of the whole
// program's processor time and memory the print itself is. Workers 0 is the print on one thread, each
// sheet laid out and written in turn; a print of more workers is compared
// with it, in processor time and in wall time.
void MergeToPdf(benchmark::State& State)
{
  const int Count = static_cast<int>(State.range(0));
  const auto Source = static_cast<TSource>(State.range(1));
  const int Workers = State.range(2) == EveryCore ? CoreSheetWorkers() : static_cast<int>(State.range(2));
  const QString Design = MailingDesign(Source, Count);
  const QString Pdf = MergeFolder() + QStringLiteral("/merged.pdf");
  const TChildPrint Print = TimedPrint(State, Design, Workers, Pdf,
                                       [](const TChildPrint& Run) { return Run.OpenSeconds + Run.PrintSeconds; });
  if (!Print.Opened)
    return;
  if (const QString Wrong = CheckMailingPdf(Pdf, Count); !Wrong.isEmpty()) {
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
  ReportThreadShares(State, Print);
  // The whole program beside the print: what starting, opening and ending
  // cost on top of the print is what a user's run takes beyond these figures.
  State.counters["program CPU s"] = Print.ProcessCpuSeconds;
  State.counters["print MB"] = Print.PrintPeakMB;
  State.counters["open MB"] = Print.OpenPeakMB;
  State.counters["peak MB"] = Print.PeakMB;
  const std::string Share = QStringLiteral("print: %1 % of the program's CPU (%2 of %3 s), peak %4 of %5 MB; ")
                                .arg(100 * Print.PrintCpuSeconds / Print.ProcessCpuSeconds, 0, 'f', 0)
                                .arg(Print.PrintCpuSeconds, 0, 'f', 1)
                                .arg(Print.ProcessCpuSeconds, 0, 'f', 1)
                                .arg(Print.PrintPeakMB, 0, 'f', 1)
                                .arg(Print.PeakMB, 0, 'f', 1)
                                .toStdString();
  if (Workers != OneThread)
    CompareWithOneThread(State, Design, Workers, Print);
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
    GrowthMB = Print.PeakMB - PrintInChild(MailingDesign(Source, FlatFrom), Workers, Pdf, MergeFolder()).PeakMB;
    State.counters["MB over 10k"] = GrowthMB;
  }
  if (Print.PeakMB > TargetMB)
    State.SetLabel(Share + "over the memory target");
  else if (GrowthMB > FlatWithinMB)
    State.SetLabel(Share + "memory grows with the records");
  else
    State.SetLabel(Share + "memory within its target");
}
BENCHMARK(MergeToPdf)
    ->ArgNames({"records", "csv", "workers"})
    // None, one, two and four workers side by side at every length, from
    // which the count a print takes is chosen; one worker is the print on
    // one thread. Four whatever the machine's load, so that whether memory
    // stays flat is measured with the workers a print on an idle machine has.
    ->ArgsProduct({{1000, 10000, 100000}, {Csv}, {OneThread, 1, 2, 4}})
    ->ArgsProduct({{1000, 10000, 100000}, {Sqlite, Csv}, {EveryCore}})
    ->ArgsProduct({{10000, 100000}, {Sqlite}, {OneThread, 1, 2, 4}})
    // Eight workers, to see on an idle machine what workers past four bring.
    ->ArgsProduct({{10000}, {Csv}, {8}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The least whole-program processor and wall time of a few prints of each
// of two kinds, taken in turns, and the least of the prints' own: a ratio of
// single runs on a shared machine moves by a third.
struct TLeastTimes {
  double CpuSeconds = 0;
  double Seconds = 0;
  double PrintCpuSeconds = 0;
  double PrintSeconds = 0;

  void Take(const TChildPrint& Print, bool First)
  {
    const auto Least = [First](double& Kept, double Now) { Kept = First ? Now : std::min(Kept, Now); };
    Least(CpuSeconds, Print.ProcessCpuSeconds);
    Least(Seconds, Print.ProcessSeconds);
    Least(PrintCpuSeconds, Print.PrintCpuSeconds);
    Least(PrintSeconds, Print.PrintSeconds);
  }
};

// Times of the least of RunsEach prints of A and of B, A's first the one given.
std::pair<TLeastTimes, TLeastTimes> LeastInTurns(const TChildPrint& FirstA, const std::function<TChildPrint()>& A,
                                                 const std::function<TChildPrint()>& B, int RunsEach = 2)
{
  std::pair<TLeastTimes, TLeastTimes> Least;
  Least.first.Take(FirstA, true);
  for (int Run = 0; Run < RunsEach; ++Run) {
    Least.second.Take(B(), Run == 0);
    if (Run + 1 < RunsEach)
      Least.first.Take(A(), false);
  }
  return Least;
}

// The Korean mailing: names, streets and cities in Hangul in a Korean font,
// a Code 128 of the customer number, on the 30-up sheet, each print in a
// program started for it and timed whole, from its start to its end. Beside
// it, as ratios of the least of a few runs: the Latin mailing of the same
// records and workers (what the script costs), on one thread the same
// Korean records printed as one part (what cutting the print into parts
// costs), with workers the same print on one thread; memory against ten
// thousand records, and the file's size.
void KoreanMailingToPdf(benchmark::State& State)
{
  const int Count = static_cast<int>(State.range(0));
  const int Workers = static_cast<int>(State.range(1));
  const QString Korean = MailingDesign(Csv, Count, TScript::Korean);
  const QString Latin = MailingDesign(Csv, Count);
  const QString Pdf = MergeFolder() + QStringLiteral("/korean.pdf");
  const QString LatinPdf = MergeFolder() + QStringLiteral("/latin.pdf");
  const QString OnePartPdf = MergeFolder() + QStringLiteral("/korean-one-part.pdf");
  const TChildPrint Print =
      TimedPrint(State, Korean, Workers, Pdf, [](const TChildPrint& Run) { return Run.ProcessSeconds; });
  if (!Print.Opened)
    return;
  const int Sheets = (Count + LabelsPerAddressSheet - 1) / LabelsPerAddressSheet;
  const auto PrintLatin = [&] { return PrintInChild(Latin, Workers, LatinPdf, MergeFolder()); };
  const auto PrintKorean = [&] { return PrintInChild(Korean, Workers, Pdf, MergeFolder()); };
  const auto PrintOnePart = [&] { return PrintInChild(Korean, OneThread, OnePartPdf, MergeFolder(), Sheets); };
  PrintLatin();
  if (Workers == OneThread)
    PrintOnePart();
  std::vector<std::pair<QString, TScript>> Made = {{Pdf, TScript::Korean}, {LatinPdf, TScript::Latin}};
  if (Workers == OneThread)
    Made.emplace_back(OnePartPdf, TScript::Korean);
  for (const auto& [File, Script] : Made)
    if (const QString Wrong = CheckMailingPdf(File, Count, Script); !Wrong.isEmpty()) {
      const std::string Reason = (QFileInfo(File).fileName() + QStringLiteral(": ") + Wrong).toStdString();
      State.SkipWithError(Reason.c_str());
      return;
    }
  State.counters["workers"] = Workers;
  State.counters["program s"] = Print.ProcessSeconds;
  State.counters["program CPU s"] = Print.ProcessCpuSeconds;
  State.counters["print s"] = Print.PrintSeconds;
  State.counters["print CPU s"] = Print.PrintCpuSeconds;
  State.counters["peak MB"] = Print.PeakMB;
  State.counters["PDF KB"] = static_cast<double>(QFileInfo(Pdf).size()) / 1024;
  State.counters["Latin PDF KB"] = static_cast<double>(QFileInfo(LatinPdf).size()) / 1024;
  const auto [KoreanTimes, LatinTimes] = LeastInTurns(Print, PrintKorean, PrintLatin);
  State.counters["CPU / Latin"] = KoreanTimes.CpuSeconds / LatinTimes.CpuSeconds;
  State.counters["wall / Latin"] = KoreanTimes.Seconds / LatinTimes.Seconds;
  if (Workers == OneThread) {
    const auto [Parts, OnePart] = LeastInTurns(Print, PrintKorean, PrintOnePart);
    State.counters["CPU / one part"] = Parts.CpuSeconds / OnePart.CpuSeconds;
    State.counters["wall / one part"] = Parts.Seconds / OnePart.Seconds;
  } else {
    const auto [WithWorkers, Alone] =
        LeastInTurns(Print, PrintKorean, [&] { return PrintInChild(Korean, OneThread, Pdf, MergeFolder()); });
    State.counters["wall / one thread"] = WithWorkers.Seconds / Alone.Seconds;
  }
  constexpr int FlatFrom = 10000;
  if (Count > FlatFrom)
    State.counters["MB over 10k"] =
        Print.PeakMB - PrintInChild(MailingDesign(Csv, FlatFrom, TScript::Korean), Workers, Pdf, MergeFolder()).PeakMB;
}
BENCHMARK(KoreanMailingToPdf)
    ->ArgNames({"records", "workers"})
    ->ArgsProduct({{10000, 100000}, {OneThread, 4}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The bytes of Pdf with its creation date blanked: two prints a second apart
// differ there alone.
QByteArray UndatedBytes(const QString& Pdf)
{
  QFile File(Pdf);
  if (!File.open(QIODevice::ReadOnly))
    return {};
  QByteArray Bytes = File.readAll();
  const QByteArray Date = "/CreationDate (";
  const qsizetype Start = Bytes.indexOf(Date);
  const qsizetype End = Start < 0 ? -1 : Bytes.indexOf(')', Start);
  if (End > Start)
    Bytes.replace(Start + Date.size(), End - Start - Date.size(), QByteArray(End - Start - Date.size(), '0'));
  return Bytes;
}

// Whether two PDFs of Sheets pages draw the same pixels: the first, middle
// and last sheets rendered alike from each and compared byte for byte.
bool SameSheetPixels(const QString& PdfA, const QString& PdfB, int Sheets)
{
  QTemporaryDir Pages;
  for (const int Sheet : {1, (Sheets + 1) / 2, Sheets}) {
    QByteArray Drawn[2];
    const QString Pdfs[2] = {PdfA, PdfB};
    for (int n = 0; n < 2; ++n) {
      const QString Prefix = Pages.filePath(QString::number(n));
      const QString Number = QString::number(Sheet);
      ProgramOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                                 QStringLiteral("-singlefile"), QStringLiteral("-f"), Number,
                                                 QStringLiteral("-l"), Number, Pdfs[n], Prefix});
      QFile Image(Prefix + QStringLiteral(".pgm"));
      if (!Image.open(QIODevice::ReadOnly))
        return false;
      Drawn[n] = Image.readAll();
    }
    if (Drawn[0].isEmpty() || Drawn[0] != Drawn[1])
      return false;
  }
  return true;
}

// The Latin mailing printed on one thread by this program and by the one
// VM_BENCH_BASELINE names (this benchmark program built from an earlier
// version), the same design and records, in turns: the ratios of the least
// of a few runs each say what the later version takes of the earlier one's
// time. Both PDFs must be the same bytes, or at least draw the same pixels.
void MailingAgainstBaseline(benchmark::State& State)
{
  const QString Baseline = qEnvironmentVariable("VM_BENCH_BASELINE");
  const int Count = static_cast<int>(State.range(0));
  const QString Design = MailingDesign(Csv, Count);
  const QString Pdf = MergeFolder() + QStringLiteral("/this.pdf");
  const QString BaselinePdf = MergeFolder() + QStringLiteral("/baseline.pdf");
  const TChildPrint Print =
      TimedPrint(State, Design, OneThread, Pdf, [](const TChildPrint& Run) { return Run.PrintSeconds; });
  if (!Print.Opened)
    return;
  bool BaselinePrinted = true;
  const auto [This, Before] = LeastInTurns(
      Print, [&] { return PrintInChild(Design, OneThread, Pdf, MergeFolder()); },
      [&] {
        const TChildPrint Earlier = PrintInChild(Design, OneThread, BaselinePdf, MergeFolder(), 0, Baseline);
        BaselinePrinted = BaselinePrinted && Earlier.Opened;
        return Earlier;
      },
      3);
  if (!BaselinePrinted) {
    State.SkipWithError("the baseline program did not print");
    return;
  }
  if (const QString Wrong = CheckMailingPdf(Pdf, Count); !Wrong.isEmpty()) {
    const std::string Reason = Wrong.toStdString();
    State.SkipWithError(Reason.c_str());
    return;
  }
  const QByteArray Bytes = UndatedBytes(Pdf);
  const bool SameBytes = !Bytes.isEmpty() && Bytes == UndatedBytes(BaselinePdf);
  const int Sheets = (Count + LabelsPerAddressSheet - 1) / LabelsPerAddressSheet;
  const bool SamePixels = SameBytes || SameSheetPixels(Pdf, BaselinePdf, Sheets);
  State.counters["print CPU s"] = This.PrintCpuSeconds;
  State.counters["baseline print CPU s"] = Before.PrintCpuSeconds;
  State.counters["CPU / baseline"] = This.PrintCpuSeconds / Before.PrintCpuSeconds;
  State.counters["wall / baseline"] = This.PrintSeconds / Before.PrintSeconds;
  State.counters["program CPU / baseline"] = This.CpuSeconds / Before.CpuSeconds;
  State.counters["same bytes"] = SameBytes;
  State.counters["same pixels"] = SamePixels;
  if (!SamePixels)
    State.SkipWithError("the print draws other pixels than the baseline's");
}

// Measured when VM_BENCH_BASELINE names the benchmark program of an earlier version.
const bool BaselineRegistered = [] {
  if (qEnvironmentVariableIsSet("VM_BENCH_BASELINE"))
    benchmark::RegisterBenchmark("MailingAgainstBaseline", MailingAgainstBaseline)
        ->ArgNames({"records"})
        ->Args({10000})
        ->Args({100000})
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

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
