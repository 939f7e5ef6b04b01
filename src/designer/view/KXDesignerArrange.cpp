/*
 * Passes grouping, stacking, aligning, locking and label-fitting commands to the page's edits,
 * which carry them out on the objects. The code here chooses which objects to hand over and keeps
 * the selection matching the result. Grouping leaves the new group selected, and ungrouping leaves
 * its former members selected.
 */
#include "designer/view/KXDesigner.h"

#include "designer/page/KXDPageEdits.h"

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
  // The group pointer is taken before UnselectAll, after which fSelectedObjects no longer holds
  // it.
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

void TKXDesigner::OBJBringToFront()
{
  FPage->Edits().RestackObjects(AllSelectedObjects(), true);
}

void TKXDesigner::OBJSendToBack()
{
  FPage->Edits().RestackObjects(AllSelectedObjects(), false);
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
  FPage->Edits().LockObjects(AllSelectedObjects(), Value);
  return true;
}

void TKXDesigner::SetEqualToLabelSize(const std::vector<TKXGraphic*>* Objects)
{
  // A null list means the selection; a list that is given but empty is passed on as empty.
  FPage->Edits().SizeObjectsToLabel(Objects != nullptr ? *Objects : AllSelectedObjects());
}

void TKXDesigner::SetPositionToLabelCenter(const std::vector<TKXGraphic*>* Objects)
{
  FPage->Edits().CentreObjectsOnLabel(Objects != nullptr ? *Objects : AllSelectedObjects());
}
