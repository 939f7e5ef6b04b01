/*
 * Finds labels flagged with content whose temp files no longer exist, and clears those flags on
 * request.
 */
#include "designer/page/KXDLostLabels.h"

#include "designer/page/KXDPageModel.h"

#include <QFileInfo>

std::vector<int> LostLabels(const TKXPageModel& Page)
{
  const int Current = Page.CurrentLabel();
  const bool MasterHeld = Current == 0 || Page.IncludeMaster();
  std::vector<int> Lost;
  for (int LabelNo = 0; LabelNo < Page.LabelSlots(); ++LabelNo) {
    // The page itself holds these labels, so a missing file does not mean their content is lost.
    const bool Held = LabelNo == Current || (LabelNo == 0 && MasterHeld);
    if (!Held && Page.LabelHasContent(LabelNo) && !QFileInfo::exists(Page.LabelFiles().LabelTempFileName(LabelNo)))
      Lost.push_back(LabelNo);
  }
  return Lost;
}

void ForgetLostLabels(TKXPageModel& Page)
{
  for (const int LabelNo : LostLabels(Page))
    Page.MarkLabelContent(LabelNo, false);
}
