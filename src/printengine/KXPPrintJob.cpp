#include "printengine/KXPPrintJob.h"

#include "platform/Exceptions.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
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

// The PDF file a job's printer writes, under a name of its own beside the
// chosen one until the job commits it: on the same disk, so that taking the
// chosen name replaces any file of that name in one step.
class TKXPPrintJob::TPdfFileOutput {
public:
  // None when the printer writes no PDF file of its own; a device of a kind
  // of its own may take sheets its own way and is left alone.
  static std::unique_ptr<TPdfFileOutput> For(QPrinter& Device)
  {
    if (typeid(Device) != typeid(QPrinter) || Device.outputFormat() != QPrinter::PdfFormat ||
        Device.outputFileName().isEmpty())
      return nullptr;
    return std::unique_ptr<TPdfFileOutput>(new TPdfFileOutput(Device));
  }

  // The printer gets its chosen name back; a file not committed goes.
  ~TPdfFileOutput()
  {
    FDevice.setOutputFileName(FChosen);
    if (!FCommitted)
      QFile::remove(FWritten);
  }
  TPdfFileOutput(const TPdfFileOutput&) = delete;
  TPdfFileOutput& operator=(const TPdfFileOutput&) = delete;

  // The written file takes the chosen name; raises EKXError when it cannot.
  void Commit()
  {
    if (std::rename(QFile::encodeName(FWritten).constData(), QFile::encodeName(FChosen).constData()) != 0)
      throw EKXError(QStringLiteral("The PDF file could not be written as %1: %2")
                         .arg(FChosen, QString::fromLocal8Bit(std::strerror(errno))));
    FCommitted = true;
  }

private:
  // Names drawn at random meet a file of the same name this often at most.
  static constexpr int MostAttempts = 16;

  explicit TPdfFileOutput(QPrinter& Device) : FDevice(Device), FChosen(Device.outputFileName())
  {
    const QFileInfo Chosen(FChosen);
    // Made new here, with the permissions any new file of the user's gets.
    for (int Attempt = 1; FWritten.isEmpty(); ++Attempt) {
      const QString Name =
          Chosen.absoluteDir().filePath(QStringLiteral(".%1.%2.part")
                                            .arg(Chosen.fileName())
                                            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
      QFile Reserved(Name);
      if (Reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        FWritten = Name;
      else if (!QFile::exists(Name) || Attempt == MostAttempts)
        throw EKXError(QStringLiteral("The PDF file could not be written in %1: %2")
                           .arg(Chosen.absolutePath(), Reserved.errorString()));
    }
    FDevice.setOutputFileName(FWritten);
  }

  QPrinter& FDevice;
  QString FChosen;
  QString FWritten;
  bool FCommitted = false;
};

TKXPPrintJob::TKXPPrintJob(TKXPPrinter& Printer, const QString& Title)
    : FPrinter(Printer), FWriter(Printer, Title), FPdfFile(TPdfFileOutput::For(Printer.Device()))
{
}

TKXPPrintJob::~TKXPPrintJob()
{
  Stop();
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
    for (int Page = First; Page <= Last; ++Page)
      FWriter.Send(Preview, Page);
  });
}

void TKXPPrintJob::AddPages(TKXPPreview& Preview)
{
  AddPages(Preview, 1, Preview.NumPages());
}

void TKXPPrintJob::EndDocument(bool Deliver)
{
  FFinished = true;
  const auto End = [this, Deliver] { Deliver ? FWriter.End() : FWriter.Abort(); };
  if (FDevice)
    OnDevice(End);
  else
    End();
}

void TKXPPrintJob::Finish()
{
  if (FFinished)
    return;
  EndDocument(true);
  if (FPdfFile) {
    // A job that sent nothing made no document: there is no file to put in place.
    if (FWriter.Sheets() > 0)
      FPdfFile->Commit();
    FPdfFile.reset();
  }
}

void TKXPPrintJob::Stop()
{
  if (FFinished)
    return;
  try {
    EndDocument(false);
  } catch (...) {
    // What was sent is given up whatever ending it raised.
  }
  FPdfFile.reset();
}
