/*
 * Records the edits of one page as steps and takes them back, newest first. A recording method
 * builds a step whose entries name objects by page key or labels by number, and AddUndoStep lists
 * it; Undo takes the newest off, applies it by its operation and marks the page modified.
 * Deletions, geometry, properties and order are read from the live page, so they must be recorded
 * before the edit. Undoing a deletion gives the objects new keys, and the steps still listed are
 * then renamed.
 */
#include "designer/page/KXDPageUndo.h"

#include "designer/page/KXDLabelSerials.h"
#include "designer/page/KXDObjectStream.h"
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDStoredFile.h"
#include "document/KXDLabel.h"
#include "document/KXDLine.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QBuffer>

#include <algorithm>

// None is replaced by FNoView, so FView is never null and is called without a test. The view is
// not owned and must stay alive until another one or none is set.
void TKXPageUndo::SetView(TKXUndoView* View)
{
  FView = View != nullptr ? View : &FNoView;
}

void TKXPageUndo::SetMaxUndoLevel(int Value)
{
  // A lower level can drop steps. FNudgeRun may stay set, because AddUndoNudge compares its
  // address with the newest step before following it.
  const int Before = FUndoSteps.Count();
  FUndoSteps.SetMaxUndoLevel(Value);
  if (FUndoSteps.Count() != Before)
    DoUndoInfoChange();
}

void TKXPageUndo::DoUndoInfoChange()
{
  FView->UndoInfoChanged(FUndoSteps);
}

void TKXPageUndo::AddUndoStep(std::unique_ptr<TUndoList> Step)
{
  // An added step closes the open nudge run; AddUndoNudge opens it again once its own step is in.
  FNudgeRun = nullptr;
  FUndoSteps.Add(std::move(Step));
  DoUndoInfoChange();
}

std::vector<TKXGraphic*> TKXPageUndo::SelectedObjects() const
{
  std::vector<TKXGraphic*> Objects;
  for (const TObjectOrGroup& Entry : FView->UndoSelection())
    AppendObjectsOf(Entry, Objects);
  return Objects;
}

void TKXPageUndo::AddUndoCreate(TKXGraphic* OBJ)
{
  AddUndoCreate(std::vector<TKXGraphic*>{OBJ});
}

void TKXPageUndo::AddUndoCreate(const std::vector<TKXGraphic*>& Objects)
{
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoCreate;
  for (const TKXGraphic* Object : Objects) {
    TUndoInfo Info;
    Info.KvnObject = FPage.KeyOf(Object);
    // An object with key 0 gets no entry, and a step left without entries is not added.
    if (Info.KvnObject != 0)
      Step->UndoInfoList.push_back(std::move(Info));
  }
  if (!Step->UndoInfoList.empty())
    AddUndoStep(std::move(Step));
}

void TKXPageUndo::AddUndoDelete(const std::vector<TObjectOrGroup>* Entries)
{
  const std::vector<TObjectOrGroup> Deleted = Entries != nullptr ? *Entries : FView->UndoSelection();
  if (Deleted.empty())
    return;
  std::vector<TKXGraphic*> Listed;
  std::vector<TGroupInfo*> Groups;
  for (const TObjectOrGroup& Entry : Deleted) {
    AppendObjectsOf(Entry, Listed);
    if (TGroupInfo* Group = AsGroup(Entry))
      Groups.push_back(Group);
  }
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoDelete;
  TUndoInfo Info;
  // The buffer writes straight into Info.ObjectStream, so the saving must be finished before Info
  // is moved into the step.
  QBuffer Stream(&Info.ObjectStream);
  Stream.open(QIODevice::WriteOnly);
  TLittleEndianWriter Writer(Stream);
  FPage.LabelFiles().NoteObjectsWritten(TKXObjectStream(FPage).SaveObjectsToStream(Writer, Listed, Groups));
  // The stream holds them in the page's stacking order; so does the list.
  for (const auto& Object : FPage.Objects())
    if (std::find(Listed.begin(), Listed.end(), Object.get()) != Listed.end())
      Info.ObjectList.push_back(FPage.KeyOf(Object.get()));
  Info.FxLabelRepeat = FPage.FxLabelRepeat();
  Step->UndoInfoList.push_back(std::move(Info));
  AddUndoStep(std::move(Step));
}

void TKXPageUndo::AddUndoPosition(const std::vector<TKXGraphic*>* Objects)
{
  if (std::unique_ptr<TUndoList> Step = PositionStep(Objects))
    AddUndoStep(std::move(Step));
}

