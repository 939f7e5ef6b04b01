#pragma once

#include "document/KXDGraphicTools.h"

#include <QRect>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

class TKXGraphic;
class TGroupInfo;

// A selection entry or a group member: a design object or a nested group.
using TObjectOrGroup = std::variant<TKXGraphic*, TGroupInfo*>;

// The object an entry stands for, or none when it is a group.
TKXGraphic* AsObject(const TObjectOrGroup& Item);
// The group an entry stands for, or none when it is an object.
TGroupInfo* AsGroup(const TObjectOrGroup& Item);
// An entry that stands for nothing, as a handle set without an owner.
inline bool IsNoEntry(const TObjectOrGroup& Item)
{
  return AsObject(Item) == nullptr && AsGroup(Item) == nullptr;
}
// Left, top, width and height of where the entry's grab handles go.
QRect GrabHandlesRectOf(const TObjectOrGroup& Item);
// Appends the entry's design objects, a group's expanded.
void AppendObjectsOf(const TObjectOrGroup& Item, std::vector<TKXGraphic*>& AList);

// Objects and nested groups bound to select, move and resize as one. The
// group does not own its members: the page owns the objects, TGroups the groups.
class TGroupInfo {
public:
  int GroupID() const { return FGroupID; }
  void SetGroupID(int Value) { FGroupID = Value; }
  int ParentGroupID() const { return FParentGroupID; }
  void SetParentGroupID(int Value) { FParentGroupID = Value; }

  // Appends a member and points its group id (or parent id) at this group.
  void Add(const TObjectOrGroup& Item);
  void Delete(int Index);
  void Clear() { FObjectList.clear(); }
  int Count() const { return static_cast<int>(FObjectList.size()); }
  const TObjectOrGroup& GetItem(int Index) const { return FObjectList[static_cast<size_t>(Index)]; }

  // Design objects at any depth.
  int ObjectCount() const;
  // Members from the last to the first, nested groups expanded in place.
  void GetMemberObjects(std::vector<TKXGraphic*>& AList) const;
  // Nested groups at any depth, the last member first, each after its own nested groups.
  void GetMemberGroups(std::vector<TGroupInfo*>& AList) const;
  bool isIncluded(const TKXGraphic* obj) const;
  // The union of the member objects' handle rectangles as left, top, width,
  // height; empty for a group without objects.
  QRect GetGrabHandlesRect() const;
  TRect GetGroupRect() const { return TRect::FromQRect(GetGrabHandlesRect()); }
  // Takes obj off the members at any depth, as when the object is freed.
  void Forget(const TKXGraphic* obj);

private:
  std::vector<TObjectOrGroup> FObjectList;
  int FGroupID = 0;
  int FParentGroupID = 0;
};

// A page's groups, nested ones included, each listed after the groups it
// contains, so the last group that includes an object is its outermost.
class TGroups {
public:
  using TFreeObject = std::function<void(TKXGraphic*)>;

  void Add(std::unique_ptr<TGroupInfo> AGroup) { FGroupList.push_back(std::move(AGroup)); }
  // Lists a new group of these members, in order, under GroupID.
  TGroupInfo* AddNew(int GroupID, const std::vector<TObjectOrGroup>& Members);
  void Clear() { FGroupList.clear(); }
  int Count() const { return static_cast<int>(FGroupList.size()); }
  TGroupInfo* GetItem(int Index) const { return FGroupList[static_cast<size_t>(Index)].get(); }
  // Takes a group off the list and hands it over; none when it is not listed.
  std::unique_ptr<TGroupInfo> Delete(int Index);
  std::unique_ptr<TGroupInfo> Delete(const TGroupInfo* AGroup);
  // Frees the group's objects through FreeObject, and the group with its nested groups.
  void RemoveGroup(TGroupInfo* AGroup, const TFreeObject& FreeObject);
  // Design objects that are direct members of some group.
  int ObjectCount() const;
  static int ObjectCount(const TGroupInfo& Group) { return Group.ObjectCount(); }
  TGroupInfo* GetTopMostGroup(const TKXGraphic* obj) const;
  // Takes obj off every group, as when the object is freed.
  void Forget(const TKXGraphic* obj);

private:
  std::vector<std::unique_ptr<TGroupInfo>> FGroupList;
};
