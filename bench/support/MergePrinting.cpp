/*
 * Writes merge data and designs, prints a design in a child process with its timings, and reads
 * finished PDFs back through command-line tools. PrintInChild starts the benchmark program anew,
 * PrintMerge does the printing there, and the two share a text file of figures in the given
 * folder. The order of those figures is a contract between writer and reader, as is the order of
 * the arguments.
 */
#include "support/MergePrinting.h"

#include "designer/page/KXDesignContainer.h"
#include "designer/print/KXDPrintDriver.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDBarcode.h"
#include "document/KXDData.h"
#include "support/AddressStock.h"
#include "support/BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/resource.h>

// Streams the records through one buffer, so memory stays near the flush size however large Count
// is. AppendRecord must add to the line it is given, which may already hold earlier records.
void WriteRecords(const QString& File, const QByteArray& Header, int Count,
                  const std::function<void(QByteArray& Line, int Record)>& AppendRecord)
{
  constexpr qsizetype Flush = 1 << 20;
  QFile Out(File);
  Out.open(QIODevice::WriteOnly);
  QByteArray Buffer;
  Buffer.reserve(Flush + 4096);
  Buffer += Header;
  for (int Record = 1; Record <= Count; ++Record) {
    AppendRecord(Buffer, Record);
    // Tested after a whole record, so a write never splits one.
    if (Buffer.size() >= Flush) {
      Out.write(Buffer);
      Buffer.clear();
    }
  }
  // The rest below the threshold; with a Count of 0 this is the header alone.
  Out.write(Buffer);
}

void WriteMergeDesign(const QString& DesignFile, const QString& Folder, const QString& DataFile, const QString& Table,
                      const std::vector<TMergedLine>& Lines, const TMergedCode& Code, const QString& Family)
{
  TKXDesigner Designer;
  Designer.Page().FollowStoredOrientation();
  Designer.Page().LabelFiles().StoreIn(Folder + QLatin1Char('/'));
  Designer.Page().LabelFiles().NumberPage(1);
  TakeSheet(Designer.Page(), AddressStock());
  Designer.Page().NameLinkedData(DataFile, Table);
  // Millimetres from the label's edge. CheckMailingPdf expects the same 3: with the stock's margin
  // of 4.7625 it looks for the first name at 7.7625 mm.
  const long double Left = 3;
  for (const TMergedLine& Line : Lines) {
    // The designer takes over the object, so the plain pointer is good only while Designer lives.
    auto* Text = static_cast<TKXData*>(Designer.AdoptObject(std::make_unique<TKXData>(Designer.Page())));
    Text->SetObjectBounds(Left, Line.TopMM, Line.WidthMM, Line.HeightMM);
    Text->SetAlignment(Line.Alignment);
    Text->SetDataField(QString::fromLatin1(Line.Field));
    // An empty Family keeps the font the object came with.
    if (!Family.isEmpty()) {
      QFont Font = Text->Font();
      Font.setFamily(Family);
      Text->SetFont(Font);
    }
  }
  auto* Barcode = static_cast<TKXBarcode*>(Designer.AdoptObject(std::make_unique<TKXBarcode>(Designer.Page())));
  Barcode->SetObjectBounds(Left, Code.TopMM, Code.WidthMM, Code.HeightMM);
  Barcode->SetbcType(7); // Code 128
  Barcode->SetbcBackgroundColor(clWhite);
  Barcode->SetDataGubun(TKXDataGubun::dgField);
  Barcode->SetDataField(QString::fromLatin1(Code.Field));
  QFile Out(DesignFile);
  Out.open(QIODevice::WriteOnly);
  DesignContainer::Write(Out, 1, false, QByteArrayLiteral("9.0.0"),
                         [&](int, QIODevice& Device) { return Designer.Page().Files().WriteContainerRecord(Device); });
}

