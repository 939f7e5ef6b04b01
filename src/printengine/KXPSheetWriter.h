#pragma once

#include <QPageLayout>
#include <QString>

class TKXPPreview;
class TKXPPrinter;

// The preview's page as the printer's paper, named when it matches a standard
// size, with no margins: what each of its sheets prints on.
QPageLayout SheetPaper(const TKXPPreview& Preview);

// Sends preview pages to a printer as the sheets of one document, each on
// paper of its page's size; the first sheet starts the document. Used from
// one thread from the first sheet to End.
class TKXPSheetWriter {
public:
  // SheetsBefore: the document's sheets another writer sent before this one's first.
  TKXPSheetWriter(TKXPPrinter& Printer, const QString& Title, int SheetsBefore = 0);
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
  int FSheets = 0;
};
