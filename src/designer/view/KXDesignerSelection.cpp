/*
 * Holds the surface's selection as two lists in parallel: fSelectedObjects has the entries, and
 * fGrabHandles has each entry's handles at the same index. An object in a group is represented by
 * its topmost group, so entries are groups or ungrouped objects. Changes made here go through
 * AppendEntry, which refuses duplicates, or remove from both lists together, and DoSelectedChange
 * then tells the host. The hit tests at the end turn client pixels into label millimetres before
 * they ask the objects.
 */
#include "designer/view/KXDesigner.h"

#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDesignerGestures.h"
#include "document/KXDFxLabel.h"
#include "platform/LittleEndianWriter.h"

#include <algorithm>

void TKXDesigner::DoSelectedChange()
{
  if (FEvents.AfterSelectedChange)
    FEvents.AfterSelectedChange(this, fSelectedObjects, static_cast<int>(fSelectedObjects.size()));
}

TObjectOrGroup TKXDesigner::EntryOf(TKXGraphic* obj) const
{
  if (TGroupInfo* Group = FPage->Groups().GetTopMostGroup(obj))
    return Group;
  return obj;
}

bool TKXDesigner::AppendEntry(const TObjectOrGroup& Entry)
{
  // An entry already selected is refused, and the false result keeps the callers from reporting a
  // change that did not happen. Clicking a second member of a selected group ends here too, as
  // EntryOf gives the same group.
  if (std::find(fSelectedObjects.begin(), fSelectedObjects.end(), Entry) != fSelectedObjects.end())
    return false;
  fSelectedObjects.push_back(Entry);
  auto Handles = std::make_unique<TGrabHandles>(*this);
  Handles->SetControlObject(Entry);
  fGrabHandles.push_back(std::move(Handles));
  return true;
}

void TKXDesigner::AddSelectedObject(const TObjectOrGroup& Entry)
{
  if (TGroupInfo* Group = AsGroup(Entry))
    AddSelectedObject(Group);
  else
    AddSelectedObject(AsObject(Entry));
}

void TKXDesigner::AddSelectedObject(TKXGraphic* obj)
{
  // A null object is ignored without an event.
  if (obj != nullptr && AppendEntry(EntryOf(obj)))
    DoSelectedChange();
}

void TKXDesigner::AddSelectedObject(TGroupInfo* Group)
{
  if (Group != nullptr && AppendEntry(Group))
    DoSelectedChange();
}

void TKXDesigner::RemoveSelectedEntry(TKXGraphic* obj)
{
  const auto Found = std::find(fSelectedObjects.begin(), fSelectedObjects.end(), EntryOf(obj));
  if (Found == fSelectedObjects.end())
    return;
  // The handles go first, because their index is worked out from Found, which the erase of the
  // entry below makes invalid.
  fGrabHandles.erase(fGrabHandles.begin() + (Found - fSelectedObjects.begin()));
  fSelectedObjects.erase(Found);
  DoSelectedChange();
}

void TKXDesigner::UnselectAll()
{
  fSelectedObjects.clear();
  fGrabHandles.clear();
  DoSelectedChange();
}

void TKXDesigner::SelectAll()
{
  fSelectedObjects.clear();
  fGrabHandles.clear();
  // Uses AppendEntry rather than AddSelectedObject, so the host gets one event for the whole
  // selection. A group with three members is added at the first and refused at the other two.
  for (const auto& Object : FPage->Objects())
    AppendEntry(EntryOf(Object.get()));
  DoSelectedChange();
}

void TKXDesigner::ObjectSelection(const TRect& R, bool CrossSelect)
{
  // The band may have been dragged in any direction, so its corners are put in order before they
  // are converted.
  const TRect Pixels = NormalizeRect(R);
  const QRectF Band(ClientToLabelMM(Pixels.Left, Pixels.Top), ClientToLabelMM(Pixels.Right, Pixels.Bottom));
  // Half the click tolerance: 2 pixels, as HitToleranceMM stands for 4.
  const long double Reach = HitToleranceMM() / 2;
  for (const auto& Object : FPage->Objects())
    if (Object->ObjectInRect(Band, Reach, CrossSelect))
      AddSelectedObject(Object.get());
}

void TKXDesigner::GetAllSelectedObject(std::vector<TKXGraphic*>& AList) const
{
  for (const TObjectOrGroup& Entry : fSelectedObjects)
    AppendObjectsOf(Entry, AList);
}

std::vector<TKXGraphic*> TKXDesigner::AllSelectedObjects() const
{
  std::vector<TKXGraphic*> Objects;
  GetAllSelectedObject(Objects);
  return Objects;
}

