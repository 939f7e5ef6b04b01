#pragma once

#include "designer/print/KXDLabelWalk.h"
#include "designer/print/KXDRepeatPlan.h"

#include <functional>
#include <memory>
#include <vector>

// The records a merge takes and how often each prints.
struct TKXMergePlan {
  // 1-based number of the first record taken, and how many are taken.
  int FirstRecordNo = 1;
  int RecordCount = 0;
  // Copies of each record: one after another, or the whole range again for
  // each copy when Collated.
  int Copies = 1;
  bool Collated = false;
  // When not empty, the copies of each record taken, in order (a record's
  // own count of repeats); Copies and Collated are then left aside.
  std::vector<int> RecordCopies;
};

// Which record each label of a merge shows. Copies one after another, or
// each record's own count, go by the sheet plan (RepeatBySheet), so that any
// sheet's records are found without walking the sheets before it.
class TKXMergeOrder {
public:
  TKXMergeOrder(const TKXMergePlan& Plan, int LabelsPerSheet, int StartOffset);
  // The labels of the whole run.
  int LabelCount() const { return FLabelCount; }
  // The sheet plan: "sheet=copies|record" for each sheet after the first
  // and "Last=" with the labels on the last; empty where no copies follow
  // one another.
  const QStringList& RepeatBySheet() const { return FRepeats.Lines; }
  // The record (from 1) of label Sequence (from 0) of the run; 0 outside it.
  int RecordOf(int Sequence) const;

private:
  TKXMergePlan FPlan;
  TKXRepeatPlan FRepeats;
  bool FBySheet = false;
  int FPerSheet = 0;
  int FStartOffset = 0;
  int FLabelCount = 0;
  // The records of the sheet last asked for.
  mutable int FSheet = 0;
  mutable std::vector<int> FSheetRecords;
};

// Records fill the labels in turn: each label's record is read by its number
// from the page's linked data, its values go to every object, then Layout
// records the label. No cursor moves, so a grid over the data keeps its row;
// when done the objects show the record the design stands on again.
class TKXRecordContentSource : public TKXLabelContentSource {
public:
  TKXRecordContentSource(TKXPageModel& Page, std::unique_ptr<TKXLabelContentSource> Layout, TKXMergeOrder Order);
  ~TKXRecordContentSource() override;
  TDbRecord RecordOf(const TKXLabelPlace& Place) const override;
  void PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place, const TDbRecord& Record) override;
  std::unique_ptr<TKXLabelContentSource> ForCopy(TKXPageModel& Copy) const override;
  int LabelCount() const { return FOrder.LabelCount(); }

private:
  TKXPageModel& FPage;
  std::unique_ptr<TKXLabelContentSource> FLayout;
  TKXMergeOrder FOrder;
};
