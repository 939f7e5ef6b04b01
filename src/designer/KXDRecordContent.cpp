/*
 * Works out which record each label of a merge run shows, then prints the labels one by one from
 * that list. For each label the linked data moves first, the page's objects take its values next,
 * and the layout draws last.
 */
#include "designer/KXDRecordContent.h"

#include "designer/KXDesigner.h"
#include "document/KXDObject.h"

#include <algorithm>

std::vector<int> MergeRecordOrder(const TKXMergePlan& Plan)
{
  std::vector<int> Order;
  // RecordCount is ignored too on this path: from record 5, copies 2, 0, 1 give 5, 5, 7.
  if (!Plan.RecordCopies.empty()) {
    for (std::size_t i = 0; i < Plan.RecordCopies.size(); ++i)
      Order.insert(Order.end(), static_cast<std::size_t>(std::max(0, Plan.RecordCopies.at(i))),
                   Plan.FirstRecordNo + static_cast<int>(i));
    return Order;
  }
  const int Records = std::max(0, Plan.RecordCount);
  const int Copies = std::max(0, Plan.Copies);
  Order.reserve(static_cast<std::size_t>(Records) * static_cast<std::size_t>(Copies));
  // Two records in two copies from record 1 give 1, 2, 1, 2 collated and 1, 1, 2, 2 otherwise.
  if (Plan.Collated) {
    for (int Copy = 0; Copy < Copies; ++Copy)
      for (int r = 0; r < Records; ++r)
        Order.push_back(Plan.FirstRecordNo + r);
  } else {
    for (int r = 0; r < Records; ++r)
      Order.insert(Order.end(), static_cast<std::size_t>(Copies), Plan.FirstRecordNo + r);
  }
  return Order;
}

TKXRecordContentSource::TKXRecordContentSource(TKXDesigner& Designer, std::unique_ptr<TKXLabelContentSource> Layout,
                                               std::vector<int> Records, TStandOn StandOn, int ReturnTo)
    : FDesigner(Designer), FLayout(std::move(Layout)), FRecords(std::move(Records)), FStandOn(std::move(StandOn)),
      FReturnTo(ReturnTo)
{
}

TKXRecordContentSource::~TKXRecordContentSource()
{
  if (FStandOn)
    FStandOn(FReturnTo);
}

void TKXRecordContentSource::PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place)
{
  // Sequence counts from 0 and indexes the record list; a place outside it prints nothing.
  if (Place.Sequence < 0 || Place.Sequence >= LabelCount())
    return;
  if (FStandOn)
    FStandOn(FRecords.at(static_cast<std::size_t>(Place.Sequence)));
  for (const auto& Object : FDesigner.Objects())
    Object->FollowRecord();
  FLayout->PrintLabel(Preview, Place);
}
