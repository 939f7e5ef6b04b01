#pragma once

#include "designer/print/KXDLabelWalk.h"
#include "designer/print/KXDPrintPlanner.h"

#include <functional>
#include <memory>

class TDbDataset;
class TKXPageModel;
class TKXPPreview;
class TKXPPrintJob;

// The records linked to a page, none when it has none.
TDbDataset* LinkedData(const TKXPageModel& Page);

// The page's stock and records as a print plans them.
TKXPlannedPage PlannedPage(const TKXPageModel& Page);

// Sets a preview's paper and orientation from the page's stock: codes
// compare without case, US-Letter prints on Letter, a code of no standard
// paper gives a page of the stock's own size.
void ApplyStockPaper(TKXPPreview& Preview, const TKXPageModel& Page);

// Paper of the page's stock without header, footer or margins, its options
// set by Prepare, recording without repainting.
void PreparePaper(TKXPPreview& Paper, const TKXPageModel& Page, const std::function<void(TKXPPreview&)>& Prepare);

// True when the page keeps labels with content of their own, so that its
// labels differ from one another.
bool HasPerLabelContent(const TKXPageModel& Page);

// What fills each label of a print: the page's records in a records mode,
// each label's own objects on a page whose labels differ, else the page's design.
std::unique_ptr<TKXLabelContentSource> LabelSourceFor(TKXPageModel& Page, const TKXPrintPlanner& Planner);

// Records the page onto paper of its stock as Plan says, sending each
// finished sheet to Job and dropping it. Prepare sets the paper's options
// before anything is recorded; OnSheet is the walk's (false stops after
// the sheet). Workers threads lay the sheets out where the content allows
// it; 0 or 1 records every sheet on this thread. OnLaidOut, when set, is told
// of each sheet laid out, on the thread that laid it out. False when OnSheet
// stopped the print.
bool SendPageToJob(TKXPageModel& Page, TKXLabelContentSource& Source, const TKXPrintPlan& Plan, TKXPPrintJob& Job,
                   const std::function<void(TKXPPreview&)>& Prepare,
                   const std::function<bool(int Sheet, int Labels)>& OnSheet, int Workers,
                   const std::function<void(int Sheet)>& OnLaidOut = {});
