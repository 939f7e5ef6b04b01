#pragma once

#include "platform/LargeBufferHeap.h"

#include <QString>

#include <functional>
#include <future>
#include <memory>

class TKXPPreview;
class TKXPPrinter;

// One print: every sheet of every preview handed to it goes into a single
// document on the printer (one PDF file), each page on paper of its own size.
// The printer is driven from one thread of the job's own from the document's
// start to its end: the fonts a sheet is drawn with belong to the thread that
// drew it, and the document embeds them only when it ends.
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

  // Runs Task on the job's printer thread and returns when it is done,
  // raising what it raised; a task already on that thread runs at once.
  void OnDevice(const std::function<void()>& Task);
  // The same without waiting: the future is ready once Task is done.
  std::future<void> PostToDevice(std::function<void()> Task);

private:
  class TDeviceThread;

  void StartSheet(const TKXPPreview& Preview);

  TKXPPrinter& FPrinter;
  QString FTitle;
  int FSheets = 0;
  // The PDF writer's per-page buffers are reused for the job's length.
  TLargeBufferHeap FBuffers;
  std::unique_ptr<TDeviceThread> FDevice;
};
