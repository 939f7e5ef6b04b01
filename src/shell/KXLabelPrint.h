#pragma once

#include "designer/print/KXDPrintPlanner.h"
#include "designer/print/KXDRecordContent.h"
#include "shell/KXPrnPage.h"

#include <functional>
#include <memory>
#include <vector>

class TKXPageModel;
class TKXPPreview;
class TKXPPrintJob;
class TfrmPrintProg;

// What a print window asks for each label's content: by default the page's
// records in the data mode, each label's own objects on a page whose labels
// differ, else the page's design.
using TKXLabelSourceMaker = std::function<std::unique_ptr<TKXLabelContentSource>(TKXPageModel&)>;

// A print of the window's chosen pages as its options plan it: the runs of
// sheets in order, the sheets they make, and their sending to a job under
// the progress window.
class TKXLabelPrint {
public:
  // One chosen page printed once: Sheets of it in a row.
  struct TRun {
    TKXPrnPage* Page = nullptr;
    int Sheets = 1;
  };

  // PaperOptions gives each sheet's paper the window's options (cut lines,
  // clipping) before it is drawn.
  TKXLabelPrint(const std::vector<std::unique_ptr<TKXPrnPage>>& Pages, TKXPrintPlanner Planner,
                TKXLabelSourceMaker MakeLabelSource, std::function<void(TKXPPreview&)> PaperOptions);

  // The runs in order: collated copies go round the chosen pages.
  std::vector<TRun> Runs() const;
  // The sheets the print sends to the printer, in the order the print system
  // numbers its pages.
  int Sheets() const;
  // Each copy of each chosen page to Job; false when the user stopped.
  bool Send(TKXPPrintJob& Job, TfrmPrintProg& Progress) const;

private:
  bool SendRun(const TRun& Run, int TotalLabels, TKXPPrintJob& Job, TfrmPrintProg& Progress, int& Done) const;

  const std::vector<std::unique_ptr<TKXPrnPage>>& FPages;
  TKXPrintPlanner FPlanner;
  TKXLabelSourceMaker FMakeLabelSource;
  std::function<void(TKXPPreview&)> FPaperOptions;
};
