#pragma once

#include "designer/print/KXDPrintPlanner.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TKXPageModel;

// Prints a saved design with the records its pages link to, with no widget:
// how tests and benchmarks take a design file through reading, merging and
// printing. Each page's label files live in the temp folder it is given.
class TKXPrintDriver {
public:
  explicit TKXPrintDriver(QString TempDir);
  ~TKXPrintDriver();
  TKXPrintDriver(const TKXPrintDriver&) = delete;
  TKXPrintDriver& operator=(const TKXPrintDriver&) = delete;

  // Reads a design container and opens the data file each page links to;
  // the reason when the design or its data cannot be read.
  QString Open(const QString& DesignFile);
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TKXPageModel& Page(int PageNo) const;

  // The threads that lay sheets out: one per free core unless set; 0 or 1
  // records every sheet on the calling thread.
  void SetSheetWorkers(int Workers) { FSheetWorkers = Workers; }
  // Told of each sheet once it is laid out, on the thread that laid it out:
  // what a benchmark needs to see how long the writing goes on after.
  void SetOnSheetLaidOut(std::function<void(int Sheet)> OnLaidOut) { FOnLaidOut = std::move(OnLaidOut); }
  // The sheets of each part the PDF is written in (TKXPPrintJob); 0 keeps the job's own.
  void SetSheetsPerPart(int Sheets) { FSheetsPerPart = Sheets; }

  // Prints every page, one after another, as the print window prints its
  // options to one PDF; the sheets sent. Raises EKXError with the reason
  // when the PDF cannot be written.
  int PrintToPdf(const QString& PdfFile, const TKXPrintOptions& Options);

private:
  class TLinkedRecords;

  QString FTempDir;
  int FSheetWorkers;
  int FSheetsPerPart = 0;
  std::function<void(int Sheet)> FOnLaidOut;
  std::vector<std::unique_ptr<TKXPageModel>> FPages;
  std::vector<std::unique_ptr<TLinkedRecords>> FRecords;
};
