#include "designer/view/KXDesigner.h"

#include "designer/page/KXDPageEdits.h"

#include <algorithm>

void TKXDesigner::BindGroup()
{
  TGroupInfo* Made = FPage->Edits().GroupObjects(fSelectedObjects);
  if (Made == nullptr)
    return;
  UnselectAll();
  AddSelectedObject(Made);
}

void TKXDesigner::ReleaseGroup()
{
  if (fSelectedObjects.size() != 1 || AsGroup(fSelectedObjects.front()) == nullptr)
    return;
  TGroupInfo* Released = AsGroup(fSelectedObjects.front());
  UnselectAll();
  for (const TObjectOrGroup& Member : FPage->Edits().UngroupObjects(Released))
    AddSelectedObject(Member);
}

void TKXDesigner::TBLBindGroup(const TGroupInfo& GValues)
{
  std::vector<TObjectOrGroup> Members;
  for (int i = 0; i < GValues.Count(); ++i)
    Members.push_back(GValues.GetItem(i));
  if (TGroupInfo* Made = FPage->Edits().GroupObjects(Members))
    AddSelectedObject(Made);
}

void TKXDesigner::RestackSelection(bool ToFront)
{
  const std::vector<TKXGraphic*> Selected = AllSelectedObjects();
  const auto IsSelected = [&Selected](const std::unique_ptr<TKXGraphic>& Object) {
    return std::find(Selected.begin(), Selected.end(), Object.get()) != Selected.end();
  };
  // Both keep the moved objects' order among themselves. The outline is
  // painted before every object, so it always stays below them.
  if (ToFront)
    std::stable_partition(FPage->ObjectList().begin(), FPage->ObjectList().end(),
                          [&](const auto& Object) { return !IsSelected(Object); });
  else
    std::stable_partition(FPage->ObjectList().begin(), FPage->ObjectList().end(), IsSelected);
  viewport()->update();
  SetModified(true);
}

void TKXDesigner::OBJBringToFront()
{
  RestackSelection(true);
}

void TKXDesigner::OBJSendToBack()
{
  RestackSelection(false);
}

void TKXDesigner::SelectedObjectAlign(int Gubun)
{
  const std::vector<TKXGraphic*> Objects = AllSelectedObjects();
  if (Objects.empty())
    return;
  FPage->Edits().AlignObjects(Objects, Gubun);
  UpdateAllGrabHandles();
}

bool TKXDesigner::ObjectLock(bool Value)
{
  if (fSelectedObjects.empty())
    return false;
  for (TKXGraphic* Object : AllSelectedObjects())
    Object->SetLock(Value);
  SetModified(true);
  return true;
}

void TKXDesigner::SetEqualToLabelSize(const std::vector<TKXGraphic*>* Objects)
{
  FPage->Edits().SizeObjectsToLabel(Objects != nullptr ? *Objects : AllSelectedObjects());
}

void TKXDesigner::SetPositionToLabelCenter(const std::vector<TKXGraphic*>* Objects)
{
  FPage->Edits().CentreObjectsOnLabel(Objects != nullptr ? *Objects : AllSelectedObjects());
}
