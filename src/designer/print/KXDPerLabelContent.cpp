#include "designer/print/KXDPerLabelContent.h"

#include "designer/page/KXDPageModel.h"

TKXPerLabelContentSource::TKXPerLabelContentSource(TKXPageModel& Page) : FPage(Page)
{
  // A store that fails is reported by the page; the files then hold the
  // label's content as it was last stored.
  FPage.LabelFiles().CurrentLabelToTempClipFile();
  FPage.LabelFiles().ListFromTempClipFile(FMaster, 0, false);
}

TKXPerLabelContentSource::~TKXPerLabelContentSource() = default;

const TKXPerLabelContentSource::TObjectList& TKXPerLabelContentSource::OwnObjects(int LabelNo)
{
  const auto Found = FOwn.find(LabelNo);
  if (Found != FOwn.end())
    return Found->second;
  TObjectList& Objects = FOwn[LabelNo];
  FPage.LabelFiles().ListFromTempClipFile(Objects, LabelNo, false);
  return Objects;
}

void TKXPerLabelContentSource::PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place, const TDbRecord&)
{
  // Each sheet is a copy of the first: its numbering starts afresh.
  const bool NewSheet = Place.Sheet != FSheet;
  FSheet = Place.Sheet;
  if (NewSheet)
    for (const auto& Object : FMaster)
      Object->StartPrint();
  for (const auto& Object : FMaster)
    Object->Print(Preview, Place.Left, Place.Top, 0, 0);
  const TObjectList& Own = OwnObjects(Place.LabelNo);
  for (const auto& Object : Own)
    Object->StartPrint();
  for (const auto& Object : Own)
    Object->Print(Preview, Place.Left, Place.Top, 0, 0);
}

bool TKXPerLabelContentSource::HasContent(int LabelNo) const
{
  if (!FMaster.empty())
    return true;
  return LabelNo >= 0 && LabelNo < FPage.LabelSlots() && FPage.LabelHasContent(LabelNo);
}
