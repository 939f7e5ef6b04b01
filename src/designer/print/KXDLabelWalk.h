#pragma once

#include "platform/db/DbRecord.h"

#include <functional>
#include <memory>
#include <vector>

class TKXDataSource;
class TDbDataset;
class TKXPageModel;
class TKXPPreview;
struct TKXSheetInfo;

// Where one label of a print goes: its number on the sheet (from 1, counted
// across), its place in the run (from 0), its sheet (from 1) and its corner
// on the page (mm).
struct TKXLabelPlace {
  int LabelNo = 1;
  int Sequence = 0;
  int Sheet = 1;
  long double Left = 0;
  long double Top = 0;
};

// What a print puts on each label. The page's own design is one source;
// merging records label by label is another.
class TKXLabelContentSource {
public:
  virtual ~TKXLabelContentSource() = default;
  // The record whose values fill the label; none (no fields) unless records
  // fill the labels.
  virtual TDbRecord RecordOf(const TKXLabelPlace& Place) const
  {
    (void)Place;
    return {};
  }
  // Records the label's content, with Record's values, on Preview's current page.
  virtual void PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place, const TDbRecord& Record) = 0;
  // Whether label LabelNo of a sheet gets anything; progress counts only those.
  virtual bool HasContent(int LabelNo) const
  {
    (void)LabelNo;
    return true;
  }
  // The same content filling the labels of Copy, a copy of the page, so that
  // sheets can be laid out away from the page itself; none when the content
  // cannot be given to a copy.
  virtual std::unique_ptr<TKXLabelContentSource> ForCopy(TKXPageModel& Copy) const
  {
    (void)Copy;
    return nullptr;
  }
};

// Every label shows what the page holds now, its serial numbers counting
// the labels of the run.
class TKXPageContentSource : public TKXLabelContentSource {
public:
  explicit TKXPageContentSource(TKXPageModel& Page) : FPage(Page) {}
  void PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place, const TDbRecord& Record) override;
  std::unique_ptr<TKXLabelContentSource> ForCopy(TKXPageModel& Copy) const override;

private:
  TKXPageModel& FPage;
};

enum class TKXPrintUnit { ByLabels, BySheets };

// How many labels or sheets a print records and where it starts.
struct TKXPrintPlan {
  TKXPrintUnit Unit = TKXPrintUnit::ByLabels;
  int LabelCount = 1;
  int SheetCount = 1;
  // The first label (0-based) on the first sheet.
  int FirstLabelRow = 0;
  int FirstLabelCol = 0;
  // 1 across, 2 down.
  int Direction = 1;
  bool SinglePage = false;
  bool DrawSheet = true;
  // Adds the page's printer offsets (LeftMargin, TopMargin).
  bool ApplyMargin = false;
};

// The labels of a sheet in the order a print fills them.
std::vector<TKXLabelPlace> SheetLabelPlaces(const TKXPageModel& Page, long double PageHeightMM, int Direction,
                                            long double prnLeftMargin, long double prnTopMargin);

// The labels a plan fills before its first: the start position in the
// print's direction.
int FirstLabelOffset(const TKXSheetInfo& Info, const TKXPrintPlan& Plan);

// One label of a sheet as a print fills it: where it goes, the record that
// fills it, and whether progress counts it.
struct TKXSheetLabel {
  TKXLabelPlace Place;
  TDbRecord Record;
  bool Counted = true;
};

// While it lives, a one-pass print reads the records once, forward: the data
// set may drop the pages behind it for as long as the print runs.
class TKXForwardWalk {
public:
  explicit TKXForwardWalk(TKXDataSource* Source);
  ~TKXForwardWalk();
  TKXForwardWalk(const TKXForwardWalk&) = delete;
  TKXForwardWalk& operator=(const TKXForwardWalk&) = delete;

private:
  TDbDataset* FRecords;
};

// Records a page's labels into a preview sheet by sheet: the content of each
// label, then the stock's outlines once per sheet after its last label.
class TKXLabelWalk {
public:
  TKXLabelWalk(TKXPageModel& Page, TKXLabelContentSource& Content) : FPage(Page), FContent(Content) {}

  // Called after each sheet with the sheet (from 1) and the labels with
  // content done; false stops the walk after that sheet. Once a sheet, not
  // once a label: a progress window's text costs more than a label.
  std::function<bool(int Sheet, int Labels)> OnSheet;
  // Sheet (from 1) is recorded whole, its outlines included.
  std::function<void(int Sheet)> OnSheetDone;

  // Starts Preview afresh and records every sheet; returns the number of
  // sheets recorded.
  int Record(TKXPPreview& Preview, const TKXPrintPlan& Plan);
  // Starts Preview afresh and records every sheet in turn on its one page,
  // which OnSheetDone sends and empties before the next sheet starts, so that
  // a print of any length holds one page; returns the sheets recorded.
  int RecordOnOnePage(TKXPPreview& Preview, const TKXPrintPlan& Plan);
  // Page by page: starts Preview afresh with one page per sheet the plan
  // fills and records only the first; returns the number of pages.
  int CreatePages(TKXPPreview& Preview, const TKXPrintPlan& Plan);
  // Records sheet Sheet (from 1) onto its page of Preview, once: a page the
  // preview lists in ChkLoadedData is left as it is.
  void RecordSheet(TKXPPreview& Preview, const TKXPrintPlan& Plan, int Sheet);
  // The sheets Plan fills.
  int SheetCount(const TKXPrintPlan& Plan) const;
  // The labels with content Plan fills.
  int LabelsToPrint(const TKXPrintPlan& Plan) const;
  // The labels of sheet Sheet (from 1) on paper PageHeightMM high, in the
  // order they print, each with its record read.
  std::vector<TKXSheetLabel> SheetLabels(const TKXPrintPlan& Plan, long double PageHeightMM, int Sheet) const;
  // Records Labels, then the stock's outlines when the plan draws them, on
  // Preview's current page; no record is read.
  void LayOutSheet(TKXPPreview& Preview, const TKXPrintPlan& Plan, const std::vector<TKXSheetLabel>& Labels);

private:
  int RecordSheets(TKXPPreview& Preview, const TKXPrintPlan& Plan, bool PagePerSheet);
  // The labels of the run on sheets FromSheet..ToSheet: Visit(place index,
  // sheet, labels of the run before it) for each.
  template <typename TVisit>
  void ForEachLabel(const TKXPrintPlan& Plan, int PlacesPerSheet, int FromSheet, int ToSheet, TVisit Visit) const;
  // Records one sheet's labels and then its outlines on Preview's current
  // page, counting the labels with content into Printed; false when OnSheet
  // asked to stop.
  bool RecordLabels(TKXPPreview& Preview, const TKXPrintPlan& Plan, int Sheet, int& Printed);
  void PrintSheetLabel(TKXPPreview& Preview, const TKXSheetLabel& Label);
  void FinishSheet(TKXPPreview& Preview, const TKXPrintPlan& Plan);

  TKXPageModel& FPage;
  TKXLabelContentSource& FContent;
};
