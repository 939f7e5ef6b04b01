/*
 * Works on the current selection: it aligns, groups, ungroups, restacks and locks objects, and
 * fits or centres them on the label. Alignment runs a single routine over either axis, with the
 * first selected object as the fixed reference. New group ids come from raising the page's
 * MaxGroupID, so binding and id mapping draw from the same counter. The methods that move or
 * resize objects record the undo positions before they touch anything, because afterwards the old
 * geometry is gone.
 */
#include "designer/KXDesigner.h"

#include <algorithm>

namespace {

// One axis of an object's geometry as the alignment codes read and write it.
struct TAxis {
  long double (TKXGraphic::*Start)() const;
  long double (TKXGraphic::*Extent)() const;
  void (TKXGraphic::*SetStart)(long double);
};

constexpr TAxis Horizontal{&TKXGraphic::ObjectLeft, &TKXGraphic::ObjectWidth, &TKXGraphic::SetObjectLeft};
constexpr TAxis Vertical{&TKXGraphic::ObjectTop, &TKXGraphic::ObjectHeight, &TKXGraphic::SetObjectTop};

long double StartOf(const TKXGraphic& Object, const TAxis& Axis)
{
  return (Object.*Axis.Start)();
}

long double ExtentOf(const TKXGraphic& Object, const TAxis& Axis)
{
  return (Object.*Axis.Extent)();
}

// Codes x1 to x4 of one axis: the near edge, the centre, the far edge, or
// even spacing of the near edges in selection order.
void AlignAlong(const std::vector<TKXGraphic*>& Objects, const TAxis& Axis, int How)
{
  // Objects must not be empty, which SelectedObjectAlign checks. The loop starts at 1, so the
  // reference itself never moves.
  const TKXGraphic& Reference = *Objects.front();
  const long double RefStart = StartOf(Reference, Axis);
  const long double RefExtent = ExtentOf(Reference, Axis);
  const size_t n = Objects.size();
  for (size_t i = 1; i < n; ++i) {
    TKXGraphic& Object = *Objects[i];
    const long double Extent = ExtentOf(Object, Axis);
    switch (How) {
    case 1:
      (Object.*Axis.SetStart)(RefStart);
      break;
    // The object's own start cancels out, leaving the reference's centre less half the extent.
    // With a reference at 10 of extent 20 and an object of extent 8, the new start is 16; code 3
    // would give 22.
    case 2:
      (Object.*Axis.SetStart)(StartOf(Object, Axis) + (RefStart + RefExtent / 2) -
                              (StartOf(Object, Axis) + Extent / 2));
      break;
    case 3:
      (Object.*Axis.SetStart)(RefStart + RefExtent - Extent);
      break;
    case 4:
      // The last object keeps its place and marks the end of the range. Four objects with the
      // first at 10 and the last at 40 have a step of 10, so the two between go to 20 and 30. With
      // only two objects nothing moves.
      if (i + 1 < n) {
        const long double Last = StartOf(*Objects.back(), Axis);
        (Object.*Axis.SetStart)(RefStart + (Last - RefStart) / static_cast<long double>(n - 1) * i);
      }
      break;
    default:
      break;
    }
  }
}

} // namespace

void TKXDesigner::BindGroup()
{
  // Counts entries, not objects: a selected group is one entry, so groups can be bound inside a
  // new group.
  if (fSelectedObjects.size() < 2)
    return;
  auto Group = std::make_unique<TGroupInfo>();
  Group->SetGroupID(++FPage->MaxGroupID);
  for (const TObjectOrGroup& Entry : fSelectedObjects)
    Group->Add(Entry);
  // Taken before the move, which leaves Group empty. The members were also added before
  // UnselectAll empties the selection they are read from.
  TGroupInfo* Made = Group.get();
  FPage->Groups().Add(std::move(Group));
  UnselectAll();
  AddSelectedObject(Made);
  // Group ids are stored with the objects, so the design has changed.
  SetModified(true);
}

void TKXDesigner::ReleaseGroup()
{
  // Works only when the selection is exactly one entry and that entry is a group.
  if (fSelectedObjects.size() != 1 || AsGroup(fSelectedObjects.front()) == nullptr)
    return;
  TGroupInfo* Released = AsGroup(fSelectedObjects.front());
  std::vector<TObjectOrGroup> Members;
  for (int i = 0; i < Released->Count(); ++i) {
    const TObjectOrGroup& Member = Released->GetItem(i);
    // Only one level is dissolved: a nested group loses its parent but stays a group with its own
    // members.
    if (TKXGraphic* Object = AsObject(Member))
      Object->SetGroupID(0);
    else
      AsGroup(Member)->SetParentGroupID(0);
    Members.push_back(Member);
  }
  // The selection lets go of the group before it is deleted; Members holds copies of the entries
  // so they can be selected again afterwards.
  UnselectAll();
  FPage->Groups().Delete(Released);
  for (const TObjectOrGroup& Member : Members)
    AddSelectedObject(Member);
  SetModified(true);
}

// Makes a new group, under a fresh id, from the entries of GValues and adds it to the selection
// without clearing what is already selected.
void TKXDesigner::TBLBindGroup(const TGroupInfo& GValues)
{
  auto Group = std::make_unique<TGroupInfo>();
  Group->SetGroupID(++FPage->MaxGroupID);
  for (int i = 0; i < GValues.Count(); ++i)
    Group->Add(GValues.GetItem(i));
  TGroupInfo* Made = Group.get();
  FPage->Groups().Add(std::move(Group));
  AddSelectedObject(Made);
}

// Gives each incoming id one new id and repeats it on later calls. With MaxGroupID at 7, id 3
// becomes 8, stays 8 when asked again, and id 5 then becomes 9.
int TKXDesigner::GetUniqueGroupID(int GID)
{
  std::map<int, int>& Map = GroupIdMap();
  const auto Found = Map.find(GID);
  if (Found != Map.end())
    return Found->second;
  Map[GID] = ++FPage->MaxGroupID;
  return FPage->MaxGroupID;
}

// The end of the object list is the front. With A B C D and B and D selected, bringing to front
// gives A C B D and sending to back gives B D A C.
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

// The tens of the code choose the axis and the units the alignment, so 13 lines up right edges and
// 21 lines up tops.
void TKXDesigner::SelectedObjectAlign(int Gubun)
{
  const std::vector<TKXGraphic*> Objects = AllSelectedObjects();
  if (Objects.empty())
    return;
  FPage->Undo().AddUndoPosition(&Objects);
  if (Gubun >= 11 && Gubun <= 14)
    AlignAlong(Objects, Horizontal, Gubun - 10);
  else if (Gubun >= 21 && Gubun <= 24)
    AlignAlong(Objects, Vertical, Gubun - 20);
  UpdateAllGrabHandles();
  SetModified(true);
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

// A null Objects means the current selection.
void TKXDesigner::SetEqualToLabelSize(const std::vector<TKXGraphic*>* Objects)
{
  FPage->Undo().AddUndoPosition(Objects);
  for (TKXGraphic* Object : Objects != nullptr ? *Objects : AllSelectedObjects())
    Object->SetEqualToLabelSize();
  SetModified(true);
}

void TKXDesigner::SetPositionToLabelCenter(const std::vector<TKXGraphic*>* Objects)
{
  FPage->Undo().AddUndoPosition(Objects);
  for (TKXGraphic* Object : Objects != nullptr ? *Objects : AllSelectedObjects())
    Object->SetPositionToLabelCenter();
  SetModified(true);
}
