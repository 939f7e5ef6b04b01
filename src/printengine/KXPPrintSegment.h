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
  // Segment Number of its job, in File, printed as Like prints: its
  // resolution, colours and PDF settings.
  TKXPPrintSegment(int Number, const QString& File, const QPrinter& Like, const QString& Title);
  ~TKXPPrintSegment();
  TKXPPrintSegment(const TKXPPrintSegment&) = delete;
  TKXPPrintSegment& operator=(const TKXPPrintSegment&) = delete;

  // Sends the preview's current page as the segment's next sheet and gives
  // that sheet's page number in the segment's file, from 0.
  int AddSheet(TKXPPreview& Preview);
  // Ends the segment's file and lets go of its printer. On the thread that
  // added its sheets.
  void Finish();
  // The sheets added so far; before Finish.
  int Sheets() const { return FWriter->Sheets(); }
  // The job knows the segment's file by this number.
  int Number() const { return FNumber; }

private:
  int FNumber;
  std::unique_ptr<TKXPPrinter> FPrinter;
  std::unique_ptr<TKXPSheetWriter> FWriter;
};