// User and system time of all this process's threads together, so with several workers it can grow
// faster than the clock on the wall.
double ProcessCpuSeconds()
{
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  const auto Seconds = [](const timeval& Time) { return static_cast<double>(Time.tv_sec) + Time.tv_usec / 1e6; };
  return Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
}

// Counts the calling thread alone, so two readings can be subtracted only when both come from the
// same thread.
double ThreadCpuSeconds()
{
  timespec Time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Time);
  return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_nsec) / 1e9;
}

namespace {

// The child program of PrintInChild: its arguments are the design, the
// workers, the PDF, the folder and the sheets of each part; it writes its
// figures to "times" there.
void PrintMerge(const QStringList& Arguments)
{
  const QString Design = Arguments.value(0);
  const int Workers = Arguments.value(1).toInt();
  const QString Pdf = Arguments.value(2);
  const QString Folder = Arguments.value(3);
  QElapsedTimer Clock;
  Clock.start();
  TKXPrintDriver Driver(Folder + QStringLiteral("/driver/"));
  // Leaves without a "times" file; the program still ends with 0, and the absent file is what
  // tells PrintInChild.
  if (!Driver.Open(Design).isEmpty())
    return;
  // These readings are the baselines that part opening from printing.
  const double Opened = Clock.nsecsElapsed() / 1e9;
  const double CpuOpened = ProcessCpuSeconds();
  const double SerialOpened = ThreadCpuSeconds();
  // Must be read before ForgetPeakMemory, which would lose the peak of opening.
  const double OpenPeakMB = PeakResidentMB();
  ForgetPeakMemory();
  Driver.SetSheetWorkers(Workers);
  Driver.SetSheetsPerPart(Arguments.value(4).toInt());
  // Sheets are laid out on several threads, not always in order: the latest counts.
  std::atomic<qint64> LastLaidOut{0};
  // Each worker's processor time as it finished its latest sheet.
  std::mutex WorkersLock;
  // Keyed by thread, as a worker reports once per sheet but counts once in the figures.
  std::map<std::thread::id, double> WorkerCpu;
  const std::thread::id Caller = std::this_thread::get_id();
  Driver.SetOnSheetLaidOut([&](int) {
    const qint64 Now = Clock.nsecsElapsed();
    qint64 Was = LastLaidOut.load();
    // Keeps the maximum without a lock. If Was is 5, Now is 7 and another thread stores 8 first,
    // the exchange fails, Was becomes 8 and the loop ends.
    while (Was < Now && !LastLaidOut.compare_exchange_weak(Was, Now)) {
    }
    // The calling thread's time is already reported as the serial figure, so it is not listed as a
    // worker too.
    if (std::this_thread::get_id() == Caller)
      return;
    const double Cpu = ThreadCpuSeconds();
    const std::lock_guard<std::mutex> Hold(WorkersLock);
    // Thread time is cumulative, so overwriting leaves the total up to the latest sheet.
    WorkerCpu[std::this_thread::get_id()] = Cpu;
  });
  TKXPrintOptions Options;
  Options.Mode = TKXPrintMode::Data;
  Driver.PrintToPdf(Pdf, Options);
  // Taken before the file is opened, so writing the figures is not counted as printing.
  const qint64 Ended = Clock.nsecsElapsed();
  QFile Out(Folder + QStringLiteral("/times"));
  Out.open(QIODevice::WriteOnly);
  // Seven figures with single spaces between: opening, printing, processor time of printing, time
  // after the last layout, this thread's processor time, then both peaks. Opened at 2 s and ended
  // at 10 s gives 8 for printing.
  Out.write(QByteArray::number(Opened) + ' ' + QByteArray::number(Ended / 1e9 - Opened) + ' ' +
            QByteArray::number(ProcessCpuSeconds() - CpuOpened) + ' ' +
            QByteArray::number(static_cast<double>(Ended - LastLaidOut.load()) / 1e9) + ' ' +
            QByteArray::number(ThreadCpuSeconds() - SerialOpened) + ' ' + QByteArray::number(OpenPeakMB) + ' ' +
            QByteArray::number(PeakResidentMB()));
  // One more figure for each worker thread, so their number varies; they must stay last.
  for (const auto& [Thread, Cpu] : WorkerCpu)
    Out.write(' ' + QByteArray::number(Cpu));
}

// Runs before main, in parent and child alike, so the new process knows the name.
const bool PrintMergeRegistered = RegisterChildMain("merge-print", PrintMerge);

} // namespace

