#pragma once

#include "designer/print/KXDLabelWalk.h"
#include "designer/print/KXDRecordContent.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TDbDataset;
struct TKXSheetInfo;

// What the labels of a print are filled with.
enum class TKXPrintMode { Labels, Sheets, Data, Page };

// Which design pages a sheets-mode print takes.
enum class TKXSheetChoice { AllPages, CurrentPage, ChosenPages };

// One page of a print sent once: page Page (from 0) of those printed, Sheets
// of it in a row.
struct TKXPrintRun {
  int Page = 0;
  int Sheets = 1;
  bool operator==(const TKXPrintRun&) const = default;
};

// The print window's choices as values, read from its boxes in one place.
struct TKXPrintOptions {
  TKXPrintMode Mode = TKXPrintMode::Labels;
  // Labels mode: how many labels.
  int Labels = 1;
  TKXSheetChoice Sheets = TKXSheetChoice::AllPages;
  // Sheets of the current page when only that page prints.
  int CurrentPageSheets = 1;
  // Copies of each sheet, or of each record in the records modes.
  int Copies = 1;
  // Copies go round the whole run rather than one after another.
  bool Collated = false;
  // The records modes take a range rather than every record: record numbers
  // (data mode) or sheets of records (page mode).
  bool RecordRangeChosen = false;
  int FirstRecordNo = 1;
  int LastRecordNo = 1;
  int FirstRecordSheet = 1;
  int RecordSheets = 1;
  // Each record's copies come from its NUM_OF_REPEAT field.
  bool RepeatByField = false;
  // 1 across, 2 down.
  int Direction = 1;
  // The first label is the user's (FirstLabelRow/Col, 0-based); otherwise the
  // sheet's first.
  bool Positioned = false;
  int FirstLabelRow = 0;
  int FirstLabelCol = 0;
  // The preview holds one sheet only.
  bool SinglePage = false;
};

// The stock and records of one design page, as a print plans them.
struct TKXPlannedPage {
  const TKXSheetInfo& Sheet;
  // The page's linked records; none when it has none.
  TDbDataset* Records = nullptr;
};

// Turns a print's options into what the label walk records: how many labels
// or sheets, from where, which record fills each label, and how collated
// copies go round the pages.
class TKXPrintPlanner {
public:
  explicit TKXPrintPlanner(TKXPrintOptions Options) : FOptions(std::move(Options)) {}
  const TKXPrintOptions& Options() const { return FOptions; }

  bool SheetsMode() const { return FOptions.Mode == TKXPrintMode::Sheets; }
  bool RecordsMode() const { return FOptions.Mode == TKXPrintMode::Data || FOptions.Mode == TKXPrintMode::Page; }

  // The direction and first label the options choose.
  TKXPrintPlan PositionPlan() const;
  // What a page's preview (ForPaper false) or paper records.
  TKXPrintPlan PlanFor(const TKXPlannedPage& Page, bool ForPaper) const;
  // The paper plan of one run of a page: Sheets of it in a row.
  TKXPrintPlan PaperPlan(const TKXPlannedPage& Page, int Sheets) const;
  // The 1-based first record and the record count the range chooses, cut
  // to the records there are.
  std::pair<int, int> RecordRange(const TKXPlannedPage& Page) const;
  // The record of each label a records-mode print fills; none without open records.
  std::optional<TKXMergeOrder> MergeOrderFor(const TKXPlannedPage& Page) const;
  // The labels a records-mode print fills.
  int RecordLabelCount(const TKXPlannedPage& Page) const;
  // The message that stops a records-mode print of the page, empty when it can print.
  QString RecordsProblem(const TKXPlannedPage& Page) const;
  // The count the window shows beside the labels box: labels ("[n ea]") in
  // the sheets mode, sheets ("[n Sheet]") otherwise; empty for a stock
  // without labels outside the sheets mode.
  QString CalcSheetsAndLabels(const TKXPlannedPage& Page) const;
  // Collated sheet copies print the chosen pages this many times over...
  int PrintRounds() const;
  // ...each page this many sheets in a row.
  int SheetsPerRun() const;
  // The runs of a print of PageCount pages in the order they go to paper.
  std::vector<TKXPrintRun> PrintRuns(int PageCount) const;

private:
  // Sheets of each page: those of the current page alone, or the copies.
  int SheetCopies() const;

  TKXPrintOptions FOptions;
};
