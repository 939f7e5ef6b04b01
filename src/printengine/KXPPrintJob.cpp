#include "printengine/KXPPrintJob.h"

#include "platform/Exceptions.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrintSegment.h"
#include "printengine/KXPPrinter.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <typeinfo>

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

TKXPPrintJob::TKXPPrintJob(TKXPPrinter& Printer, const QString& Title)
    : FPrinter(Printer), FTitle(Title), FWriter(Printer, Title)
{
}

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

int TKXPPrintJob::PixelsPerInch() const
{
  return FPrinter.PixelsPerInchX();
}

void TKXPPrintJob::AddPages(TKXPPreview& Preview, int First, int Last)
{
  OnDevice([&] {
    for (int Page = First; Page <= Last; ++Page) {
      FWriter.Send(Preview, Page);
      FSheetPlaces.push_back({OwnFile, FWriter.Sheets() - 1});
    }
  });
}

void TKXPPrintJob::AddPages(TKXPPreview& Preview)
{
  AddPages(Preview, 1, Preview.NumPages());
}

void TKXPPrintJob::Finish()
{
  if (FFinished)
    return;
  FFinished = true;
  if (FDevice)
    OnDevice([this] { FWriter.End(); });
  else
    FWriter.End();
  if (FHasSegments) {
    // What the segments' threads freed goes back first: the join does not reuse it.
    TLargeBufferHeap::GiveBack();
    // A segment's file is named by its number, so that a long print keeps
    // no name of a file until the join.
    std::vector<QString> Files{FPrinter.Device().outputFileName()};
    for (int Segment = 1; Segment <= FSegmentCount; ++Segment)
      Files.push_back(SegmentFile(Segment));
    JoinPdfPages(Files, FSheetPlaces, Files.front());
  }
}

bool TKXPPrintJob::WritesInSegments() const
{
  const QPrinter& Device = FPrinter.Device();
  // A device of a kind of its own may take sheets its own way: it gets every sheet itself.
  return !FSegmentsRefused && typeid(Device) == typeid(QPrinter) && Device.outputFormat() == QPrinter::PdfFormat &&
         !Device.outputFileName().isEmpty();
}

std::unique_ptr<TKXPPrintSegment> TKXPPrintJob::NewSegment()
{
  const std::lock_guard<std::mutex> Hold(FSegmentsLock);
  if (!FSegmentsFolder) {
    // Beside the document, on the disk it goes to, not in a temporary folder that may be memory.
    const QString Beside = QFileInfo(FPrinter.Device().outputFileName()).absolutePath();
    auto Folder = std::make_unique<QTemporaryDir>(Beside + QStringLiteral("/.print-XXXXXX"));
    if (!Folder->isValid())
      throw EKXError(QStringLiteral("The PDF file could not be written in %1: %2").arg(Beside, Folder->errorString()));
    FSegmentsFolder = std::move(Folder);
  }
  ++FSegmentCount;
  return std::make_unique<TKXPPrintSegment>(FSegmentCount, SegmentFile(FSegmentCount), FPrinter.Device(), FTitle);
}

QString TKXPPrintJob::SegmentFile(int Segment) const
{
  return FSegmentsFolder->filePath(QStringLiteral("segment%1.pdf").arg(Segment));
}

void TKXPPrintJob::AddSegmentSheet(int Segment, int Page)
{
  FSheetPlaces.push_back({Segment, Page});
  FHasSegments = true;
}