bool TKXDesigner::IsObjectSelected(const TKXGraphic* obj) const
{
  const std::vector<TKXGraphic*> Objects = AllSelectedObjects();
  return std::find(Objects.begin(), Objects.end(), obj) != Objects.end();
}

void TKXDesigner::RemoveSelectedObject()
{
  // A running gesture holds plain pointers to the objects, so it must let go of them before they
  // are deleted.
  for (const TKXGraphic* Object : AllSelectedObjects())
    FGestures->Forget(Object);
  // The entries are copied because the selection is emptied before the deletion, which leaves no
  // handles attached to objects that are going away.
  const std::vector<TObjectOrGroup> Removed = fSelectedObjects;
  fSelectedObjects.clear();
  fGrabHandles.clear();
  FPage->Edits().DeleteEntries(Removed);
  // The lists were emptied above without an event; this call reports the change once the page no
  // longer has the objects.
  UnselectAll();
  SetModified(true);
}

TGrabHandles* TKXDesigner::GrabHandlesOf(const TObjectOrGroup& Entry) const
{
  const auto Found = std::find(fSelectedObjects.begin(), fSelectedObjects.end(), Entry);
  if (Found == fSelectedObjects.end())
    return nullptr;
  // Relies on both lists having the same order and length.
  return fGrabHandles[static_cast<size_t>(Found - fSelectedObjects.begin())].get();
}

void TKXDesigner::UpdateSelectedObject(TKXGraphic* obj)
{
  // A grouped object moves its group's handles, wherever they are listed.
  if (obj->GroupID() != 0)
    UpdateAllGrabHandles();
  else if (TGrabHandles* Handles = GrabHandlesOf(obj))
    Handles->UpdatePosition();
}

void TKXDesigner::UpdateAllGrabHandles()
{
  for (auto& Handles : fGrabHandles)
    Handles->UpdatePosition();
}

QPointF TKXDesigner::ClientToLabelMM(int X, int Y) const
{
  const TKXPixelGrid Grid = FPage->PixelGrid();
  return {static_cast<double>(Grid.XMM(X)), static_cast<double>(Grid.YMM(Y))};
}

long double TKXDesigner::HitToleranceMM() const
{
  // A margin in screen pixels, converted through the page's current grid, so that the reach of a
  // click on screen does not depend on the scale.
  constexpr int HitMarginPixels = 4;
  return FPage->PixelGrid().LengthMM(HitMarginPixels);
}

bool TKXDesigner::PtInObject(TKXGraphic*& obj, int X, int Y) const
{
  const QPointF Point = ClientToLabelMM(X, Y);
  const long double Tolerance = HitToleranceMM();
  // Searched from the end of the list, so the last object that accepts the point is returned.
  for (auto Object = FPage->Objects().rbegin(); Object != FPage->Objects().rend(); ++Object) {
    if ((*Object)->CheckOnMouse(Point, Tolerance)) {
      obj = Object->get();
      return true;
    }
  }
  // A miss overwrites the caller's pointer with null.
  obj = nullptr;
  return false;
}

bool TKXDesigner::PtInSelectedArea(int X, int Y) const
{
  return std::any_of(fSelectedObjects.begin(), fSelectedObjects.end(), [X, Y](const TObjectOrGroup& Entry) {
    const QRect R = GrabHandlesRectOf(Entry);
    // The right and bottom edges are outside: a rectangle at x 10 with width 5 takes 10 to 14.
    return R.x() <= X && X < R.x() + R.width() && R.y() <= Y && Y < R.y() + R.height();
  });
}

void TKXDesigner::WriteSelection(QIODevice& Stream, std::vector<TKXGraphic*>& Written) const
{
  const std::vector<TKXGraphic*> Saved = FPage->LabelFiles().SaveSelectedObjectToStream(Stream);
  Written.insert(Written.end(), Saved.begin(), Saved.end());
}

TKXSelectionParts TKXDesigner::SelectionParts() const
{
  TKXSelectionParts Parts;
  for (const TObjectOrGroup& Entry : fSelectedObjects) {
    // A group's members go into Objects as well as the group itself into Groups.
    AppendObjectsOf(Entry, Parts.Objects);
    if (TGroupInfo* Group = AsGroup(Entry))
      Parts.Groups.push_back(Group);
  }
  return Parts;
}

void TKXDesigner::SelectObjects(const std::vector<TKXGraphic*>& Objects)
{
  UnselectAll();
  for (TKXGraphic* Object : Objects)
    AddSelectedObject(Object);
}
