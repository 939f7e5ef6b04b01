#include "printengine/KXPPrintJob.h"

#include "platform/Exceptions.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// The preview's page as the printer's paper, named when it matches a standard size.
QPageLayout PaperOf(const TKXPPreview& Preview)
{
  const qreal WidthMM = static_cast<qreal>(Preview.PageWidth().AsMillimeters());
  const qreal HeightMM = static_cast<qreal>(Preview.PageHeight().AsMillimeters());
  const bool Landscape = WidthMM > HeightMM;
  const QSizeF Portrait = Landscape ? QSizeF(HeightMM, WidthMM) : QSizeF(WidthMM, HeightMM);
  const QPageSize Size(Portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(Size, Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
}

} // namespace

// The thread that drives a job's printer: tasks run one after another in
// the order they were posted, until the job ends.
class TKXPPrintJob::TDeviceThread {
public:
  TDeviceThread() : FThread([this] { Run(); }) {}
  ~TDeviceThread()
  {
    {
      const std::lock_guard<std::mutex> Hold(FLock);
      FClosing = true;
    }
    FPosted.notify_all();
    FThread.join();
  }
  TDeviceThread(const TDeviceThread&) = delete;
  TDeviceThread& operator=(const TDeviceThread&) = delete;

  bool IsCurrent() const { return std::this_thread::get_id() == FThread.get_id(); }

  std::future<void> Post(std::function<void()> Task)
  {
    std::packaged_task<void()> Packaged(std::move(Task));
    std::future<void> Done = Packaged.get_future();
    {
      const std::lock_guard<std::mutex> Hold(FLock);
      FTasks.push_back(std::move(Packaged));
    }
    FPosted.notify_one();
    return Done;
  }

private:
  void Run()
  {
    for (;;) {
      std::packaged_task<void()> Task;
      {
        std::unique_lock<std::mutex> Hold(FLock);
        FPosted.wait(Hold, [this] { return FClosing || !FTasks.empty(); });
        if (FTasks.empty())
          return;
        Task = std::move(FTasks.front());
        FTasks.pop_front();
      }
      Task();
    }
  }

  std::mutex FLock;
  std::condition_variable FPosted;
  std::deque<std::packaged_task<void()>> FTasks;
  bool FClosing = false;
  std::thread FThread;
};

TKXPPrintJob::TKXPPrintJob(TKXPPrinter& Printer, const QString& Title) : FPrinter(Printer), FTitle(Title) {}

TKXPPrintJob::~TKXPPrintJob()
{
  try {
    Finish();
  } catch (...) {
    // A destructor cannot raise; Finish raises only what ending the document did.
  }
}

std::future<void> TKXPPrintJob::PostToDevice(std::function<void()> Task)
{
  if (!FDevice)
    FDevice = std::make_unique<TDeviceThread>();
  return FDevice->Post(std::move(Task));
}

void TKXPPrintJob::OnDevice(const std::function<void()>& Task)
{
  if (FDevice && FDevice->IsCurrent()) {
    Task();
    return;
  }
  PostToDevice(Task).get();
}

void TKXPPrintJob::StartSheet(const TKXPPreview& Preview)
{
  QPrinter& Device = FPrinter.Device();
  Device.setFullPage(true);
  Device.setPageLayout(PaperOf(Preview));
  if (FSheets == 0) {
    FPrinter.SetTitle(FTitle);
    FPrinter.BeginDoc();
  } else if (!Device.newPage()) {
    throw EKXError(QStringLiteral("The printer did not take sheet %1.").arg(FSheets + 1));
  }
  ++FSheets;
  constexpr int sheetsBetweenGiveBacks = 32;
  if (FSheets % sheetsBetweenGiveBacks == 0)
    FBuffers.GiveBack();
}

void TKXPPrintJob::AddPages(TKXPPreview& Preview, int First, int Last)
{
  const TDrawState Was = Preview.DrawState;
  Preview.DrawState = dsDirectPrint;
  try {
    OnDevice([&] {
      for (int Page = First; Page <= Last; ++Page) {
        StartSheet(Preview);
        Preview.GetPage(Page).PrintDirect(FPrinter);
      }
    });
  } catch (...) {
    Preview.DrawState = Was;
    throw;
  }
  Preview.DrawState = Was;
}

void TKXPPrintJob::AddPages(TKXPPreview& Preview)
{
  AddPages(Preview, 1, Preview.NumPages());
}

void TKXPPrintJob::Finish()
{
  if (FDevice)
    OnDevice([this] { FPrinter.EndDoc(); });
  else
    FPrinter.EndDoc();
}
