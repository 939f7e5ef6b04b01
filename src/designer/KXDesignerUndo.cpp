/*
 * Records the designer's edits as undo steps and takes them back, newest first. The AddUndo
 * methods build a step and hand it to FUndoSteps; Undo removes the newest and passes it to the
 * method for its operation. Steps name objects by page key instead of by pointer, so a step can
 * outlive its object: a key that no longer resolves is skipped, and a deleted object that is read
 * back has its older steps renamed to its new key.
 */
#include "designer/KXDesigner.h"

#include "platform/Exceptions.h"

#include <QBuffer>

#include <algorithm>

void TKXDesigner::SetMaxUndoLevel(int Value)
{
  const int Before = FUndoSteps.Count();
  FUndoSteps.SetMaxUndoLevel(Value);
  if (FUndoSteps.Count() != Before)
    DoUndoInfoChange();
}

void TKXDesigner::DoUndoInfoChange()
{
  if (FEvents.AfterUndoInfoChange)
    FEvents.AfterUndoInfoChange(this, FUndoSteps, FUndoSteps.Count());
}

void TKXDesigner::AddUndoStep(std::unique_ptr<TUndoList> Step)
{
  FUndoSteps.Add(std::move(Step));
  DoUndoInfoChange();
}

void TKXDesigner::AddUndoCreate(TKXGraphic* OBJ)
{
  AddUndoCreate(std::vector<TKXGraphic*>{OBJ});
}

// Call this once the objects are on the page, since the step keeps just their keys. An object
// whose key is 0 is left out.
void TKXDesigner::AddUndoCreate(const std::vector<TKXGraphic*>& Objects)
{
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoCreate;
  for (const TKXGraphic* Object : Objects) {
    TUndoInfo Info;
    Info.KvnObject = FPage->KeyOf(Object);
    if (Info.KvnObject != 0)
      Step->UndoInfoList.push_back(std::move(Info));
  }
  if (!Step->UndoInfoList.empty())
    AddUndoStep(std::move(Step));
}

// Must run before the selection is deleted, because it stores the objects themselves as a stream.
// The whole selection shares one entry.
void TKXDesigner::AddUndoDelete()
{
  if (fSelectedObjects.empty())
    return;
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoDelete;
  TUndoInfo Info;
  QBuffer Stream(&Info.ObjectStream);
  Stream.open(QIODevice::WriteOnly);
  std::vector<TKXGraphic*> Written;
  WriteSelection(Stream, Written);
  // The keys follow the order of Written, because UndoDelete pairs them by position with the
  // objects it reads back.
  for (const TKXGraphic* Object : Written)
    Info.ObjectList.push_back(FPage->KeyOf(Object));
  Step->UndoInfoList.push_back(std::move(Info));
  AddUndoStep(std::move(Step));
}

void TKXDesigner::AddUndoPosition(const std::vector<TKXGraphic*>* Objects)
{
  if (std::unique_ptr<TUndoList> Step = PositionStep(Objects))
    AddUndoStep(std::move(Step));
}

// Null Objects means the current selection; the result is null when there is nothing to record.
// The bounds are those at the time of the call, so make the step before the move it is to take
// back.
std::unique_ptr<TUndoList> TKXDesigner::PositionStep(const std::vector<TKXGraphic*>* Objects) const
{
  const std::vector<TKXGraphic*> Recorded = Objects != nullptr ? *Objects : AllSelectedObjects();
  if (Recorded.empty())
    return nullptr;
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoPosition;
  for (const TKXGraphic* Object : Recorded) {
    TUndoInfo Info;
    Info.KvnObject = FPage->KeyOf(Object);
    Info.ObjLeft = Object->ObjectLeftMM();
    Info.ObjTop = Object->ObjectTopMM();
    Info.ObjWidth = Object->ObjectWidthMM();
    Info.ObjHeight = Object->ObjectHeightMM();
    Step->UndoInfoList.push_back(std::move(Info));
  }
  return Step;
}

// Compares the bounds kept in the step with the present ones and adds the step if at least one
// value of one object differs. An object that has left the page counts as unmoved, and a step that
// is not added is freed here.
bool TKXDesigner::AddPositionStepIfMoved(std::unique_ptr<TUndoList> Step)
{
  if (!Step)
    return false;
  const bool Moved = std::any_of(Step->UndoInfoList.begin(), Step->UndoInfoList.end(), [this](const TUndoInfo& Info) {
    const TKXGraphic* Object = FPage->ObjectOfKey(Info.KvnObject);
    return Object != nullptr &&
           (Object->ObjectLeftMM() != Info.ObjLeft || Object->ObjectTopMM() != Info.ObjTop ||
            Object->ObjectWidthMM() != Info.ObjWidth || Object->ObjectHeightMM() != Info.ObjHeight);
  });
  if (Moved)
    AddUndoStep(std::move(Step));
  return Moved;
}

void TKXDesigner::AddUndoProperty(const std::vector<TKXGraphic*>* Objects, int Tag)
{
  const std::vector<TKXGraphic*> Recorded = Objects != nullptr ? *Objects : AllSelectedObjects();
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoProperty;
  for (const TKXGraphic* Object : Recorded) {
    if (!KeepsProperty(*Object, Tag))
      continue;
    TUndoInfo Info = CapturePropertyInfo(*Object, Tag);
    Info.KvnObject = FPage->KeyOf(Object);
    Step->UndoInfoList.push_back(std::move(Info));
  }
  // A step that keeps nothing would take an undo without an effect.
  if (!Step->UndoInfoList.empty())
    AddUndoStep(std::move(Step));
}

void TKXDesigner::ClearUndo()
{
  FUndoSteps.Clear();
  DoUndoInfoChange();
}

