#pragma once

#include <QString>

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
