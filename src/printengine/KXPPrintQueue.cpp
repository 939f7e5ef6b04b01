#include "printengine/KXPPrintQueue.h"

#include "platform/Exceptions.h"
#include "printengine/KXPPrintSystem.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The options the system's print dialog chose (pages per sheet, page set,
// ranges and the driver's own), as Qt's CUPS engine keeps them: name, value, name, value...
constexpr auto CupsOptionsKey = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);
// The print system's option naming the pages of a document it prints.
constexpr char PageRangesOption[] = "page-ranges";

// A queue's name without the instance a user may have saved options under.
QByteArray QueueName(const QString& Printer)
{
  return Printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}

QByteArray InstanceName(const QString& Printer)
{
  return Printer.section(QLatin1Char('/'), 1).toLocal8Bit();
}

// The print system's options for a job of Device, as Qt would send them.
class TJobOptions {
public:
  explicit TJobOptions(const QPrinter& Device)
  {
    const QPageLayout Paper = Device.pageLayout();
    Add("media", Paper.pageSize().key().toLocal8Bit());
    if (Device.copyCount() > 1) {
      Add("copies", QByteArray::number(Device.copyCount()));
      if (Device.collateCopies())
        Add("Collate", "True");
    }
    Add("sides", Sides(Device.duplex(), Paper.orientation()));
    if (Paper.orientation() == QPageLayout::Landscape)
      Add("landscape", "true");
    const QStringList Chosen = Device.printEngine()->property(CupsOptionsKey).toStringList();
    for (qsizetype n = 0; n + 1 < Chosen.size(); n += 2)
      // No pages named is every page: the print system refuses an empty range.
      if (Chosen.at(n) != QLatin1String(PageRangesOption) || !Chosen.at(n + 1).trimmed().isEmpty())
        Add(Chosen.at(n).toLocal8Bit(), Chosen.at(n + 1).toLocal8Bit());
  }
  ~TJobOptions() { cupsFreeOptions(FCount, FOptions); }
  TJobOptions(const TJobOptions&) = delete;
  TJobOptions& operator=(const TJobOptions&) = delete;

  int Count() const { return FCount; }
  cups_option_t* Options() const { return FOptions; }

private:
  static QByteArray Sides(QPrinter::DuplexMode Duplex, QPageLayout::Orientation Orientation)
  {
    switch (Duplex) {
    case QPrinter::DuplexAuto:
      return Orientation == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
      return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
      return "two-sided-short-edge";
    case QPrinter::DuplexNone:
      break;
    }
    return "one-sided";
  }

  void Add(const QByteArray& Name, const QByteArray& Value)
  {
    FCount = cupsAddOption(Name.constData(), Value.constData(), FCount, &FOptions);
  }

  int FCount = 0;
  cups_option_t* FOptions = nullptr;
};

// The reasons a job stands where it does, in the user's words; a reason not
// listed here is left unsaid rather than shown as the print system's keyword.
struct TReasonWords {
  const char* Keyword;
  const char* Words;
};
constexpr TReasonWords ReasonWords[] = {
    {"job-hold-until-specified", "it waits until someone releases it"},
    {"job-held-for-authentication", "it waits for a user name and password"},
    {"cups-held-for-authentication", "it waits for a user name and password"},
    {"job-held-on-create", "it waits to be released"},
    {"printer-stopped", "the printer's queue is stopped"},
    {"job-canceled-by-user", "it was cancelled"},
    {"job-canceled-by-operator", "the printer's administrator cancelled it"},
    {"job-canceled-at-device", "it was cancelled at the printer"},
    {"aborted-by-system", "the print system gave it up"},
    {"document-format-error", "the printer could not read the document"},
    {"document-unprintable-error", "the printer could not print the document"},
};

// The reasons the print system gives for where a job stands, in words.
QString ReasonsInWords(ipp_t* Answer)
{
  QStringList Words;
  ipp_attribute_t* Reasons = ippFindAttribute(Answer, "job-state-reasons", IPP_TAG_KEYWORD);
  for (int n = 0; n < ippGetCount(Reasons); ++n)
    for (const TReasonWords& Reason : ReasonWords)
      if (qstrcmp(ippGetString(Reasons, n, nullptr), Reason.Keyword) == 0 &&
          !Words.contains(QLatin1String(Reason.Words)))
        Words << QLatin1String(Reason.Words);
  // "a", "a and b", "a, b and c".
  const QString Last = Words.isEmpty() ? QString() : Words.takeLast();
  return Words.isEmpty() ? Last : Words.join(QStringLiteral(", ")) + QStringLiteral(" and ") + Last;
}

