#pragma once

#include "printengine/KXPPrinter.h"
#include "printengine/KXPSheetWriter.h"

#include <QString>

class QPrinter;
class TKXPPreview;

// Sheets of a print written into a PDF file of their own, to be joined into
// the print's document: several parts are written side by side, each from
// one thread from its first sheet to Finish.
class TKXPPrintPart {
public:
  // A part in File printed as Like prints: its resolution, colours and PDF settings.
  TKXPPrintPart(const QString& File, const QPrinter& Like, const QString& Title);
  ~TKXPPrintPart();
  TKXPPrintPart(const TKXPPrintPart&) = delete;
  TKXPPrintPart& operator=(const TKXPPrintPart&) = delete;

  // Sends the preview's current page as the part's next sheet and gives
  // that sheet's page number in the part's file, from 0.
  int AddSheet(TKXPPreview& Preview);
  // Ends the part's file; on the thread that added its sheets.
  void Finish();
  bool Ended() const { return FEnded; }
  int Sheets() const { return FWriter.Sheets(); }
  const QString& File() const { return FFile; }

private:
  QString FFile;
  TKXPPrinter FPrinter;
  TKXPSheetWriter FWriter;
  bool FEnded = false;
};
