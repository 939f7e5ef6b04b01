/*
 * Prepares a page for printing and sends it to a print job. LabelSourceFor chooses what fills the
 * labels, PreparePaper sets up a bare sheet of the page's stock, and SendPageToJob records on it.
 * That goes through a sheet pipeline when one can be had for the source and worker count, and
 * otherwise through a label walk on the calling thread that reuses one page.
 */
#include "designer/print/KXDPagePrinting.h"

#include "designer/page/KXDPageModel.h"
#include "designer/print/KXDPerLabelContent.h"
#include "designer/print/KXDRecordContent.h"
#include "designer/print/KXDSheetPipeline.h"
#include "document/KXDFieldDataLink.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrintJob.h"

#include <QHash>

#include <algorithm>

TDbDataset* LinkedData(const TKXPageModel& Page)
{
  TKXDataSource* Records = Page.DataSource();
  return Records != nullptr ? Records->DataSet() : nullptr;
}

TKXPlannedPage PlannedPage(const TKXPageModel& Page)
{
  return {Page.Stock().SheetInfo, LinkedData(Page)};
}

void ApplyStockPaper(TKXPPreview& Preview, const TKXPageModel& Page)
{
  const TKXSheetInfo& Info = Page.Stock().SheetInfo;
  Preview.SetOrientation(Page.Stock().Orientation == QPageLayout::Landscape ? KXPLandscape : KXPPortrait);
  static const QHash<QString, TKXPPaperSize> Papers{{"A3", A3},       {"A4", A4},         {"A5", A5},
                                                    {"A6", A6},       {"B4", B4},         {"B5", B5},
                                                    {"LEGAL", Legal}, {"LETTER", Letter}, {"US-LETTER", Letter}};
  // The code is trimmed and upper-cased to match the keys, so " a4 " finds A4. An unknown code
  // without a positive width and height also ends up on A4.
  const auto Found = Papers.find(Info.SheetCode.trimmed().toUpper());
  if (Found != Papers.end())
    Preview.SetPaperSize(*Found);
  else if (Info.SheetWidth > 0 && Info.SheetHeight > 0)
    Preview.SetPageSize(Info.SheetWidth, Info.SheetHeight, KXPMillimeters);
  else
    Preview.SetPaperSize(A4);
}

bool HasPerLabelContent(const TKXPageModel& Page)
{
  // Slot 0 is not a label of the sheet, so the count starts at 1 and the last slot is LabelSlots()
  // - 1: 6 labels per sheet but 5 slots checks labels 1 to 4.
  const int n = std::min<int>(LabelsPerSheet(Page.Stock().SheetInfo), Page.LabelSlots() - 1);
  int Count = 0;
  for (int k = 1; k <= n; ++k)
    Count += Page.LabelHasContent(k) ? 1 : 0;
  // Content on label 1 alone does not count as differing labels; content on label 3 alone does.
  return Count > 1 || (Count == 1 && !Page.LabelHasContent(1));
}

std::unique_ptr<TKXLabelContentSource> LabelSourceFor(TKXPageModel& Page, const TKXPrintPlanner& Planner)
{
  if (Planner.RecordsMode()) {
    // Each label's record is read by its number: a grid over the records keeps its row.
    const std::optional<TKXMergeOrder> Order = Planner.MergeOrderFor(PlannedPage(Page));
    if (Order)
      return std::make_unique<TKXRecordContentSource>(Page, std::make_unique<TKXPageContentSource>(Page), *Order);
  }
  // Also reached in a records mode when the planner gives no merge order.
  if (HasPerLabelContent(Page) && !Page.DataLink().UsedDB)
    return std::make_unique<TKXPerLabelContentSource>(Page);
  return std::make_unique<TKXPageContentSource>(Page);
}

void PreparePaper(TKXPPreview& Paper, const TKXPageModel& Page, const std::function<void(TKXPPreview&)>& Prepare)
{
  Paper.Header().SetVisible(false);
  Paper.Footer().SetVisible(false);
  Paper.Margins().SetVisible(false);
  ApplyStockPaper(Paper, Page);
  if (Prepare)
    Prepare(Paper);
  // Set after Prepare, so its options cannot turn repainting back on; the paper size, set before
  // it, can still be changed there.
  Paper.RepaintWhileRecording = false;
}

bool SendPageToJob(TKXPageModel& Page, TKXLabelContentSource& Source, const TKXPrintPlan& Plan, TKXPPrintJob& Job,
                   const std::function<void(TKXPPreview&)>& Prepare,
                   const std::function<bool(int Sheet, int Labels)>& OnSheet, int Workers,
                   const std::function<void(int Sheet)>& OnLaidOut)
{
  TKXPPreview Paper;
  PreparePaper(Paper, Page, Prepare);
  Paper.DrawnAtPpi = Job.PixelsPerInch();
  if (const std::unique_ptr<TKXSheetPipeline> Pipeline = TKXSheetPipeline::For(Page, Source, Workers, Prepare))
    return Pipeline->Send(Paper, Plan, Job, OnSheet, OnLaidOut);
  TKXLabelWalk Walk(Page, Source);
  // Kept apart because the walk returns only a sheet count, which is the same for a stop on the
  // last sheet as for a full run.
  bool Stopped = false;
  Walk.OnSheet = [&](int Sheet, int Labels) {
    Stopped = OnSheet && !OnSheet(Sheet, Labels);
    return !Stopped;
  };
  // Each finished sheet goes to the printer and its printables are dropped:
  // the next sheet is recorded on the same page.
  Walk.OnSheetDone = [&](int Sheet) {
    if (OnLaidOut)
      OnLaidOut(Sheet);
    // The page must reach the job before it is cleared, and be cleared before the next sheet, or
    // that sheet would print over this one's objects.
    Job.AddPages(Paper, 1, 1);
    Paper.ActivePage().ClearObjects();
  };
  Walk.RecordOnOnePage(Paper, Plan);
  return !Stopped;
}
