#pragma once

#include "platform/PdfPageJoin.h"
#include "printengine/KXPSheetWriter.h"

#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

class QTemporaryDir;
class TKXPPreview;
class TKXPPrinter;
class TKXPPrintSegment;

// One print: every sheet of every preview handed to it goes into a single
// document on the printer (one PDF file), each page on paper of its own size.
// The printer is driven from one thread of the job's own from the document's
// start to its end: the fonts a sheet is drawn with belong to the thread that
// drew it, and the document embeds them only when it ends.
// A job whose printer writes a PDF file may also take sheets written side by
// side into segments of the document, each segment by a thread of its own; the
// document's sheets are put together in the order they were added when the
// job finishes.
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
  // Ends the document, joining its segments into it when there are any.
  void Finish();
  int SheetsSent() const { return static_cast<int>(FSheetPlaces.size()); }
  // The resolution the job's sheets are drawn at, its segments' included.
  int PixelsPerInch() const;

  // Sheets can be written in segments: the printer is a plain one writing a
  // PDF file and segments were not refused.
  bool WritesInSegments() const;
  // Refused, every sheet goes through the job's printer in order.
  void RefuseSegments() { FSegmentsRefused = true; }
  // A new segment of the document in the job's own temporary folder, printed
  // as the job's printer prints; it stays until the job ends. From any thread.
  std::unique_ptr<TKXPPrintSegment> NewSegment();
  // Appends page Page (from 0) of the file of the segment numbered Segment as
  // the document's next sheet; the file is read once the job finishes.
  void AddSegmentSheet(int Segment, int Page);

  // Runs Task on the job's printer thread and returns when it is done,
  // raising what it raised; a task already on that thread runs at once.
  void OnDevice(const std::function<void()>& Task);
  // The same without waiting: the future is ready once Task is done.
  std::future<void> PostToDevice(std::function<void()> Task);

private:
  class TDeviceThread;

  // The place of the printer's own file among the files a join reads; the
  // segments' files follow it by their numbers.
  static constexpr int OwnFile = 0;
  QString SegmentFile(int Segment) const;

  TKXPPrinter& FPrinter;
  QString FTitle;
  TKXPSheetWriter FWriter;
  // Where each sheet of the document is: the printer's own file or a segment's.
  std::vector<TPdfPageRef> FSheetPlaces;
  bool FHasSegments = false;
  bool FSegmentsRefused = false;
  bool FFinished = false;
  std::mutex FSegmentsLock;
  std::unique_ptr<QTemporaryDir> FSegmentsFolder;
  int FSegmentCount = 0;
  std::unique_ptr<TDeviceThread> FDevice;
};
