#pragma once

#include "designer/print/KXDRecordContent.h"
#include "printengine/KXPPreview.h"

#include <memory>
#include <optional>

class TKXPageModel;
class TKXPPreviewControl;

// One live design page of the print window and its preview.
struct TKXPrnPage {
  int PageIndex = 0;
  TKXPageModel* Model = nullptr;
  std::unique_ptr<TKXPPreview> Preview;
  TKXPPreviewControl* Control = nullptr;
  // Chosen by the page options; an unchosen page is neither shown nor printed.
  bool Chosen = true;
  // The order of the merged records where copies follow one another, as
  // the page was last recorded: its sheet plan and the labels of the whole run.
  std::optional<TKXMergeOrder> MergeOrder;
};
