/*
 * Wraps a print device: choosing its queue, measuring its page in device pixels, and taking a
 * document from start to end. A document is open while a painter exists or the caller writes the
 * file itself, and ending or aborting does nothing otherwise. For a queue, a hand-over made at the
 * start collects the document, and it is sent only after the painter has closed and any requested
 * mending has succeeded. Aborting drops it unsent.
 */
#include "printengine/KXPPrinter.h"

#include "platform/Exceptions.h"
#include "platform/PdfRepair.h"
#include "platform/Rounding.h"
#include "printengine/KXPPrintQueue.h"
#include "printengine/KXPPrintSystem.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

const QString PdfFileEntry = QStringLiteral("PDF file");

void EnumeratePrinters(QList<TKXPPrinterInfo>& AList)
{
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    TKXPPrinterInfo record;
    record.PrinterName = info.printerName();
    record.PortName = info.location();
    record.DriverName = info.makeAndModel();
    record.Comment = info.description();
    record.Status = static_cast<int>(info.state());
    AList.append(record);
  }
}

TKXPPrinter::TKXPPrinter() : FDevice(NewPrintDevice()) {}

TKXPPrinter::TKXPPrinter(std::unique_ptr<QPrinter> Device) : FDevice(std::move(Device)) {}

TKXPPrinter::~TKXPPrinter()
{
  // A document still open here was cut short by a failure the user was told of.
  Abort();
}

QStringList TKXPPrinter::PrinterNames() const
{
  return QPrinterInfo::availablePrinterNames();
}

// Index counts in the list as fetched by this call; an index outside it leaves the device
// unchanged.
bool TKXPPrinter::SelectPrinter(int Index)
{
  const QStringList names = PrinterNames();
  if (Index < 0 || Index >= names.size())
    return false;
  FDevice->setPrinterName(names.at(Index));
  return true;
}

// Gives -1 when the device's printer name is not in the current list.
int TKXPPrinter::PrinterIndex() const
{
  return static_cast<int>(PrinterNames().indexOf(FDevice->printerName()));
}

QRect TKXPPrinter::PrintableArea() const
{
  return FDevice->pageLayout().paintRectPixels(FDevice->resolution());
}

// With full page on, painting starts at the paper's corner, so the offset is 0. Otherwise it
// starts at the margin: a quarter inch at 600 dpi gives 150.
int TKXPPrinter::GetPrinterOffsetX() const
{
  return FDevice->fullPage() ? 0 : PrintableArea().left();
}

int TKXPPrinter::GetPrinterOffsetY() const
{
  return FDevice->fullPage() ? 0 : PrintableArea().top();
}

int TKXPPrinter::GetPrinterPhysicalWidth() const
{
  return FDevice->pageLayout().fullRectPixels(FDevice->resolution()).width();
}

int TKXPPrinter::GetPrinterPhysicalHeight() const
{
  return FDevice->pageLayout().fullRectPixels(FDevice->resolution()).height();
}

int TKXPPrinter::PixelsPerInchX() const
{
  return FDevice->resolution();
}

int TKXPPrinter::PixelsPerInchY() const
{
  return FDevice->resolution();
}

// At 600 dpi, 8.5 inches give 5100 pixels.
int TKXPPrinter::InchesToPrinterPixels(long double X) const
{
  return static_cast<int>(Round(X * PixelsPerInchX()));
}

QPageLayout::Orientation TKXPPrinter::Orientation() const
{
  return FDevice->pageLayout().orientation();
}

void TKXPPrinter::SetOrientation(QPageLayout::Orientation Value)
{
  FDevice->setPageOrientation(Value);
}

void TKXPPrinter::SetTitle(const QString& Value)
{
  FDevice->setDocName(Value);
}

void TKXPPrinter::StartHandOver()
{
  // Clears the last job, so a document that is never sent leaves no stale number behind.
  FSentJob = {};
  if (TKXPQueueHandOver::PrintsToQueue(*FDevice))
    FHandOver = std::make_unique<TKXPQueueHandOver>(*FDevice);
}

void TKXPPrinter::BeginDoc()
{
  // Must precede begin, since the hand-over redirects the device to its spool file.
  StartHandOver();
  FCanvas = std::make_unique<QPainter>();
  if (!FCanvas->begin(FDevice.get())) {
    FCanvas.reset();
    FHandOver.reset();
    throw EKXError(QStringLiteral("The printer could not start the document."));
  }
}

void TKXPPrinter::BeginWrittenDoc()
{
  StartHandOver();
  // With no painter here, this flag alone marks the document as open for EndDocument and Abort.
  FWrittenByCaller = true;
}

QString TKXPPrinter::DocumentFile() const
{
  return FDevice->outputFileName();
}

void TKXPPrinter::NewPage()
{
  FDevice->newPage();
}

void TKXPPrinter::EndDoc()
{
  EndDocument(true);
}

void TKXPPrinter::EndMendedDoc()
{
  EndDocument(false);
}

void TKXPPrinter::EndDocument(bool Mend)
{
  if (!FCanvas && !FWrittenByCaller)
    return;
  // The painter must close first, or the file would be mended or sent incomplete.
  EndPartDoc();
  FWrittenByCaller = false;
  // A document that cannot be made whole goes to no queue: its hand-over ends unsent.
  const std::unique_ptr<TKXPQueueHandOver> HandOver = std::move(FHandOver);
  if (Mend)
    MendWrittenDocument();
  if (HandOver)
    FSentJob = HandOver->Send(FDevice->docName());
}

void TKXPPrinter::EndPartDoc()
{
  if (!FCanvas)
    return;
  FCanvas->end();
  FCanvas.reset();
}

void TKXPPrinter::MendWrittenDocument() const
{
  // Every document Qt writes to a file (a PDF file, or a queue's spool) is
  // mended and checked before it is taken for written.
  if (FDevice->outputFileName().isEmpty())
    return;
  // An empty result means success; otherwise the exception leaves EndDocument before Send is
  // reached.
  if (const QString Broken = MendWrittenPdf(FDevice->outputFileName()); !Broken.isEmpty())
    throw EKXError(
        QStringLiteral("The document \"%1\" could not be written whole: %2").arg(FDevice->docName(), Broken));
}

std::unique_ptr<QPrinter> TKXPPrinter::TakeDevice()
{
  // The painter must let go of the device before it changes owner. Afterwards FDevice is null, and
  // the destructor's Abort finds nothing open.
  Abort();
  return std::move(FDevice);
}

void TKXPPrinter::Abort()
{
  if (!FCanvas && !FWrittenByCaller)
    return;
  EndPartDoc();
  FWrittenByCaller = false;
  FHandOver.reset();
}
