/*
 * Turns the chosen pages into runs of sheets, counts what they make and sends them to a print job.
 * Sheets and Send both start from Runs and give the label walk the same paper plan for a run, each
 * time with a content source made for that run's page. Send first adds up the labels of all runs,
 * then passes each run to SendRun, which carries the running label count on and lets the progress
 * window stop the print.
 */
#include "shell/KXLabelPrint.h"

#include "designer/print/KXDLabelWalk.h"
#include "designer/print/KXDPagePrinting.h"
#include "designer/print/KXDSheetPipeline.h"
#include "designer/print/KXDWindowedRecords.h"
#include "printengine/KXPPrintJob.h"
#include "shell/UPrintProg.h"

#include <QApplication>
#include <QElapsedTimer>

#include <utility>

// Pages is kept by reference, so the window's list must outlive this object, and a page chosen or
// dropped later counts at the next call.
TKXLabelPrint::TKXLabelPrint(const std::vector<std::unique_ptr<TKXPrnPage>>& Pages, TKXPrintPlanner Planner,
                             TKXLabelSourceMaker MakeLabelSource, std::function<void(TKXPPreview&)> PaperOptions)
    : FPages(Pages), FPlanner(std::move(Planner)), FMakeLabelSource(std::move(MakeLabelSource)),
      FPaperOptions(std::move(PaperOptions))
{
}

std::vector<TKXLabelPrint::TRun> TKXLabelPrint::Runs() const
{
  std::vector<TKXPrnPage*> Chosen;
  for (const auto& Page : FPages)
    if (Page->Chosen)
      Chosen.push_back(Page.get());
  std::vector<TRun> Runs;
  // Run.Page counts among the chosen pages, not among all of them: with the first and third page
  // chosen, 1 means the third.
  for (const TKXPrintRun& Run : FPlanner.PrintRuns(static_cast<int>(Chosen.size())))
    Runs.push_back({Chosen.at(static_cast<size_t>(Run.Page)), Run.Sheets});
  return Runs;
}

int TKXLabelPrint::Sheets() const
{
  int Sheets = 0;
  for (const TRun& Run : Runs()) {
    const std::unique_ptr<TKXLabelContentSource> Source = FMakeLabelSource(*Run.Page->Model);
    Sheets += TKXLabelWalk(*Run.Page->Model, *Source)
                  .SheetCount(FPlanner.PaperPlan(PlannedPage(*Run.Page->Model), Run.Sheets));
  }
  return Sheets;
}

bool TKXLabelPrint::Send(TKXPPrintJob& Job, TfrmPrintProg& Progress) const
{
  // The runs are worked out once, so the total and the sending rest on the same list.
  const std::vector<TRun> Chosen = Runs();
  int Total = 0;
  for (const TRun& Run : Chosen) {
    const std::unique_ptr<TKXLabelContentSource> Source = FMakeLabelSource(*Run.Page->Model);
    Total += TKXLabelWalk(*Run.Page->Model, *Source)
                 .LabelsToPrint(FPlanner.PaperPlan(PlannedPage(*Run.Page->Model), Run.Sheets));
  }
  int Done = 0;
  for (const TRun& Run : Chosen)
    if (!SendRun(Run, Total, Job, Progress, Done))
      return false;
  return true;
}

bool TKXLabelPrint::SendRun(const TRun& Run, int TotalLabels, TKXPPrintJob& Job, TfrmPrintProg& Progress,
                            int& Done) const
{
  const std::unique_ptr<TKXLabelContentSource> Source = FMakeLabelSource(*Run.Page->Model);
  const int SheetsBefore = Job.SheetsSent();
  const int DoneBefore = Done;
  TKXPageModel& Page = *Run.Page->Model;
  // The print reads the records in windows of its own, never moving the grid's.
  const TKXWindowedRecords Records(Page);
  // Stop and the window's events are looked at a few times a second, not at
  // every label: handling them costs more than laying out a label.
  constexpr qint64 EventsEveryMs = 50;
  QElapsedTimer SinceEvents;
  return SendPageToJob(
      Page, *Source, FPlanner.PaperPlan(PlannedPage(Page), Run.Sheets), Job, FPaperOptions,
      [&](int Sheet, int Labels) {
        // Labels counts from the start of this run, so it is added to the count before the run,
        // not to Done itself: after 40 labels, a report of 3 gives 43.
        Done = DoneBefore + Labels;
        Progress.SetProgress(SheetsBefore + Sheet, Done, TotalLabels > 0 ? TotalLabels : -1);
        // The timer is not valid before its first start, so the first report handles events at
        // once. It restarts after the handling, which keeps that time out of the 50 ms.
        if (!SinceEvents.isValid() || SinceEvents.elapsed() >= EventsEveryMs) {
          QApplication::processEvents();
          SinceEvents.start();
        }
        return !Progress.isAborted();
      },
      CoreSheetWorkers());
}