void TKXPageUndo::AddUndoNudge(const std::vector<TKXGraphic*>& Objects, bool Repeated)
{
  // A repeat adds no step while the newest step is the open run and names the same objects in the
  // same order. Ten nudges of two objects under a held key thus leave one step with two entries,
  // holding the bounds from before the first nudge. A fresh press, other objects or a step added
  // in between starts a new one.
  const int Count = FUndoSteps.Count();
  if (Repeated && FNudgeRun != nullptr && Count > 0 && &FUndoSteps.Step(Count - 1) == FNudgeRun) {
    const std::vector<TUndoInfo>& Entries = FNudgeRun->UndoInfoList;
    const bool SameObjects =
        Entries.size() == Objects.size() && std::equal(Entries.begin(), Entries.end(), Objects.begin(),
                                                       [this](const TUndoInfo& Info, const TKXGraphic* Object) {
                                                         return Info.KvnObject == FPage.KeyOf(Object);
                                                       });
    if (SameObjects)
      return;
  }
  AddUndoPosition(&Objects);
  if (FUndoSteps.Count() > 0)
    FNudgeRun = &FUndoSteps.Step(FUndoSteps.Count() - 1);
}

namespace {

// A line's direction; none for the other kinds.
std::optional<TLineDirection> LineDirectionOf(const TKXGraphic& Object)
{
  if (const auto* Line = dynamic_cast<const TKXLine*>(&Object))
    return Line->LineDirection();
  return std::nullopt;
}

} // namespace

// Reads the geometry as it is now, so it must run before the change. AddUndoPosition records the
// step at once; a gesture keeps it and passes it to AddPositionStepIfMoved at its end.
std::unique_ptr<TUndoList> TKXPageUndo::PositionStep(const std::vector<TKXGraphic*>* Objects) const
{
  const std::vector<TKXGraphic*> Recorded = Objects != nullptr ? *Objects : SelectedObjects();
  if (Recorded.empty())
    return nullptr;
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoPosition;
  for (const TKXGraphic* Object : Recorded) {
    TUndoInfo Info;
    Info.KvnObject = FPage.KeyOf(Object);
    Info.ObjLeft = Object->ObjectLeftMM();
    Info.ObjTop = Object->ObjectTopMM();
    Info.ObjWidth = Object->ObjectWidthMM();
    Info.ObjHeight = Object->ObjectHeightMM();
    Info.LineDirection = LineDirectionOf(*Object);
    Step->UndoInfoList.push_back(std::move(Info));
  }
  return Step;
}

// The comparison is exact, so the smallest shift counts as a move, and so does a line whose
// direction alone changed. An object that has left the page does not count.
bool TKXPageUndo::AddPositionStepIfMoved(std::unique_ptr<TUndoList> Step)
{
  if (!Step)
    return false;
  const bool Moved = std::any_of(Step->UndoInfoList.begin(), Step->UndoInfoList.end(), [this](const TUndoInfo& Info) {
    const TKXGraphic* Object = FPage.ObjectOfKey(Info.KvnObject);
    return Object != nullptr &&
           (Object->ObjectLeftMM() != Info.ObjLeft || Object->ObjectTopMM() != Info.ObjTop ||
            Object->ObjectWidthMM() != Info.ObjWidth || Object->ObjectHeightMM() != Info.ObjHeight ||
            LineDirectionOf(*Object) != Info.LineDirection);
  });
  if (Moved)
    AddUndoStep(std::move(Step));
  return Moved;
}

std::unique_ptr<TUndoList> TKXPageUndo::LabelsStep(const std::vector<int>& LabelNos) const
{
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoLabels;
  for (const int LabelNo : LabelNos) {
    // Numbers outside the page's slots are skipped; when none is left the result is null, which
    // AddLabelsStep accepts.
    if (LabelNo < 0 || LabelNo >= FPage.LabelSlots())
      continue;
    TUndoInfo Info;
    Info.LabelNo = LabelNo;
    Info.LabelUsed = FPage.LabelHasContent(LabelNo);
    // LabelFile stays unset when the label had no file, which UndoLabels tells apart from a file
    // that was there but empty.
    if (const TStoredFile Old = RememberStoredFile(FPage.LabelFiles().LabelTempFileName(LabelNo)); Old.Existed)
      Info.LabelFile = Old.Bytes;
    Info.LabelPicture = FView->LabelPicture(LabelNo);
    Step->UndoInfoList.push_back(std::move(Info));
  }
  if (Step->UndoInfoList.empty())
    return nullptr;
  return Step;
}

void TKXPageUndo::AddLabelsStep(std::unique_ptr<TUndoList> Step)
{
  if (Step)
    AddUndoStep(std::move(Step));
}

