#pragma once

#include "designer/print/KXDLabelWalk.h"

#include <functional>
#include <memory>
#include <vector>

class TKXPageModel;
class TKXPPreview;
class TKXPPrintJob;

// A print shares the machine, and each layout thread keeps a copy of the
// page and a heap of its own: four at most.
constexpr int MostSheetWorkers = 4;

// The sheet layout threads a print starts: one per core other work leaves
// free, one at least and MostSheetWorkers at most.
int CoreSheetWorkers();

// Prints a page's sheets on every core: the calling thread reads each
// sheet's records and hands their values to workers, each laying sheets out
// on a copy of the page of its own. Into a job written in parts a worker
// also writes each whole part it is given; the calling thread joins the
// parts into the job in order, and draws the few sheets outside whole parts
// itself, while later runs are laid out. The output is the same whatever the
// number of workers.
class TKXSheetPipeline {
public:
  ~TKXSheetPipeline();
  TKXSheetPipeline(const TKXSheetPipeline&) = delete;
  TKXSheetPipeline& operator=(const TKXSheetPipeline&) = delete;

  // A pipeline of Workers threads for Page filled by Source; none for fewer
  // than two or when the page's content cannot be laid out on a copy. Prepare sets the options of
  // each worker's paper before anything is recorded.
  static std::unique_ptr<TKXSheetPipeline> For(TKXPageModel& Page, TKXLabelContentSource& Source, int Workers,
                                               const std::function<void(TKXPPreview&)>& Prepare);

  // Records every sheet of Plan and sends it to Job through Paper, the
  // writer's prepared paper. OnSheet is told of each sheet once it is sent,
  // with the labels with content sent so far; false stops after that
  // sheet's run (the part it is in).
  // OnLaidOut, when set, is told of each sheet laid out, on the worker's
  // thread. False when OnSheet stopped the print; a job that cannot take a
  // sheet raises once the workers are done.
  bool Send(TKXPPreview& Paper, const TKXPrintPlan& Plan, TKXPPrintJob& Job,
            const std::function<bool(int Sheet, int Labels)>& OnSheet,
            const std::function<void(int Sheet)>& OnLaidOut = {});

private:
  class TWorker;
  class TQueues;

  TKXSheetPipeline(TKXPageModel& Page, TKXLabelContentSource& Source);

  TKXPageModel& FPage;
  TKXLabelContentSource& FSource;
  std::vector<std::unique_ptr<TWorker>> FWorkers;
};