// Why a job stands where it does: the printer's last message, the job's,
// else its reasons in words. A held job has not reached the printer, whose
// message speaks of another job.
QString JobReason(ipp_t* Answer, TKXPJobStatus::TState State)
{
  if (State != TKXPJobStatus::Held)
    for (const char* Name : {"job-printer-state-message", "job-state-message"})
      if (const char* Text = ippGetString(ippFindAttribute(Answer, Name, IPP_TAG_TEXT), 0, nullptr); Text && *Text)
        return QString::fromUtf8(Text);
  return ReasonsInWords(Answer);
}

bool HasReason(ipp_t* Answer, const char* Keyword)
{
  ipp_attribute_t* Reasons = ippFindAttribute(Answer, "job-state-reasons", IPP_TAG_KEYWORD);
  for (int n = 0; n < ippGetCount(Reasons); ++n)
    if (qstrcmp(ippGetString(Reasons, n, nullptr), Keyword) == 0)
      return true;
  return false;
}

// How long the print system may take to take a connection for a job.
constexpr int ConnectMs = 30000;

// Why the print system stopped taking a document, from the answer it gave on
// Http: it may answer before the program has written all of it and close the
// connection, and then the write's own error says nothing of the cause.
QString SendingStopped(http_t* Http, http_status_t Status)
{
  // libcups keeps the answer it read as its last error, in IPP's terms.
  const bool TooLargeSaid =
      cupsLastError() == IPP_STATUS_ERROR_REQUEST_VALUE || cupsLastError() == IPP_STATUS_ERROR_REQUEST_ENTITY;
  while (Status == HTTP_STATUS_ERROR || Status == HTTP_STATUS_CONTINUE) {
    const http_status_t Answer = httpUpdate(Http);
    if (Answer == HTTP_STATUS_ERROR)
      break;
    Status = Answer;
  }
  if (TooLargeSaid && Status == HTTP_STATUS_ERROR)
    Status = HTTP_STATUS_REQUEST_TOO_LARGE;
  switch (Status) {
  case HTTP_STATUS_REQUEST_TOO_LARGE:
    return QStringLiteral("its spool folder has no room for the document, or the document is larger than it takes.");
  case HTTP_STATUS_ERROR:
  case HTTP_STATUS_CONTINUE:
    return QStringLiteral("the connection to the print system broke off while the document was sent.");
  case HTTP_STATUS_UNAUTHORIZED:
  case HTTP_STATUS_FORBIDDEN:
    return QStringLiteral("this user may not print there.");
  default:
    break;
  }
  return QStringLiteral("it answered \"%1\" (HTTP %2).").arg(QString::fromUtf8(httpStatus(Status))).arg(Status);
}

// Why the print system refused a document it was sent whole, in its own words.
QString FinishRefused(http_t* Http)
{
  if (cupsLastError() == IPP_STATUS_ERROR_REQUEST_VALUE || cupsLastError() == IPP_STATUS_ERROR_REQUEST_ENTITY)
    return SendingStopped(Http, HTTP_STATUS_REQUEST_TOO_LARGE);
  return QString::fromUtf8(cupsLastErrorString());
}

TKXPJobStatus::TState StateOf(ipp_t* Answer)
{
  switch (static_cast<ipp_jstate_t>(ippGetInteger(ippFindAttribute(Answer, "job-state", IPP_TAG_ENUM), 0))) {
  case IPP_JSTATE_HELD:
    return TKXPJobStatus::Held;
  case IPP_JSTATE_PROCESSING:
    return TKXPJobStatus::Printing;
  case IPP_JSTATE_STOPPED:
    return TKXPJobStatus::Stopped;
  case IPP_JSTATE_CANCELED:
    return TKXPJobStatus::Cancelled;
  case IPP_JSTATE_ABORTED:
    return TKXPJobStatus::Aborted;
  case IPP_JSTATE_COMPLETED:
    return TKXPJobStatus::Printed;
  case IPP_JSTATE_PENDING:
    break;
  }
  // A job waiting on a queue the system stopped prints no sooner than one stopped itself.
  return HasReason(Answer, "printer-stopped") ? TKXPJobStatus::Stopped : TKXPJobStatus::Waiting;
}

} // namespace

