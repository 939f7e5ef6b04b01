/*
 * Works out, from the print's options and a page's stock and records, the plan a label walk
 * follows and the order in which pages go to paper. The options stay as given, and answers are
 * computed afresh when asked. In the records modes the chosen range is first cut to the records
 * there are, then made into a merge order, whose label count feeds the plan, the count shown and
 * the stopping message alike. PrintRuns orders the pages, and PaperPlan takes the sheet count of
 * one such run.
 */
#include "designer/print/KXDPrintPlanner.h"

#include "common/KXLanguageResource.h"
#include "designer/page/KXDSheetInfo.h"
#include "designer/print/KXDRepeatPlan.h"
#include "platform/db/DbDataset.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsOpen(const TDbDataset* Records)
{
  return Records != nullptr && Records->Active();
}

} // namespace

int TKXPrintPlanner::SheetCopies() const
{
  return FOptions.Sheets == TKXSheetChoice::CurrentPage ? FOptions.CurrentPageSheets : FOptions.Copies;
}

TKXPrintPlan TKXPrintPlanner::PositionPlan() const
{
  TKXPrintPlan Plan;
  // Any value other than 2 counts as across, so a plan holds only 1 or 2.
  Plan.Direction = FOptions.Direction == 2 ? 2 : 1;
  if (FOptions.Positioned) {
    Plan.FirstLabelRow = FOptions.FirstLabelRow;
    Plan.FirstLabelCol = FOptions.FirstLabelCol;
  }
  return Plan;
}

TKXPrintPlan TKXPrintPlanner::PlanFor(const TKXPlannedPage& Page, bool ForPaper) const
{
  TKXPrintPlan Plan = PositionPlan();
  if (SheetsMode()) {
    Plan.Unit = TKXPrintUnit::BySheets;
    // Collated copies go round the pages at print time; a preview holds one set.
    Plan.SheetCount = FOptions.Collated ? 1 : SheetCopies();
  } else if (RecordsMode()) {
    Plan.Unit = TKXPrintUnit::ByLabels;
    // Raised to 1 even when no record asks for a label; RecordsProblem reports that case.
    Plan.LabelCount = std::max(1, RecordLabelCount(Page));
  } else {
    Plan.Unit = TKXPrintUnit::ByLabels;
    Plan.LabelCount = std::max(1, FOptions.Labels);
  }
  Plan.SinglePage = !ForPaper && FOptions.SinglePage;
  Plan.ApplyMargin = ForPaper;
  return Plan;
}

TKXPrintPlan TKXPrintPlanner::PaperPlan(const TKXPlannedPage& Page, int Sheets) const
{
  TKXPrintPlan Plan = PlanFor(Page, true);
  Plan.SheetCount = Sheets;
  return Plan;
}

std::pair<int, int> TKXPrintPlanner::RecordRange(const TKXPlannedPage& Page) const
{
  const int Records = IsOpen(Page.Records) ? Page.Records->RecordCount() : 0;
  int First = 1;
  int Count = Records;
  if (FOptions.RecordRangeChosen && FOptions.Mode == TKXPrintMode::Data) {
    First = FOptions.FirstRecordNo;
    Count = FOptions.LastRecordNo - First + 1;
  } else if (FOptions.RecordRangeChosen && FOptions.Mode == TKXPrintMode::Page) {
    // Pages are whole sheets of records.
    const int PerSheet = std::max(1, LabelsPerSheet(Page.Sheet));
    // RecordSheets counts from the data's first sheet: with 10 labels a sheet, FirstRecordSheet 2
    // and RecordSheets 3 give First 11 and Count 20, records 11 to 30.
    First = (FOptions.FirstRecordSheet - 1) * PerSheet + 1;
    Count = PerSheet * FOptions.RecordSheets - First + 1;
  }
  First = std::max(1, First);
  // A range that runs past the data is cut: records 5 to 12 of 8 leave 4. One that starts past the
  // end gives 0.
  Count = std::clamp(Count, 0, std::max(0, Records - First + 1));
  return {First, Count};
}

std::optional<TKXMergeOrder> TKXPrintPlanner::MergeOrderFor(const TKXPlannedPage& Page) const
{
  if (!IsOpen(Page.Records))
    return std::nullopt;
  const auto [First, Count] = RecordRange(Page);
  TKXMergePlan Plan;
  Plan.FirstRecordNo = First;
  Plan.RecordCount = Count;
  Plan.Copies = FOptions.Copies;
  Plan.Collated = FOptions.Collated;
  // The list stays empty when the data lacks the field, and the merge order then goes by Copies.
  if (FOptions.RepeatByField && Count > 0)
    Plan.RecordCopies = ReadRepeatCounts(*Page.Records, First, Count, !FOptions.RecordRangeChosen);
  return TKXMergeOrder(Plan, LabelsPerSheet(Page.Sheet), FirstLabelOffset(Page.Sheet, PositionPlan()));
}

int TKXPrintPlanner::RecordLabelCount(const TKXPlannedPage& Page) const
{
  // With RepeatByField this reads the counts of the whole range again on each call.
  const std::optional<TKXMergeOrder> Order = MergeOrderFor(Page);
  return Order ? Order->LabelCount() : 0;
}

QString TKXPrintPlanner::RecordsProblem(const TKXPlannedPage& Page) const
{
  if (!RecordsMode())
    return {};
  if (!IsOpen(Page.Records))
    return LanguageText(7);
  // Records that all ask for no copies print nothing.
  return RecordLabelCount(Page) == 0 ? LanguageText(6) : QString();
}

QString TKXPrintPlanner::CalcSheetsAndLabels(const TKXPlannedPage& Page) const
{
  const int R = Page.Sheet.LabelRows;
  const int n = R * Page.Sheet.LabelCols;
  const int Offset = R * FOptions.FirstLabelRow + FOptions.FirstLabelCol;
  if (SheetsMode()) {
    return QStringLiteral("[%1 ea]").arg(SheetCopies() * n - Offset);
  }
  if (n == 0)
    return {};
  const int Labels = RecordsMode() ? RecordLabelCount(Page) : FOptions.Labels;
  // Taking 1 off before dividing keeps a full sheet from counting as one more: with 10 labels a
  // sheet and no offset, 20 labels give 1.9 and so 2 sheets, 21 give 2.0 and so 3.
  const double Quotient = std::round(static_cast<double>(Labels + Offset - 1) / n * 10000) / 10000;
  return QStringLiteral("[%1 Sheet]").arg(static_cast<int>(Quotient) + 1);
}

int TKXPrintPlanner::PrintRounds() const
{
  return SheetsMode() && FOptions.Collated ? SheetCopies() : 1;
}

int TKXPrintPlanner::SheetsPerRun() const
{
  return !SheetsMode() || FOptions.Collated ? 1 : SheetCopies();
}

std::vector<TKXPrintRun> TKXPrintPlanner::PrintRuns(int PageCount) const
{
  std::vector<TKXPrintRun> Runs;
  // Three copies of two pages go as 0, 1, 0, 1, 0, 1 with one sheet each when collated, else as
  // page 0 with three sheets, then page 1 with three.
  for (int Round = 1; Round <= PrintRounds(); ++Round)
    for (int Page = 0; Page < PageCount; ++Page)
      Runs.push_back({Page, SheetsPerRun()});
  return Runs;
}
