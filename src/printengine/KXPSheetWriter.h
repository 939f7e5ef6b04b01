#pragma once

#include <QPageLayout>
#include <QString>

class TKXPPreview;
class TKXPPrinter;

// The preview's page as the printer's paper, named when it matches a standard
// size, with no margins: what each of its sheets prints on.
QPageLayout SheetPaper(const TKXPPreview& Preview);

// Whether a writer hands the heaps' free pages back to the system every 32
// sheets. A writer alone in its print does, which keeps a long print's memory
// flat. One of several writing side by side does not: handing back every
// thread's free pages while the others draw has each of them fault its pages
// in again, a fifth of the print's processor time, for no lower peak.
enum class TKXPFreePages { GiveBack, Keep };

// Sends preview pages to a printer as the sheets of one document, each on
// paper of its page's size; the first sheet starts the document. Used from
// one thread from the first sheet to End.
class TKXPSheetWriter {
public:
  // SheetsBefore: the document's sheets another writer sent before this one's first.
  TKXPSheetWriter(TKXPPrinter& Printer, const QString& Title, int SheetsBefore = 0,
                  TKXPFreePages FreePages = TKXPFreePages::GiveBack);
  TKXPSheetWriter(const TKXPSheetWriter&) = delete;
  TKXPSheetWriter& operator=(const TKXPSheetWriter&) = delete;

  // Sends page Page of Preview as the next sheet; a printer that cannot
  // start or take it raises with the reason.
  void Send(TKXPPreview& Preview, int Page);
  // Ends the document, when one was started.
  void End();
  // Ends the document unsent: a queue gets none of its sheets.
  void Abort();
  int Sheets() const { return FSheets; }

private:
  void StartSheet(const TKXPPreview& Preview);

  TKXPPrinter& FPrinter;
  QString FTitle;
  int FSheetsBefore;
  TKXPFreePages FFreePages;
  int FSheets = 0;
};