TChildPrint PrintInChild(const QString& Design, int Workers, const QString& Pdf, const QString& Folder,
                         int SheetsPerPart, const QString& OtherProgram)
{
  const QString Times = Folder + QStringLiteral("/times");
  QDir().mkpath(Folder + QStringLiteral("/driver/"));
  // A file left by an earlier print would otherwise pass for this one's figures when the child
  // fails.
  QFile::remove(Times);
  TChildPrint Print;
  const TChildProgram Program = RunChildProgram(
      "merge-print", {Design, QString::number(Workers), Pdf, Folder, QString::number(SheetsPerPart)}, OtherProgram);
  QFile In(Times);
  // On failure the result keeps its defaults.
  if (!PrintMergeRegistered || !Program.Exited || !In.open(QIODevice::ReadOnly))
    return Print;
  const QList<QByteArray> Read = In.readAll().split(' ');
  Print.Opened = true;
  Print.OpenSeconds = Read.value(0).toDouble();
  Print.PrintSeconds = Read.value(1).toDouble();
  Print.PrintCpuSeconds = Read.value(2).toDouble();
  Print.AfterLayoutSeconds = Read.value(3).toDouble();
  Print.SerialCpuSeconds = Read.value(4).toDouble();
  Print.OpenPeakMB = Read.value(5).toDouble();
  Print.PrintPeakMB = Read.value(6).toDouble();
  // Whatever follows the seven fixed figures belongs to workers: nine figures mean two of them.
  for (qsizetype n = 7; n < Read.size(); ++n)
    Print.WorkerCpuSeconds.push_back(Read.at(n).toDouble());
  Print.ProcessCpuSeconds = Program.CpuSeconds;
  Print.ProcessSeconds = Program.Seconds;
  // The peak before the print was set aside when the print began.
  Print.PeakMB = std::max(Program.PeakMB, Print.OpenPeakMB);
  return Print;
}

// Waits for the program and returns its standard output as UTF-8; one that cannot be started gives
// an empty string.
QString ProgramOutput(const QString& Program, const QStringList& Arguments)
{
  QProcess Process;
  Process.start(Program, Arguments);
  // The words of a million records' 33,334 sheets take pdftotext over five minutes.
  constexpr int MostMilliseconds = 30 * 60 * 1000;
  Process.waitForFinished(MostMilliseconds);
  return QString::fromUtf8(Process.readAllStandardOutput());
}

int PdfPageCount(const QString& Pdf)
{
  static const QRegularExpression Pages(QStringLiteral("Pages:\\s+(\\d+)"));
  // A line such as "Pages: 34" gives 34; without a match the empty capture becomes 0, which
  // callers see as a wrong count.
  return Pages.match(ProgramOutput(QStringLiteral("pdfinfo"), {Pdf})).captured(1).toInt();
}

QStringList PageBarcodes(const QString& Pdf, int Page)
{
  // The image lies beside the PDF under one fixed name, so each call overwrites the last page
  // drawn.
  const QString Prefix = Pdf + QStringLiteral("-check");
  const QString Number = QString::number(Page);
  ProgramOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                             QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                             QStringLiteral("-f"), Number, QStringLiteral("-l"), Number, Pdf, Prefix});
  QStringList Symbols =
      ProgramOutput(QStringLiteral("zbarimg"), {QStringLiteral("-q"), Prefix + QStringLiteral(".png")})
          .split('\n', Qt::SkipEmptyParts);
  // The decoder's order need not follow the labels, so callers compare with a sorted list.
  Symbols.sort();
  return Symbols;
}
