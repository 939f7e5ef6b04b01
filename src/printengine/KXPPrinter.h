#pragma once

#include "printengine/KXPPrintQueue.h"

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class QPrinter;

struct TKXPPrinterInfo {
  QString PrinterName;
  QString ServerName;
  QString PortName;
  QString DriverName;
  QString Comment;
  int Priority = 0;
  int Status = 0;
  int AveragePPM = 0;
};

// The entry of a printer list that writes a PDF file instead of paper.
extern const QString PdfFileEntry;

// Appends one record per installed printer.
void EnumeratePrinters(QList<TKXPPrinterInfo>& AList);

// The printer that pages print on: the chosen device, its geometry measured
// from the physical edge of the paper, and the document being printed.
class TKXPPrinter {
public:
  // A device that is pointed at a printer before it prints: making it asks
  // the print system nothing, which may not answer.
  TKXPPrinter();
  // A given device, such as a PDF file.
  explicit TKXPPrinter(std::unique_ptr<QPrinter> Device);
  ~TKXPPrinter();

  QPrinter& Device() { return *FDevice; }
  // The device back from a printer that is done with it, its document ended
  // or given up, for another print with the same choices.
  std::unique_ptr<QPrinter> TakeDevice();

  QStringList PrinterNames() const;
  // Selects printer Index of PrinterNames(); false when there is none such.
  bool SelectPrinter(int Index);
  int PrinterIndex() const;

  // The unprintable margin and the whole sheet, in printer pixels.
  int GetPrinterOffsetX() const;
  int GetPrinterOffsetY() const;
  int GetPrinterPhysicalWidth() const;
  int GetPrinterPhysicalHeight() const;
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;
  int InchesToPrinterPixels(long double X) const;

  QPageLayout::Orientation Orientation() const;
  void SetOrientation(QPageLayout::Orientation Value);
  void SetTitle(const QString& Value);

  // A document of sheets; Canvas() draws on the current sheet, its origin at
  // the printable area's corner. A document for a printer's queue goes to the
  // print system when it ends: a job the system refuses raises with the
  // reason, naming the printer. Abort ends it unsent: the queue gets nothing
  // of a document cut short, nor of one left open when the printer goes.
  void BeginDoc();
  // A document the caller writes itself into DocumentFile() (a queue's spool
  // for a queue) instead of drawing on Canvas(); EndDoc mends and sends it.
  void BeginWrittenDoc();
  QString DocumentFile() const;
  void NewPage();
  void EndDoc();
  // Ends a document the caller wrote and mended itself: it goes as it is.
  void EndMendedDoc();
  // Ends the document as Qt wrote it, neither mended nor sent: a part of a
  // document that is mended once it is whole.
  void EndPartDoc();
  void Abort();
  bool Printing() const { return FCanvas != nullptr; }
  QPainter& Canvas() { return *FCanvas; }
  // The job the last document ended became on its queue; none for a file.
  const TKXPQueueJob& SentJob() const { return FSentJob; }

private:
  QRect PrintableArea() const;
  void StartHandOver();
  // Raises EKXError when the document written to a file cannot be made whole.
  void MendWrittenDocument() const;
  void EndDocument(bool Mend);

  std::unique_ptr<QPrinter> FDevice;
  std::unique_ptr<QPainter> FCanvas;
  std::unique_ptr<TKXPQueueHandOver> FHandOver;
  bool FWrittenByCaller = false;
  TKXPQueueJob FSentJob;
};
