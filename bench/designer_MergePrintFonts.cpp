#include "designer/print/KXDSheetPipeline.h"
#include "support/BenchSupport.h"
#include "support/MergePrinting.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// What a merge print to PDF costs in file size when its sheets are laid out
// side by side on every core, against the same print on one thread: the one
// writer embeds every font once either way.
namespace {

QString Scratch()
{
  static QTemporaryDir Dir;
  return Dir.path();
}

QString RecordName(int Record)
{
  return QStringLiteral("Addressee%1").arg(Record);
}

QString RecordCode(int Record)
{
  return QStringLiteral("N%1").arg(Record, 9, 10, QLatin1Char('0'));
}

// Records with a name, a town and a code.
QString AddressList(int Count)
{
  const QString File = Scratch() + QStringLiteral("/Addresses%1.csv").arg(Count);
  WriteRecords(File, "Name,Town,Code\n", Count, [](QByteArray& Line, int Record) {
    Line += RecordName(Record).toLatin1() + ",Harbour Town " + QByteArray::number(Record % 113) + ',' +
            RecordCode(Record).toLatin1() + '\n';
  });
  return File;
}

// The name centred over the town, both merged from the list, and the code as a Code 128 below.
QString AddressDesign(int Count)
{
  const QString File = Scratch() + QStringLiteral("/Addresses%1.vt9").arg(Count);
  if (QFile::exists(File))
    return File;
  ChildPeakMB([&] {
    WriteMergeDesign(File, Scratch(), AddressList(Count), QStringLiteral("Addresses%1#csv").arg(Count),
                     {{"Name", 2, 58, 5.5L, taCenter}, {"Town", 8, 58, 5.5L, taCenter}}, {"Code", 15, 45, 8});
  });
  return File;
}

// What is wrong with the print of Count records, empty when nothing is: its
// sheet count, the names on its first and last sheets and their barcodes.
QString Fault(const QString& Pdf, int Count)
{
  const int Sheets = (Count + LabelsPerAddressSheet - 1) / LabelsPerAddressSheet;
  if (PdfPageCount(Pdf) != Sheets)
    return QStringLiteral("%1 has not %2 pages").arg(Pdf).arg(Sheets);
  for (const auto& [Sheet, Record] : {std::pair{1, 1}, {Sheets, Count}}) {
    const QString Page = QString::number(Sheet);
    const QString Text =
        ProgramOutput(QStringLiteral("pdftotext"), {QStringLiteral("-f"), Page, QStringLiteral("-l"), Page, Pdf, "-"});
    if (!Text.contains(RecordName(Record)) || !Text.contains(QStringLiteral("Harbour Town")))
      return QStringLiteral("sheet %1 does not read %2").arg(Sheet).arg(RecordName(Record));
    if (!PageBarcodes(Pdf, Sheet).contains(QStringLiteral("CODE-128:") + RecordCode(Record)))
      return QStringLiteral("sheet %1 has no barcode of %2").arg(Sheet).arg(RecordCode(Record));
  }
  return {};
}

int EmbeddedFontCount(const QString& Pdf)
{
  return static_cast<int>(ProgramOutput(QStringLiteral("pdffonts"), {Pdf}).split('\n', Qt::SkipEmptyParts).size()) - 2;
}

// The print laid out by every free core's worker, timed; the one-thread
// print of the same records is made once to compare sizes with.
void EveryCorePdfAgainstOneThread(benchmark::State& State)
{
  const int Count = static_cast<int>(State.range(0));
  const QString EveryCore = Scratch() + QStringLiteral("/every-core.pdf");
  const QString OneThread = Scratch() + QStringLiteral("/one-thread.pdf");
  PrintInChild(AddressDesign(Count), 0, OneThread, Scratch());
  PrintInChild(AddressDesign(Count), CoreSheetWorkers(), EveryCore, Scratch());
  for (const QString& Pdf : {OneThread, EveryCore})
    if (const QString Wrong = Fault(Pdf, Count); !Wrong.isEmpty()) {
      State.SkipWithError(Wrong.toStdString().c_str());
      return;
    }
  for (auto _ : State)
    PrintInChild(AddressDesign(Count), CoreSheetWorkers(), EveryCore, Scratch());
  const double EveryCoreKB = static_cast<double>(QFileInfo(EveryCore).size()) / 1024;
  const double OneThreadKB = static_cast<double>(QFileInfo(OneThread).size()) / 1024;
  State.counters["every-core KB"] = EveryCoreKB;
  State.counters["one-thread KB"] = OneThreadKB;
  State.counters["every-core/one-thread"] = EveryCoreKB / OneThreadKB;
  State.counters["every-core fonts"] = EmbeddedFontCount(EveryCore);
  State.counters["one-thread fonts"] = EmbeddedFontCount(OneThread);
  State.counters["workers"] = CoreSheetWorkers();
}
BENCHMARK(EveryCorePdfAgainstOneThread)
    ->ArgNames({"records"})
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
