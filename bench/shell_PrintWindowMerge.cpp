// A merge printed from the print window, as a user prints it: the design
// opened in the main window, which shows its records in the merge grid, the
// print window opened from the Print command and its Print pressed with the
// PDF file chosen. Each size runs in a process of its own, so that its peak
// memory is the whole program's while it prints that many records.
#include "common/UDataManagement.h"
#include "datamerge/KXDataGridModel.h"
#include "designer/print/KXDSheetPipeline.h"
#include "platform/MessagePresenter.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "shell/KXMergeSet.h"
#include "shell/uMain.h"
#include "shell/uPrnPreview.h"
#include "support/BenchSupport.h"
#include "support/FakeShellServices.h"
#include "support/MailingMerge.h"
#include "support/MergePrinting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// Every box is answered with the answer that changes nothing, and counted:
// a print that asked anything did not print what it was meant to.
class TCountingPresenter : public TMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest& Request) override
  {
    ++Shown;
    Last = Request.Text;
    return Request.Buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::No;
  }
  int Shown = 0;
  QString Last;
};

struct TWindowPrint {
  bool Printed = false;
  int GridRecords = 0;
  double OpenSeconds = 0;
  double PrintSeconds = 0;
  double PrintCpuSeconds = 0;
  double PeakMB = 0;
  QString Problem;
};

// In the child: the main window on settings, documents and a catalogue of
// its own, the design opened, and its records printed from the print window.
void PrintFromWindow(const QString& Design, const QString& Pdf, const QString& Times)
{
  QTemporaryDir Home;
  SetRegistryFolder(Home.filePath(QStringLiteral("settings")));
  SetDocumentsFolder(Home.filePath(QStringLiteral("Documents")));
  const QString Catalogue = Home.filePath(QStringLiteral("Quorvel.sqlite"));
  QFile::copy(QStringLiteral(VM_CATALOGUE_FILE), Catalogue);
  auto* Presenter = new TCountingPresenter;
  SetMessagePresenter(std::unique_ptr<TMessagePresenter>(Presenter));
  TFakeShellServices Host;
  TfrmDM DataModule(&Host);
  frmDM = &DataModule;
  DataModule.connQuorvel.Open(Catalogue);
  TWindowPrint Print;
  {
    TfrmMain Window(QStringList{QStringLiteral("vez")});
    Window.show();
    QCoreApplication::processEvents();
    Window.HideBackstage();
    // The main window opens a design container by its own extension.
    const QString Opening = Home.filePath(QStringLiteral("Mailing.kvf"));
    QFile::copy(Design, Opening);
    QElapsedTimer Clock;
    Clock.start();
    const bool Opened = Window.OpenDesignFile(Opening, false);
    QCoreApplication::processEvents();
    Print.OpenSeconds = Clock.nsecsElapsed() / 1e9;
    Print.GridRecords = Window.MergeSet().Active() ? Window.MergeSet().dsActiveMember->RecordCount() : 0;
    if (Opened && Print.GridRecords > 0) {
      // The print window is modal: it is used once it shows.
      QTimer Poll;
      QObject::connect(&Poll, &QTimer::timeout, [&] {
        auto* Preview = qobject_cast<TfrmPrnPreview*>(QApplication::activeModalWidget());
        if (Preview == nullptr || !Preview->isVisible())
          return;
        Poll.stop();
        Preview->cbPrinterName->setCurrentText(PdfFileEntry);
        Preview->AskPdfFileName = [&Pdf] { return Pdf; };
        const double CpuBefore = ProcessCpuSeconds();
        Clock.restart();
        Preview->btnPrint->click();
        Print.PrintSeconds = Clock.nsecsElapsed() / 1e9;
        Print.PrintCpuSeconds = ProcessCpuSeconds() - CpuBefore;
        Print.Printed = !Preview->isVisible();
        if (!Print.Printed)
          Preview->reject();
      });
      Poll.start(10);
      Window.Action(QStringLiteral("lbtnPrint"))->trigger();
    }
    if (Presenter->Shown > 0)
      Print.Problem = Presenter->Last;
    Window.Document().SetModified(false);
    Window.close();
  }
  frmDM = nullptr;
  QFile Out(Times);
  Out.open(QIODevice::WriteOnly);
  Out.write(QByteArray::number(Print.Printed) + '\n' + QByteArray::number(Print.GridRecords) + '\n' +
            QByteArray::number(Print.OpenSeconds) + '\n' + QByteArray::number(Print.PrintSeconds) + '\n' +
            QByteArray::number(Print.PrintCpuSeconds) + '\n' + Print.Problem.toUtf8());
}

