#pragma once

#include "platform/LargeBufferHeap.h"

#include <QString>

class TKXPPreview;
class TKXPPrinter;

// One print: every sheet of every preview handed to it goes into a single
// document on the printer (one PDF file), each page on paper of its own size.
class TKXPPrintJob {
public:
  TKXPPrintJob(TKXPPrinter& Printer, const QString& Title);
  // Ends the document, so that what was sent stays a whole file.
  ~TKXPPrintJob();
  TKXPPrintJob(const TKXPPrintJob&) = delete;
  TKXPPrintJob& operator=(const TKXPPrintJob&) = delete;

  // Sends pages First .. Last of Preview; a printer that cannot start or
  // take a sheet raises with the reason.
  void AddPages(TKXPPreview& Preview, int First, int Last);
  void AddPages(TKXPPreview& Preview);
  void Finish();
  int SheetsSent() const { return FSheets; }

private:
  void StartSheet(const TKXPPreview& Preview);

  TKXPPrinter& FPrinter;
  QString FTitle;
  int FSheets = 0;
  // The PDF writer's per-page buffers are reused for the job's length.
  TLargeBufferHeap FBuffers;
};
