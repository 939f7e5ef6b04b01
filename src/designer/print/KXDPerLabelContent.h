#pragma once

#include "designer/print/KXDLabelWalk.h"

#include <map>
#include <memory>
#include <vector>

class TKXGraphic;

// Every label prints what was designed for it: the master layer's objects
// and then the label's own. The label being edited is stored first, so that
// paper shows what the page shows; each label's file is read once per print.
class TKXPerLabelContentSource : public TKXLabelContentSource {
public:
  explicit TKXPerLabelContentSource(TKXPageModel& Page);
  ~TKXPerLabelContentSource() override;
  void PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place, const TDbRecord& Record) override;
  // The master layer prints on every label; else a label needs objects of its own.
  bool HasContent(int LabelNo) const override;

private:
  using TObjectList = std::vector<std::unique_ptr<TKXGraphic>>;
  const TObjectList& OwnObjects(int LabelNo);

  TKXPageModel& FPage;
  TObjectList FMaster;
  std::map<int, TObjectList> FOwn;
  int FSheet = 0;
};
