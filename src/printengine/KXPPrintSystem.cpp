#include "printengine/KXPPrintSystem.h"

#include <QEventLoop>
#include <QPrinter>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <algorithm>

namespace {

// No print system can listen below a file that is not a folder: a question
// there fails at once.
constexpr char NowhereServer[] = "/dev/null/no-print-system";

// How long one question for the printers may take before it is asked again.
constexpr int ListingAskMs = 5000;

} // namespace

bool RunWithin(std::function<void()> Work, int WithinMs)
{
  QThread* Asking = QThread::create(std::move(Work));
  QEventLoop Wait;
  bool Finished = false;
  QObject::connect(Asking, &QThread::finished, &Wait, [&Finished, &Wait] {
    Finished = true;
    Wait.quit();
  });
  QObject::connect(Asking, &QThread::finished, Asking, &QObject::deleteLater);
  QTimer::singleShot(WithinMs, &Wait, &QEventLoop::quit);
  Asking->start();
  Wait.exec(QEventLoop::ExcludeUserInputEvents);
  return Finished;
}

std::optional<TKXPPrinterNames> AskPrinterNames(int WithinMs)
{
  const std::unique_ptr<http_t, void (*)(http_t*)> Http(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, WithinMs, nullptr), httpClose);
  if (!Http)
    return TKXPPrinterNames{};
  // A print system that takes the question and never answers lets the question go in the end.
  httpSetTimeout(Http.get(), std::max(1.0, WithinMs / 1000.0), nullptr, nullptr);
  cups_dest_t* Dests = nullptr;
  const int Count = cupsGetDests2(Http.get(), &Dests);
  const ipp_status_t Status = cupsLastError();
  TKXPPrinterNames Found;
  for (int n = 0; n < Count; ++n) {
    QString Name = QString::fromLocal8Bit(Dests[n].name);
    // Named as Qt names a user's saved set of options for a queue.
    if (Dests[n].instance != nullptr)
      Name += QLatin1Char('/') + QString::fromLocal8Bit(Dests[n].instance);
    if (Dests[n].is_default)
      Found.Default = Name;
    Found.Names << Name;
  }
  cupsFreeDests(Count, Dests);
  // A print system without printers says that it found none; any other failure is no answer.
  if (Count == 0 && Status > IPP_STATUS_OK_CONFLICTING && Status != IPP_STATUS_ERROR_NOT_FOUND)
    return std::nullopt;
  return Found;
}

bool PrintSystemAnswers(int WithinMs)
{
  const std::optional<std::optional<TKXPPrinterNames>> Answer =
      AnswerWithin<std::optional<TKXPPrinterNames>>([WithinMs] { return AskPrinterNames(WithinMs); }, WithinMs);
  return Answer && *Answer;
}

TKXPPrintSystemOutOfReach::TKXPPrintSystemOutOfReach() : FServer(cupsServer()), FPort(ippPort())
{
  // libcups keeps the server for each thread: other threads go on asking it.
  cupsSetServer(NowhereServer);
}

TKXPPrintSystemOutOfReach::~TKXPPrintSystemOutOfReach()
{
  cupsSetServer(FServer.constData());
  ippSetPort(FPort);
}

std::unique_ptr<QPrinter> NewPrintDevice()
{
  const TKXPPrintSystemOutOfReach OutOfReach;
  auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  Device->setOutputFormat(QPrinter::PdfFormat);
  return Device;
}

void TKXPPrinterListing::Ask()
{
  // Written by the asking thread before it finishes, read here only once it has.
  const auto Answer = std::make_shared<std::optional<TKXPPrinterNames>>();
  QThread* Asking = QThread::create([Answer] { *Answer = AskPrinterNames(ListingAskMs); });
  // A listing gone before the answer came takes no answer: the thread only ends.
  connect(Asking, &QThread::finished, this, [this, Answer] {
    if (!*Answer) {
      emit NotAnswering();
      QTimer::singleShot(AskAgainMs, this, &TKXPPrinterListing::Ask);
      return;
    }
    FAnswered = true;
    emit Answered(**Answer);
  });
  connect(Asking, &QThread::finished, Asking, &QObject::deleteLater);
  Asking->start();
}