QString ChosenPageRanges(const QPrinter& Device)
{
  const QStringList Chosen = Device.printEngine()->property(CupsOptionsKey).toStringList();
  for (qsizetype n = 0; n + 1 < Chosen.size(); n += 2)
    if (Chosen.at(n) == QLatin1String(PageRangesOption))
      return Chosen.at(n + 1);
  return {};
}

void ForgetPageRanges(QPrinter& Device)
{
  QStringList Chosen = Device.printEngine()->property(CupsOptionsKey).toStringList();
  for (qsizetype n = 0; n + 1 < Chosen.size();)
    if (Chosen.at(n) == QLatin1String(PageRangesOption))
      Chosen.remove(n, 2);
    else
      n += 2;
  Device.printEngine()->setProperty(CupsOptionsKey, Chosen);
}

void SetPageRanges(QPrinter& Device, const QString& Ranges)
{
  ForgetPageRanges(Device);
  if (Ranges.isEmpty())
    return;
  QStringList Chosen = Device.printEngine()->property(CupsOptionsKey).toStringList();
  Chosen << QLatin1String(PageRangesOption) << Ranges;
  Device.printEngine()->setProperty(CupsOptionsKey, Chosen);
}

bool QueueRefusesJobs(const QString& Name)
{
  cups_dest_t* Dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, QueueName(Name).constData(),
                                       InstanceName(Name).isEmpty() ? nullptr : InstanceName(Name).constData());
  if (Dest == nullptr)
    return false;
  const char* Accepting = cupsGetOption("printer-is-accepting-jobs", Dest->num_options, Dest->options);
  const bool Refuses = Accepting != nullptr && qstrcmp(Accepting, "false") == 0;
  cupsFreeDests(1, Dest);
  return Refuses;
}

bool TKXPQueueHandOver::PrintsToQueue(const QPrinter& Device)
{
  return Device.outputFormat() == QPrinter::NativeFormat && Device.outputFileName().isEmpty() &&
         !Device.printerName().isEmpty();
}

TKXPQueueHandOver::TKXPQueueHandOver(QPrinter& Device) : FDevice(Device), FSpool(std::make_unique<QTemporaryDir>())
{
  if (!FSpool->isValid())
    throw EKXError(QStringLiteral("The document for \"%1\" could not be written: %2")
                       .arg(Device.printerName(), FSpool->errorString()));
  // No ".pdf" ending: Qt would take that for a PDF file and forget the printer.
  FDevice.setOutputFileName(FSpool->filePath(QStringLiteral("document.spool")));
}

TKXPQueueHandOver::~TKXPQueueHandOver()
{
  FDevice.setOutputFileName(QString());
}

TKXPJobStatus QueueJobStatus(const TKXPQueueJob& Job)
{
  ipp_t* Request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const QByteArray Uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(Job.Id);
  ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, Uri.constData());
  ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  static const char* const Wanted[] = {"job-state", "job-state-reasons", "job-state-message",
                                       "job-printer-state-message"};
  ippAddStrings(Request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(Wanted)), nullptr, Wanted);
  ipp_t* Answer = cupsDoRequest(CUPS_HTTP_DEFAULT, Request, "/");
  TKXPJobStatus Status;
  if (Answer != nullptr && ippGetStatusCode(Answer) <= IPP_STATUS_OK_CONFLICTING) {
    Status.State = StateOf(Answer);
    Status.Reason = JobReason(Answer, Status.State);
  }
  ippDelete(Answer);
  return Status;
}