void TKXDesigner::Undo()
{
  // The step leaves the list before it is applied. With none left, the design is neither marked
  // modified nor are listeners told.
  const std::unique_ptr<TUndoList> Step = FUndoSteps.TakeNewest();
  if (!Step)
    return;
  switch (Step->Operation) {
  case TUndoOperation::uoCreate:
    UndoCreate(*Step);
    break;
  case TUndoOperation::uoDelete:
    UndoDelete(*Step);
    break;
  case TUndoOperation::uoPosition:
    UndoPosition(*Step);
    break;
  case TUndoOperation::uoProperty:
    UndoProperty(*Step);
    break;
  case TUndoOperation::uoLabels:
    UndoLabels(*Step);
    break;
  }
  UpdateScrollRange();
  viewport()->update();
  SetModified(true);
  DoUndoInfoChange();
}

void TKXDesigner::UndoCreate(const TUndoList& UndoList)
{
  for (const TUndoInfo& Info : UndoList.UndoInfoList)
    if (TKXGraphic* Object = FPage->ObjectOfKey(Info.KvnObject))
      FreeUndoneObject(Object);
}

// The key has to be read before DeleteObject, while the page can still find the object; the
// remaining steps are then told to forget it.
void TKXDesigner::FreeUndoneObject(TKXGraphic* Object)
{
  UnselectAll();
  const TKXPageModel::TObjectKey Key = FPage->KeyOf(Object);
  DeleteObject(Object);
  FUndoSteps.Forget(Key);
  DissolveThinGroups();
}

// An empty group is removed; the sole member of a group moves up to the parent, or becomes
// ungrouped without one. If group 2 holds A and an empty group 1, group 1 goes first, which leaves
// group 2 with A alone, so the next pass ungroups A and removes group 2.
void TKXDesigner::DissolveThinGroups()
{
  TGroups& Groups = FPage->Groups();
  const auto GroupOfID = [&Groups](int ID) -> TGroupInfo* {
    for (int i = 0; ID != 0 && i < Groups.Count(); ++i)
      if (Groups.GetItem(i)->GroupID() == ID)
        return Groups.GetItem(i);
    return nullptr;
  };
  // A removal shifts the list and can thin a parent already passed, so the scan starts over until
  // a pass removes nothing.
  for (bool Dissolved = true; Dissolved;) {
    Dissolved = false;
    for (int i = 0; i < Groups.Count() && !Dissolved; ++i) {
      TGroupInfo* Thin = Groups.GetItem(i);
      if (Thin->Count() >= 2)
        continue;
      TGroupInfo* Parent = GroupOfID(Thin->ParentGroupID());
      if (Parent != nullptr)
        for (int j = 0; j < Parent->Count(); ++j)
          if (AsGroup(Parent->GetItem(j)) == Thin) {
            Parent->Delete(j);
            break;
          }
      if (Thin->Count() == 1) {
        const TObjectOrGroup Member = Thin->GetItem(0);
        if (Parent != nullptr)
          Parent->Add(Member);
        else if (TKXGraphic* Object = AsObject(Member))
          Object->SetGroupID(0);
        else
          AsGroup(Member)->SetParentGroupID(0);
      }
      // Delete hands over ownership and the ignored result frees the group, so FGroup must let go
      // of it first.
      if (FGroup == Thin)
        FGroup = nullptr;
      Groups.Delete(Thin);
      Dissolved = true;
    }
  }
}

void TKXDesigner::UndoDelete(const TUndoList& UndoList)
{
  if (UndoList.UndoInfoList.empty())
    return;
  const TUndoInfo& Info = UndoList.UndoInfoList.front();
  QByteArray Bytes = Info.ObjectStream;
  QBuffer Stream(&Bytes);
  Stream.open(QIODevice::ReadOnly);
  // Index of the first restored object: with 4 objects on the page and 2 read back, ObjectList[0]
  // pairs with Objects[4] and ObjectList[1] with Objects[5].
  const size_t Before = FPage->Objects().size();
  try {
    FPage->LabelFiles().LoadObject(Stream, true);
  } catch (const EKXError&) {
    // What was read before the damage stays, selected.
  }
  // The stream holds the objects in the order they were listed, and a reading
  // appends them in that order: older steps now name the restored objects.
  const auto& Objects = FPage->Objects();
  // The second bound covers a reading that broke off early: keys whose objects did not come back
  // are not renamed.
  for (size_t i = 0; i < Info.ObjectList.size() && Before + i < Objects.size(); ++i)
    FUndoSteps.Rename(Info.ObjectList[i], FPage->KeyOf(Objects[Before + i].get()));
}

// Entries run from last to first, so an object listed twice ends at the bounds of its earliest
// entry.
void TKXDesigner::UndoPosition(const TUndoList& UndoList)
{
  for (auto Info = UndoList.UndoInfoList.rbegin(); Info != UndoList.UndoInfoList.rend(); ++Info) {
    TKXGraphic* Object = FPage->ObjectOfKey(Info->KvnObject);
    if (Object == nullptr)
      continue;
    Object->SetObjectBounds(Info->ObjLeft, Info->ObjTop, Info->ObjWidth, Info->ObjHeight);
    UpdateSelectedObject(Object);
  }
}

void TKXDesigner::UndoProperty(const TUndoList& UndoList)
{
  for (auto Info = UndoList.UndoInfoList.rbegin(); Info != UndoList.UndoInfoList.rend(); ++Info) {
    TKXGraphic* Object = FPage->ObjectOfKey(Info->KvnObject);
    // An entry that kept no font is passed over; the rest of the step is undone.
    if (Object == nullptr || !RestorePropertyInfo(*Object, *Info))
      continue;
    UpdateSelectedObject(Object);
  }
}
