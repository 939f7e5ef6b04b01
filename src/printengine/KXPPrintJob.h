#pragma once

#include "printengine/KXPSheetWriter.h"

#include <QString>

#include <memory>

class TKXPPdfPart;
class TKXPPreview;
class TKXPPrinter;

// One print: every sheet of every preview handed to it goes into a single
// document on the printer (one PDF file), each page on paper of its own size.
// A job is used from one thread from the document's start to its end.
// A device of Qt's own that writes a PDF file or a queue's spool takes the
// document in parts: runs of SheetsPerPart sheets, each a PDF of its own
// written on whichever thread drew its sheets (its fonts belong to that
// thread and are embedded when the part ends), joined in order into the
// document. The parts a document is cut into depend only on its sheets, so
// the document is the same whichever threads wrote them. Any other device
// is drawn on directly, sheet by sheet, on the job's thread.
// A PDF file is written under a name of its own beside the chosen one and
// takes that name only when the job finishes, and a queue is given the
// document only then: a print stopped or failed on the way leaves the file
// as it was before and sends nothing, never a part of the document.
class TKXPPrintJob {
public:
  static constexpr int DefaultSheetsPerPart = 32;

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

  // The document is written in parts (see above).
  bool WritesParts() const { return FParts != nullptr; }
  int SheetsPerPart() const { return FSheetsPerPart; }
  // Before the first sheet: a benchmark sets the parts so long that the
  // whole print is one, to weigh what cutting it into parts costs.
  void SetSheetsPerPart(int Sheets) { FSheetsPerPart = Sheets; }
  // How many sheets AddPages sends before a part ends: 0 when none is open.
  int SheetsToPartEnd() const;
  // A device for a thread that writes parts, made on the job's thread.
  std::unique_ptr<TKXPPrinter> NewPartDevice() const;
  // The part whose first sheet follows SheetsBefore sheets of the document,
  // written by Device on the thread that uses it, beside other parts: it
  // keeps the heaps' free pages.
  std::unique_ptr<TKXPPdfPart> NewPart(TKXPPrinter& Device, int SheetsBefore) const;
  // Joins Part, ended and of SheetsPerPart() sheets, into the document after
  // the sheets sent so far, which end a part. Raises EKXError when it cannot
  // be read.
  void AddPart(TKXPPdfPart& Part);

  // Ends the document; a PDF file takes its chosen name. Raises EKXError
  // when the file cannot be put there.
  void Finish();
  // Ends the document and gives up what was sent: a PDF file is removed and
  // one of the same name from before stays as it was, and a queue gets nothing.
  void Stop();
  int SheetsSent() const;
  // The resolution the job's sheets are drawn at.
  int PixelsPerInch() const;

private:
  class TPdfFileOutput;
  class TPartDocument;

  // Ends the document; only a delivered one goes to its queue.
  void EndDocument(bool Deliver);

  TKXPPrinter& FPrinter;
  TKXPSheetWriter FWriter;
  std::unique_ptr<TPdfFileOutput> FPdfFile;
  std::unique_ptr<TPartDocument> FParts;
  int FSheetsPerPart = DefaultSheetsPerPart;
  bool FFinished = false;
};