void TKXPageUndo::AddUndoProperty(const std::vector<TKXGraphic*>* Objects, int Tag)
{
  const std::vector<TKXGraphic*> Recorded = Objects != nullptr ? *Objects : SelectedObjects();
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoProperty;
  for (const TKXGraphic* Object : Recorded) {
    // Tag says which property is recorded; objects that do not keep it are left out, so a
    // selection of several kinds can still make a step.
    if (!KeepsProperty(*Object, Tag))
      continue;
    TUndoInfo Info = CapturePropertyInfo(*Object, Tag);
    Info.KvnObject = FPage.KeyOf(Object);
    Step->UndoInfoList.push_back(std::move(Info));
  }
  // A step that keeps nothing would take an undo without an effect.
  if (!Step->UndoInfoList.empty())
    AddUndoStep(std::move(Step));
}

// Before must hold the object's key and its caption from before the typing. Typing a letter and
// removing it again leaves the caption equal, and no step is made.
void TKXPageUndo::AddUndoTextEdit(const TUndoInfo& Before)
{
  const auto* Text = dynamic_cast<const TKXCustomLabel*>(FPage.ObjectOfKey(Before.KvnObject));
  if (Text == nullptr || Text->Caption() == Before.Caption)
    return;
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoProperty;
  Step->UndoInfoList.push_back(Before);
  AddUndoStep(std::move(Step));
}

void TKXPageUndo::ClearUndo()
{
  // Reset before the steps are cleared, so that it does not point to a step that is gone.
  FNudgeRun = nullptr;
  FUndoSteps.Clear();
  DoUndoInfoChange();
}

// The step leaves the list before it is applied and is owned here until the end, so the routines
// below can rename or forget keys in the remaining steps without touching the one in use. With an
// empty list the page is not marked modified.
void TKXPageUndo::Undo()
{
  FNudgeRun = nullptr;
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
  case TUndoOperation::uoStock:
    UndoStock(*Step);
    break;
  case TUndoOperation::uoOrder:
    UndoOrder(*Step);
    break;
  }
  FView->UndoApplied();
  FPage.SetModified(true);
  DoUndoInfoChange();
}

void TKXPageUndo::UndoCreate(const TUndoList& UndoList)
{
  for (const TUndoInfo& Info : UndoList.UndoInfoList)
    if (TKXGraphic* Object = FPage.ObjectOfKey(Info.KvnObject))
      FreeUndoneObject(Object);
}

void TKXPageUndo::FreeUndoneObject(TKXGraphic* Object)
{
  // The key is read first because the view may free the object; from then on the key tells whether
  // it is still on the page. The groups are thinned last, once the object is gone.
  const TKXPageModel::TObjectKey Key = FPage.KeyOf(Object);
  FView->ReleaseUndone(Object);
  // Without a view the page lets it go itself.
  if (FPage.ObjectOfKey(Key) != nullptr)
    FPage.ReleaseObject(Object);
  FUndoSteps.Forget(Key);
  DissolveThinGroups();
}

// With group P holding group T and object A, and T left with object B alone, T leaves P, B joins
// P, and P keeps two members. Without a parent, B becomes ungrouped. An empty group hands nothing
// up, so its parent shrinks and may become thin in turn; the scan therefore starts again after
// each removal, until a pass finds none.
void TKXPageUndo::DissolveThinGroups()
{
  TGroups& Groups = FPage.Groups();
  const auto GroupOfID = [&Groups](int ID) -> TGroupInfo* {
    for (int i = 0; ID != 0 && i < Groups.Count(); ++i)
      if (Groups.GetItem(i)->GroupID() == ID)
        return Groups.GetItem(i);
    return nullptr;
  };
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
      // Deleted last, as its member and parent are still read from it above.
      Groups.Delete(Thin);
      Dissolved = true;
    }
  }
}

