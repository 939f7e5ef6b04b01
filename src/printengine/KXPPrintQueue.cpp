#include "printengine/KXPPrintQueue.h"

#include "platform/Exceptions.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <cups/cups.h>

namespace {

// The options the system's print dialog chose (pages per sheet, page set,
// ranges and the driver's own), as Qt's CUPS engine keeps them: name, value, name, value...
constexpr auto CupsOptionsKey = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);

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
      Add("landscape", "");
    const QStringList Chosen = Device.printEngine()->property(CupsOptionsKey).toStringList();
    for (qsizetype n = 0; n + 1 < Chosen.size(); n += 2)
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

// The state the system holds job Id of queue Name in; pending when it keeps no record of it.
ipp_jstate_t JobState(const QByteArray& Name, int Id)
{
  cups_job_t* Jobs = nullptr;
  const int Count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &Jobs, Name.constData(), 0, CUPS_WHICHJOBS_ALL);
  ipp_jstate_t State = IPP_JSTATE_PENDING;
  for (int n = 0; n < Count; ++n)
    if (Jobs[n].id == Id)
      State = Jobs[n].state;
  cupsFreeJobs(Count, Jobs);
  return State;
}

} // namespace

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

int TKXPQueueHandOver::Send(const QString& Title)
{
  const QString Printer = FDevice.printerName();
  const QByteArray Queue = QueueName(Printer);
  const TJobOptions Options(FDevice);
  const int Id =
      cupsPrintFile2(CUPS_HTTP_DEFAULT, Queue.constData(), FDevice.outputFileName().toLocal8Bit().constData(),
                     Title.toUtf8().constData(), Options.Count(), Options.Options());
  if (Id <= 0)
    throw EKXError(QStringLiteral("The print system refused the job for \"%1\": %2")
                       .arg(Printer, QString::fromUtf8(cupsLastErrorString())));
  const ipp_jstate_t State = JobState(Queue, Id);
  if (State == IPP_JSTATE_CANCELED || State == IPP_JSTATE_ABORTED)
    throw EKXError(QStringLiteral("The print system %1 job %2 on \"%3\" before printing it.")
                       .arg(State == IPP_JSTATE_CANCELED ? QStringLiteral("cancelled") : QStringLiteral("aborted"))
                       .arg(Id)
                       .arg(Printer));
  return Id;
}
