/*
 * Decides which record fills each label of a merge and has the page's objects show it before the
 * label is recorded. The order turns a label's place in the run into a record number, by plain
 * arithmetic or through the repeat plan. The content source fetches that record in RecordOf, and
 * PrintLabel later takes it as a value, without reading the data set.
 */
#include "designer/print/KXDRecordContent.h"

#include "designer/page/KXDPageModel.h"
#include "document/KXDFieldDataLink.h"
#include "document/KXDObject.h"

#include <algorithm>
#include <limits>

TKXMergeOrder::TKXMergeOrder(const TKXMergePlan& Plan, int LabelsPerSheet, int StartOffset)
    : FPlan(Plan), FPerSheet(std::max(0, LabelsPerSheet)),
      FStartOffset(std::clamp(StartOffset, 0, std::max(0, LabelsPerSheet - 1)))
{
  FPlan.RecordCount = std::max(0, FPlan.RecordCount);
  FPlan.Copies = std::max(0, FPlan.Copies);
  std::vector<int> Counts = FPlan.RecordCopies;
  // Copies one after another become a count per record, so that they share the sheet plan with
  // counts read from a field.
  if (Counts.empty() && FPlan.Copies > 1 && !FPlan.Collated)
    Counts.assign(static_cast<std::size_t>(FPlan.RecordCount), FPlan.Copies);
  FBySheet = !Counts.empty() && FPerSheet > 0;
  if (FBySheet) {
    FRepeats = MakeRepeatPlan(FPerSheet, FStartOffset, FPlan.FirstRecordNo, Counts);
    FLabelCount = FRepeats.Total;
  } else if (FPlan.RecordCopies.empty()) {
    // Multiplied as long long and capped, since records times copies can pass what an int holds.
    FLabelCount = static_cast<int>(
        std::min<long long>(static_cast<long long>(FPlan.RecordCount) * FPlan.Copies, std::numeric_limits<int>::max()));
  }
}

int TKXMergeOrder::RecordOf(int Sequence) const
{
  // This also guards the remainder below: without records the label count is 0, so nothing is
  // divided by 0.
  if (Sequence < 0 || Sequence >= FLabelCount)
    return 0;
  if (!FBySheet) {
    if (FPlan.Collated)
      return FPlan.FirstRecordNo + Sequence % FPlan.RecordCount;
    return FPlan.FirstRecordNo + Sequence / std::max(1, FPlan.Copies);
  }
  const int Place = Sequence + FStartOffset;
  const int Sheet = Place / FPerSheet + 1;
  // Labels are mostly asked for in turn, so one sheet's list is kept. The call is const yet writes
  // it: threads need an order each, which ForCopy gives them.
  if (Sheet != FSheet) {
    FSheetRecords = SheetRecords(FRepeats, Sheet, FPerSheet, FStartOffset);
    FSheet = Sheet;
  }
  // The first sheet's list leaves out the skipped labels. With 10 a sheet and an offset of 3,
  // Sequence 6 is entry 6 of sheet 1 and Sequence 7 is entry 0 of sheet 2.
  const int OnSheet = Sheet == 1 ? Sequence : Place % FPerSheet;
  return OnSheet < static_cast<int>(FSheetRecords.size()) ? FSheetRecords.at(static_cast<std::size_t>(OnSheet)) : 0;
}

TKXRecordContentSource::TKXRecordContentSource(TKXPageModel& Page, std::unique_ptr<TKXLabelContentSource> Layout,
                                               TKXMergeOrder Order)
    : FPage(Page), FLayout(std::move(Layout)), FOrder(std::move(Order))
{
}

TKXRecordContentSource::~TKXRecordContentSource()
{
  // The page and its data source must still exist here.
  TKXDataSource* Records = FPage.DataSource();
  if (Records == nullptr || !Records->Active())
    return;
  const TDbRecord Standing = Records->CurrentRecord();
  for (const auto& Object : FPage.Objects())
    Object->FollowRecord(Standing);
}

TDbRecord TKXRecordContentSource::RecordOf(const TKXLabelPlace& Place) const
{
  TKXDataSource* Records = FPage.DataSource();
  const int RecordNo = FOrder.RecordOf(Place.Sequence);
  if (RecordNo == 0 || Records == nullptr || !Records->Active())
    return {};
  return Records->DataSet()->RecordAt(RecordNo);
}

void TKXRecordContentSource::PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place, const TDbRecord& Record)
{
  if (FOrder.RecordOf(Place.Sequence) == 0)
    return;
  for (const auto& Object : FPage.Objects())
    Object->FollowRecord(Record);
  FLayout->PrintLabel(Preview, Place, Record);
}

std::unique_ptr<TKXLabelContentSource> TKXRecordContentSource::ForCopy(TKXPageModel& Copy) const
{
  std::unique_ptr<TKXLabelContentSource> Layout = FLayout->ForCopy(Copy);
  if (!Layout)
    return nullptr;
  return std::make_unique<TKXRecordContentSource>(Copy, std::move(Layout), FOrder);
}
