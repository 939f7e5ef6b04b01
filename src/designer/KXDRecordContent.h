#pragma once

#include "designer/KXDLabelWalk.h"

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

// The record number (from 1) each label of the run shows, in order.
std::vector<int> MergeRecordOrder(const TKXMergePlan& Plan);

// Records fill the labels in turn: before each label the page's linked data
// stands on that label's record and its field texts take their values, then
// Layout records the label. The data returns to record ReturnTo when done.
class TKXRecordContentSource : public TKXLabelContentSource {
public:
  using TStandOn = std::function<void(int RecordNo)>;
  TKXRecordContentSource(TKXDesigner& Designer, std::unique_ptr<TKXLabelContentSource> Layout, std::vector<int> Records,
                         TStandOn StandOn, int ReturnTo);
  ~TKXRecordContentSource() override;
  void PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place) override;
  int LabelCount() const { return static_cast<int>(FRecords.size()); }

private:
  TKXDesigner& FDesigner;
  std::unique_ptr<TKXLabelContentSource> FLayout;
  std::vector<int> FRecords;
  TStandOn FStandOn;
  int FReturnTo;
};