TWindowPrint PrintFromWindowInChild(const QString& Design, const QString& Pdf)
{
  const QString Times = MergeFolder() + QStringLiteral("/window-times");
  QFile::remove(Times);
  QFile::remove(Pdf);
  TWindowPrint Print;
  Print.PeakMB = ChildPeakMB([&] { PrintFromWindow(Design, Pdf, Times); });
  QFile In(Times);
  if (!In.open(QIODevice::ReadOnly))
    return Print;
  const QList<QByteArray> Read = In.readAll().split('\n');
  Print.Printed = Read.value(0).toInt() != 0;
  Print.GridRecords = Read.value(1).toInt();
  Print.OpenSeconds = Read.value(2).toDouble();
  Print.PrintSeconds = Read.value(3).toDouble();
  Print.PrintCpuSeconds = Read.value(4).toDouble();
  Print.Problem = QString::fromUtf8(Read.value(5));
  return Print;
}

// Memory is flat in the records: the print window's print of a larger
// mailing holds within a few megabytes of what ten thousand records hold,
// the merge grid and its records included.
constexpr int FlatFrom = 10000;
constexpr double FlatWithinMB = 5;

void PrintWindowMergeToPdf(benchmark::State& State)
{
  const int Count = static_cast<int>(State.range(0));
  const QString Design = MailingDesign(Sqlite, Count);
  const QString Pdf = MergeFolder() + QStringLiteral("/window.pdf");
  TWindowPrint Print;
  for (auto _ : State) {
    Print = PrintFromWindowInChild(Design, Pdf);
    if (Print.GridRecords != Count || !Print.Printed || !Print.Problem.isEmpty()) {
      const std::string Reason = QStringLiteral("the grid showed %1 records, printed: %2 %3")
                                     .arg(Print.GridRecords)
                                     .arg(Print.Printed ? QStringLiteral("yes") : QStringLiteral("no"), Print.Problem)
                                     .toStdString();
      State.SkipWithError(Reason.c_str());
      return;
    }
    State.SetIterationTime(Print.PrintSeconds);
  }
  if (const QString Wrong = CheckMailingPdf(Pdf, Count); !Wrong.isEmpty()) {
    const std::string Reason = Wrong.toStdString();
    State.SkipWithError(Reason.c_str());
    return;
  }
  State.counters["workers"] = CoreSheetWorkers();
  State.counters["open s"] = Print.OpenSeconds;
  State.counters["print s"] = Print.PrintSeconds;
  State.counters["print CPU s"] = Print.PrintCpuSeconds;
  State.counters["print labels/s"] = Count / Print.PrintSeconds;
  State.counters["peak MB"] = Print.PeakMB;
  if (Count > FlatFrom) {
    const double GrowthMB = Print.PeakMB - PrintFromWindowInChild(MailingDesign(Sqlite, FlatFrom), Pdf).PeakMB;
    State.counters["MB over 10k"] = GrowthMB;
    if (GrowthMB > FlatWithinMB)
      State.SetLabel("memory grows with the records");
  }
}
BENCHMARK(PrintWindowMergeToPdf)
    ->ArgNames({"records"})
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A million records take minutes: measured when VM_BENCH_MILLION is set.
const bool MillionRegistered = [] {
  if (qEnvironmentVariableIsSet("VM_BENCH_MILLION"))
    benchmark::RegisterBenchmark("PrintWindowMergeToPdf", PrintWindowMergeToPdf)
        ->ArgNames({"records"})
        ->Arg(1000000)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

} // namespace
