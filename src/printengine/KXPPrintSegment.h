#pragma once

#include "printengine/KXPPrinter.h"
#include "printengine/KXPSheetWriter.h"

#include <QString>

#include <memory>

class QPrinter;
class TKXPPreview;

// Sheets of a print written into a PDF file of their own, to be joined into
// the print's document: several segments are written side by side, each from
// one thread from its first sheet to Finish.
class TKXPPrintSegment {
public:
  // A segment in File printed as Like prints: its resolution, colours and PDF settings.
  TKXPPrintSegment(const QString& File, const QPrinter& Like, const QString& Title);
  ~TKXPPrintSegment();
  TKXPPrintSegment(const TKXPPrintSegment&) = delete;
  TKXPPrintSegment& operator=(const TKXPPrintSegment&) = delete;

  // Sends the preview's current page as the segment's next sheet and gives
  // that sheet's page number in the segment's file, from 0.
  int AddSheet(TKXPPreview& Preview);
  // Ends the segment's file and lets go of its printer: a long print keeps
  // every segment until they are joined, the file's name and sheets alone.
  // On the thread that added its sheets.
  void Finish();
  bool Ended() const { return !FWriter; }
  int Sheets() const { return FWriter ? FWriter->Sheets() : FSheets; }
  const QString& File() const { return FFile; }

private:
  QString FFile;
  std::unique_ptr<TKXPPrinter> FPrinter;
  std::unique_ptr<TKXPSheetWriter> FWriter;
  int FSheets = 0;
};
