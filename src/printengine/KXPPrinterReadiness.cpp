/*
 * Checks whether a named printer can take a job and points a QPrinter at it; a text gives the
 * reason for a failure, and an empty text means success. The plain functions ask the print system
 * on the calling thread. Those with a time limit put the question through AnswerWithin and turn a
 * missing answer into NotAnsweringMessage.
 */
#include "printengine/KXPPrinterReadiness.h"

#include "printengine/KXPPrintQueue.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

QString Unknown(const QString& Name)
{
  return QStringLiteral("The printer \"%1\" cannot be used: it is not installed or not reachable.").arg(Name);
}

} // namespace

QString PrinterRefusal(const QString& Name)
{
  const QPrinterInfo Info = QPrinterInfo::printerInfo(Name);
  if (Info.isNull())
    return Unknown(Name);
  // The print system reports a stopped queue as an error; a job sent there waits unseen.
  if (Info.state() == QPrinter::Error || Info.state() == QPrinter::Aborted)
    return QStringLiteral("The printer \"%1\" is stopped and takes no jobs: start its queue or choose another printer.")
        .arg(Name);
  if (QueueRefusesJobs(Name))
    return QStringLiteral("The printer \"%1\" does not accept jobs now: its queue was set to refuse them. Let it "
                          "accept jobs or choose another printer.")
        .arg(Name);
  return {};
}

namespace {

QString PointAt(QPrinter& Device, const QString& Name)
{
  Device.setPrinterName(Name);
  // setPrinterName returns nothing, so the name is read back: a different one means the device
  // does not stand at this printer.
  if (Device.printerName() != Name || !Device.isValid())
    return Unknown(Name);
  return {};
}

} // namespace

QString PointAtPrinter(QPrinter& Device, const QString& Name)
{
  QString Refusal = PrinterRefusal(Name);
  if (!Refusal.isEmpty())
    return Refusal;
  return PointAt(Device, Name);
}

QString NotAnsweringMessage(const QString& Name)
{
  return QStringLiteral("The print system is not answering, so the printer \"%1\" cannot be used now. Try again in "
                        "a moment, or print to a PDF file.")
      .arg(Name);
}

QString PrinterRefusalWithin(const QString& Name, int WithinMs)
{
  return AnswerWithin<QString>([Name] { return PrinterRefusal(Name); }, WithinMs).value_or(NotAnsweringMessage(Name));
}

TKXPPointedDevice DeviceForPrinter(const std::function<std::unique_ptr<QPrinter>()>& MakeDevice, const QString& Name,
                                   int WithinMs)
{
  std::optional<TKXPPointedDevice> Pointed = AnswerWithin<TKXPPointedDevice>(
      [MakeDevice, Name] {
        TKXPPointedDevice Made{MakeDevice(), {}};
        Made.Refusal = PointAtPrinter(*Made.Device, Name);
        // A refused device is dropped, so a result with a reason carries no device.
        if (!Made.Refusal.isEmpty())
          Made.Device.reset();
        return Made;
      },
      WithinMs);
  // Empty means no answer in time; a refusal comes back as a filled result.
  if (!Pointed)
    return {nullptr, NotAnsweringMessage(Name)};
  return std::move(*Pointed);
}

QString PointAtAnsweringPrinter(QPrinter& Device, const QString& Name, int WithinMs)
{
  QString Refusal = PrinterRefusalWithin(Name, WithinMs);
  // The printer is asked even when the device already stands at it, since its queue may have
  // stopped meanwhile; only the pointing is skipped.
  if (!Refusal.isEmpty() || Device.printerName() == Name)
    return Refusal;
  return PointAt(Device, Name);
}
