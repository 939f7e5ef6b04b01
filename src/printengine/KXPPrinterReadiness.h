#pragma once

#include "printengine/KXPPrintSystem.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

// Why the print system cannot take a job for the printer Name now, as a
// message naming it: it does not know the printer (removed, or no print
// service reachable), the printer's queue is stopped or it refuses new jobs.
// Empty when it can.
QString PrinterRefusal(const QString& Name);

// Points Device at the printer Name and returns an empty text, or returns the
// refusal, and the caller sends nothing: Qt keeps the default printer when it
// is handed a name it does not know.
QString PointAtPrinter(QPrinter& Device, const QString& Name);

// Why the printer Name cannot be used while the print system does not answer.
QString NotAnsweringMessage(const QString& Name);

// PrinterRefusal asked off the window's thread, or NotAnsweringMessage when
// the print system gave no answer within WithinMs.
QString PrinterRefusalWithin(const QString& Name, int WithinMs = PrintSystemWithinMs);

// A device MakeDevice made, pointed at the printer Name; none, with the
// reason, when the print system refused it or did not answer within
// WithinMs. Both are done off the window's thread: Qt asks the print system
// for the printer's details as it is pointed there.
struct TKXPPointedDevice {
  std::unique_ptr<QPrinter> Device;
  QString Refusal;
};
TKXPPointedDevice DeviceForPrinter(const std::function<std::unique_ptr<QPrinter>()>& MakeDevice, const QString& Name,
                                   int WithinMs = PrintSystemWithinMs);

// Points Device at the printer Name, unless it is already, on the calling
// thread once the print system said within WithinMs that the printer takes
// jobs; the refusal, or NotAnsweringMessage, otherwise. For a device the
// window keeps, which no thread of its own may hold: the print system
// answered a moment before it is asked again. A caller that shows the
// system's dialog for Device asks this first, since the dialog asks the
// print system as well.
QString PointAtAnsweringPrinter(QPrinter& Device, const QString& Name, int WithinMs = PrintSystemWithinMs);
