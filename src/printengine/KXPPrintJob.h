#pragma once

#include "printengine/KXPSheetWriter.h"

#include <QString>

#include <memory>

class TKXPPreview;
class TKXPPrinter;

// One print: every sheet of every preview handed to it goes into a single
// document on the printer (one PDF file), each page on paper of its own size.
// A job is used from one thread from the document's start to its end, and
// draws each sheet on that thread as it is handed over: the fonts a sheet is
// drawn with belong to the thread that drew it, and the document embeds them
// only when it ends.
// A PDF file is written under a name of its own beside the chosen one and
// takes that name only when the job finishes, and a queue is given the
// document only then: a print stopped or failed on the way leaves the file
// as it was before and sends nothing, never a part of the document.
class TKXPPrintJob {
public:
  // Raises EKXError when the PDF file's folder cannot take a file.
  TKXPPrintJob(TKXPPrinter& Printer, const QString& Title);
  // Unless it finished, the job gives up what was sent, as Stop does.
  ~TKXPPrintJob();
  TKXPPrintJob(const TKXPPrintJob&) = delete;
  TKXPPrintJob& operator=(const TKXPPrintJob&) = delete;

  // Sends pages First .. Last of Preview; a printer that cannot start or
  // take a sheet raises with the reason.
  void AddPages(TKXPPreview& Preview, int First, int Last);
  void AddPages(TKXPPreview& Preview);
  // Ends the document; a PDF file takes its chosen name. Raises EKXError
  // when the file cannot be put there.
  void Finish();
  // Ends the document and gives up what was sent: a PDF file is removed and
  // one of the same name from before stays as it was, and a queue gets nothing.
  void Stop();
  int SheetsSent() const { return FWriter.Sheets(); }
  // The resolution the job's sheets are drawn at.
  int PixelsPerInch() const;

private:
  class TPdfFileOutput;

  // Ends the document; only a delivered one goes to its queue.
  void EndDocument(bool Deliver);

  TKXPPrinter& FPrinter;
  TKXPSheetWriter FWriter;
  std::unique_ptr<TPdfFileOutput> FPdfFile;
  bool FFinished = false;
};