void TKXPageUndo::UndoDelete(const TUndoList& UndoList)
{
  if (UndoList.UndoInfoList.empty())
    return;
  const TUndoInfo& Info = UndoList.UndoInfoList.front();
  QByteArray Bytes = Info.ObjectStream;
  QBuffer Stream(&Bytes);
  Stream.open(QIODevice::ReadOnly);
  // Both are taken before loading: Before marks where the restored objects begin, and
  // HadSerialText tells whether a serial text came from the stream.
  const size_t Before = FPage.Objects().size();
  const bool HadSerialText = HasSerialText(FPage.Objects());
  std::vector<TKXGraphic*> Restored;
  try {
    TLittleEndianReader Reader(Stream);
    TKXObjectStream(FPage).LoadObject(Reader, FPage.LabelFiles().LabelStreamSettings(FPage.CurrentLabel()), Restored);
  } catch (const EKXError&) {
    // What was read before the damage stays, selected.
  }
  // A serial text brought back to a page without one brings back the repeat
  // its deletion cleared.
  if (!HadSerialText && HasSerialText(FPage.Objects()))
    FPage.SetFxLabelRepeat(Info.FxLabelRepeat);
  FView->SelectRestored(Restored);
  // The stream holds the objects in the order they were listed, and a reading
  // appends them in that order: older steps now name the restored objects.
  const auto& Objects = FPage.Objects();
  // With three objects on the page and two restored, Before is 3, so entries 0 and 1 of the list
  // pair with the objects at 3 and 4. A damaged stream restores fewer, and the second test ends
  // the loop there.
  for (size_t i = 0; i < Info.ObjectList.size() && Before + i < Objects.size(); ++i)
    FUndoSteps.Rename(Info.ObjectList[i], FPage.KeyOf(Objects[Before + i].get()));
}

void TKXPageUndo::UndoPosition(const TUndoList& UndoList)
{
  // Walked backwards, so that an object listed twice ends with its first entry.
  for (auto Info = UndoList.UndoInfoList.rbegin(); Info != UndoList.UndoInfoList.rend(); ++Info) {
    TKXGraphic* Object = FPage.ObjectOfKey(Info->KvnObject);
    if (Object == nullptr)
      continue;
    if (auto* Line = dynamic_cast<TKXLine*>(Object); Line != nullptr && Info->LineDirection)
      Line->SetLineDirection(*Info->LineDirection);
    Object->SetObjectBounds(Info->ObjLeft, Info->ObjTop, Info->ObjWidth, Info->ObjHeight);
    FPage.UpdateSelectedObject(Object);
  }
}

void TKXPageUndo::UndoProperty(const TUndoList& UndoList)
{
  for (auto Info = UndoList.UndoInfoList.rbegin(); Info != UndoList.UndoInfoList.rend(); ++Info) {
    TKXGraphic* Object = FPage.ObjectOfKey(Info->KvnObject);
    // An entry that kept no font is passed over; the rest of the step is undone.
    if (Object == nullptr || !RestorePropertyInfo(*Object, *Info))
      continue;
    FPage.UpdateSelectedObject(Object);
  }
}

void TKXPageUndo::AddUndoStock(const TKXPageStock& Before)
{
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoStock;
  Step->UndoInfoList.emplace_back().Stock = Before;
  AddUndoStep(std::move(Step));
}

void TKXPageUndo::UndoStock(const TUndoList& UndoList)
{
  for (const TUndoInfo& Info : UndoList.UndoInfoList)
    if (Info.Stock)
      FPage.PutBackStock(*Info.Stock);
}

void TKXPageUndo::AddUndoOrder()
{
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoOrder;
  TUndoInfo& Info = Step->UndoInfoList.emplace_back();
  // The keys are taken in the present stacking order, so this must run before the objects are
  // moved.
  for (const auto& Object : FPage.Objects())
    Info.ObjectList.push_back(FPage.KeyOf(Object.get()));
  AddUndoStep(std::move(Step));
}

void TKXPageUndo::UndoOrder(const TUndoList& UndoList)
{
  for (const TUndoInfo& Info : UndoList.UndoInfoList)
    FPage.PutInOrder(Info.ObjectList);
}

void TKXPageUndo::UndoLabels(const TUndoList& UndoList)
{
  bool CurrentPutBack = false;
  for (const TUndoInfo& Info : UndoList.UndoInfoList) {
    // The page may have fewer slots now than when the step was recorded.
    if (Info.LabelNo >= FPage.LabelSlots())
      continue;
    PutBackStoredFile({FPage.LabelFiles().LabelTempFileName(Info.LabelNo), Info.LabelFile.value_or(QByteArray()),
                       Info.LabelFile.has_value()});
    FPage.MarkLabelContent(Info.LabelNo, Info.LabelUsed);
    FView->PutBackLabelPicture(Info.LabelNo, Info.LabelPicture);
    // Only noted here, so the label in front is read again once, after its file is back, however
    // many labels the step holds.
    CurrentPutBack = CurrentPutBack || Info.LabelNo == FPage.CurrentLabel();
  }
  // The page holds the label in front as its file now holds it, with a view or without.
  if (CurrentPutBack)
    FPage.LabelFiles().CurrentLabelFromTempClipFile(true, FPage.IncludeMaster());
}