std::optional<TKXPActiveJobs> ActiveJobsWithin(const QString& Printer, int WithinMs)
{
  return AnswerWithin<std::optional<TKXPActiveJobs>>(
             [Queue = QueueName(Printer), WithinMs] {
               const std::unique_ptr<http_t, void (*)(http_t*)> Http(
                   httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, WithinMs, nullptr),
                   httpClose);
               if (!Http)
                 return std::optional<TKXPActiveJobs>();
               // A print system that takes the question and never answers lets the thread go in the end.
               httpSetTimeout(Http.get(), std::max(1.0, WithinMs / 1000.0), nullptr, nullptr);
               cups_job_t* Jobs = nullptr;
               const int Count = cupsGetJobs2(Http.get(), &Jobs, Queue.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
               // A queue the print system does not know holds no job; any other failure is no answer.
               if (Count < 0 && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
                 return std::optional<TKXPActiveJobs>();
               TKXPActiveJobs Found;
               for (int n = 0; n < Count; ++n) {
                 Found.Active.push_back(Jobs[n].id);
                 if (Jobs[n].state == IPP_JSTATE_HELD)
                   Found.Held.push_back(Jobs[n].id);
               }
               if (Count > 0)
                 cupsFreeJobs(Count, Jobs);
               return std::optional<TKXPActiveJobs>(std::move(Found));
             },
             WithinMs)
      .value_or(std::nullopt);
}

namespace {

// A print system that takes the job but stops answering while it is sent
// lets it go after its own time-outs, one a step; the window waits for
// those steps no longer than this.
constexpr int SendWithinMs = 4 * ConnectMs;

// What sending a document to a queue came to: the job's number, or why it did not go.
struct TSentDocument {
  int Id = 0;
  // The document could not be read: nothing reached the print system.
  QString Unreadable;
  // Why the print system refused the job or broke off.
  QString Refusal;
};

// Sends the document File to Queue as a job of its own over a connection of
// its own, on the calling thread.
TSentDocument SendDocument(const QByteArray& Queue, const QString& Title, const QString& File,
                           const TJobOptions& Options)
{
  QFile Document(File);
  if (!Document.open(QIODevice::ReadOnly))
    return {0, Document.errorString(), {}};
  // A connection of its own: when the print system stops taking the document
  // its answer is read on it, where the reason is said.
  const std::unique_ptr<http_t, void (*)(http_t*)> Http(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectMs, nullptr), httpClose);
  if (!Http)
    return {0, {}, QStringLiteral("the print system could not be reached.")};
  // A print system that stops answering while it is sent the document lets the print go in the end.
  httpSetTimeout(Http.get(), ConnectMs / 1000.0, nullptr, nullptr);
  const int Id =
      cupsCreateJob(Http.get(), Queue.constData(), Title.toUtf8().constData(), Options.Count(), Options.Options());
  if (Id <= 0)
    return {0, {}, QString::fromUtf8(cupsLastErrorString())};
  http_status_t Status =
      cupsStartDocument(Http.get(), Queue.constData(), Id, Title.toUtf8().constData(), CUPS_FORMAT_AUTO, 1);
  QByteArray Block(64 * 1024, Qt::Uninitialized);
  while (Status == HTTP_STATUS_CONTINUE) {
    const qint64 Read = Document.read(Block.data(), Block.size());
    if (Read <= 0)
      break;
    Status = cupsWriteRequestData(Http.get(), Block.constData(), static_cast<size_t>(Read));
  }
  QString Reason;
  if (Status != HTTP_STATUS_CONTINUE)
    Reason = SendingStopped(Http.get(), Status);
  else if (Document.error() != QFileDevice::NoError)
    Reason = QStringLiteral("the document could not be read: %1.").arg(Document.errorString());
  else if (cupsFinishDocument(Http.get(), Queue.constData()) > IPP_STATUS_OK_CONFLICTING)
    Reason = FinishRefused(Http.get());
  if (Reason.isEmpty())
    return {Id, {}, {}};
  // The job the print system made stays empty: it goes.
  cupsCancelJob2(CUPS_HTTP_DEFAULT, Queue.constData(), Id, 0);
  return {0, {}, Reason};
}

} // namespace

TKXPQueueJob TKXPQueueHandOver::Send(const QString& Title)
{
  const QString Printer = FDevice.printerName();
  const QByteArray Queue = QueueName(Printer);
  const QString File = FDevice.outputFileName();
  // Read from the device here, used by the sending thread, which may outlive this call.
  const auto Options = std::make_shared<const TJobOptions>(FDevice);
  const std::optional<TSentDocument> Sent = AnswerWithin<TSentDocument>(
      [Queue, Title, File, Options] { return SendDocument(Queue, Title, File, *Options); }, SendWithinMs);
  const auto Refused = [&Printer](const QString& Reason) {
    return EKXError(QStringLiteral("The print system refused the job for \"%1\": %2").arg(Printer, Reason));
  };
  if (!Sent)
    throw Refused(QStringLiteral("it stopped answering while the document was sent."));
  if (!Sent->Unreadable.isEmpty())
    throw EKXError(QStringLiteral("The document for \"%1\" could not be read: %2").arg(Printer, Sent->Unreadable));
  if (!Sent->Refusal.isEmpty())
    throw Refused(Sent->Refusal);
  return {Printer, Sent->Id};
}
