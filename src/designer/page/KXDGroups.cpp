/*
 * Keeps the tree of design objects and nested groups. Each group holds a member list whose entries
 * are plain pointers, and Add also writes the group's id into the member, so membership is
 * recorded on both sides. TGroups owns all groups of a page in one flat list, nested ones
 * included, while questions about a single group are answered by recursion through its members.
 */
#include "designer/page/KXDGroups.h"

#include "document/KXDObject.h"

#include <algorithm>

TKXGraphic* AsObject(const TObjectOrGroup& Item)
{
  const auto* Object = std::get_if<TKXGraphic*>(&Item);
  return Object != nullptr ? *Object : nullptr;
}

TGroupInfo* AsGroup(const TObjectOrGroup& Item)
{
  const auto* Group = std::get_if<TGroupInfo*>(&Item);
  return Group != nullptr ? *Group : nullptr;
}

// The entry must stand for something: when it is not an object, it is used as a group without a
// further test.
QRect GrabHandlesRectOf(const TObjectOrGroup& Item)
{
  if (const TKXGraphic* Object = AsObject(Item))
    return Object->GetGrabHandlesRect();
  return AsGroup(Item)->GetGrabHandlesRect();
}

void AppendObjectsOf(const TObjectOrGroup& Item, std::vector<TKXGraphic*>& AList)
{
  if (TKXGraphic* Object = AsObject(Item))
    AList.push_back(Object);
  else
    AsGroup(Item)->GetMemberObjects(AList);
}

void TGroupInfo::Add(const TObjectOrGroup& Item)
{
  FObjectList.push_back(Item);
  if (TKXGraphic* Object = AsObject(Item))
    Object->SetGroupID(FGroupID);
  else
    AsGroup(Item)->SetParentGroupID(FGroupID);
}

// Takes out the entry alone. The member keeps its old group id, so the caller has to set a new one
// or add it elsewhere. Index must be in range.
void TGroupInfo::Delete(int Index)
{
  FObjectList.erase(FObjectList.begin() + Index);
}

int TGroupInfo::ObjectCount() const
{
  int Count = 0;
  for (const TObjectOrGroup& Item : FObjectList)
    Count += AsObject(Item) != nullptr ? 1 : AsGroup(Item)->ObjectCount();
  return Count;
}

// A group of A, a nested group of B and C, and D yields D, C, B, A. The list is appended to, not
// cleared.
void TGroupInfo::GetMemberObjects(std::vector<TKXGraphic*>& AList) const
{
  for (auto Item = FObjectList.rbegin(); Item != FObjectList.rend(); ++Item)
    AppendObjectsOf(*Item, AList);
}

void TGroupInfo::GetMemberGroups(std::vector<TGroupInfo*>& AList) const
{
  for (auto Item = FObjectList.rbegin(); Item != FObjectList.rend(); ++Item) {
    if (TGroupInfo* Nested = AsGroup(*Item)) {
      Nested->GetMemberGroups(AList);
      AList.push_back(Nested);
    }
  }
}

bool TGroupInfo::isIncluded(const TKXGraphic* obj) const
{
  return std::any_of(FObjectList.begin(), FObjectList.end(), [obj](const TObjectOrGroup& Item) {
    const TGroupInfo* Nested = AsGroup(Item);
    return Nested != nullptr ? Nested->isIncluded(obj) : AsObject(Item) == obj;
  });
}

QRect TGroupInfo::GetGrabHandlesRect() const
{
  std::vector<TKXGraphic*> Members;
  GetMemberObjects(Members);
  if (Members.empty())
    return {0, 0, 0, 0};
  // Starting from a real member keeps the point 0, 0 out of the union. Rectangles 10, 10, 20, 20
  // and 40, 5, 10, 10 give 10, 5, 40, 25.
  TRect Union = TRect::FromQRect(Members.front()->GetGrabHandlesRect());
  for (const TKXGraphic* Member : Members) {
    const TRect R = TRect::FromQRect(Member->GetGrabHandlesRect());
    Union = {std::min(Union.Left, R.Left), std::min(Union.Top, R.Top), std::max(Union.Right, R.Right),
             std::max(Union.Bottom, R.Bottom)};
  }
  return Union.ToQRect();
}

// A group that loses its last member this way stays listed, empty.
void TGroupInfo::Forget(const TKXGraphic* obj)
{
  std::erase_if(FObjectList, [obj](const TObjectOrGroup& Item) { return AsObject(Item) == obj; });
  for (const TObjectOrGroup& Item : FObjectList)
    if (TGroupInfo* Nested = AsGroup(Item))
      Nested->Forget(obj);
}

// The group goes to the end of the list, so nested groups among Members must already be listed to
// keep inner groups before outer ones.
TGroupInfo* TGroups::AddNew(int GroupID, const std::vector<TObjectOrGroup>& Members)
{
  auto Group = std::make_unique<TGroupInfo>();
  Group->SetGroupID(GroupID);
  for (const TObjectOrGroup& Member : Members)
    Group->Add(Member);
  FGroupList.push_back(std::move(Group));
  return FGroupList.back().get();
}

std::unique_ptr<TGroupInfo> TGroups::Delete(int Index)
{
  if (Index < 0 || Index >= Count())
    return nullptr;
  auto Taken = std::move(FGroupList[static_cast<size_t>(Index)]);
  FGroupList.erase(FGroupList.begin() + Index);
  return Taken;
}

std::unique_ptr<TGroupInfo> TGroups::Delete(const TGroupInfo* AGroup)
{
  const auto Found =
      std::find_if(FGroupList.begin(), FGroupList.end(),
                   [AGroup](const std::unique_ptr<TGroupInfo>& Listed) { return Listed.get() == AGroup; });
  // An unlisted group gives an index equal to Count(), which the other overload turns into null.
  return Delete(static_cast<int>(Found - FGroupList.begin()));
}

void TGroups::RemoveGroup(TGroupInfo* AGroup, const TFreeObject& FreeObject)
{
  std::vector<TKXGraphic*> Objects;
  AGroup->GetMemberObjects(Objects);
  std::vector<TGroupInfo*> Nested;
  AGroup->GetMemberGroups(Nested);
  // The groups go first so that freeing an object finds no group to update.
  for (const TGroupInfo* Group : Nested)
    Delete(Group);
  // The result keeps the outer group alive until the objects are freed; the nested groups are
  // already gone by then.
  const auto Removed = Delete(AGroup);
  for (TKXGraphic* Object : Objects)
    FreeObject(Object);
}

// Nested groups are not descended into, because they are listed themselves and their objects would
// count twice.
int TGroups::ObjectCount() const
{
  int Count = 0;
  for (const auto& Group : FGroupList)
    for (int i = 0; i < Group->Count(); ++i)
      Count += AsObject(Group->GetItem(i)) != nullptr ? 1 : 0;
  return Count;
}

TGroupInfo* TGroups::GetTopMostGroup(const TKXGraphic* obj) const
{
  for (auto Group = FGroupList.rbegin(); Group != FGroupList.rend(); ++Group)
    if ((*Group)->isIncluded(obj))
      return Group->get();
  return nullptr;
}

void TGroups::Forget(const TKXGraphic* obj)
{
  for (const auto& Group : FGroupList)
    Group->Forget(obj);
}
