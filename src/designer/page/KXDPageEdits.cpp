/*
 * Carries out edits on one page and keeps them undoable through the page's undo list. Edits of
 * existing objects hand a callback to ChangeProperty, ArrangeObjects or ChangeGeometry: the first
 * two record the old state before running it, while the last holds its step back until it is known
 * whether something moved. New objects take the opposite order: they are put on the page first,
 * and RecordCreation then records them, marks the page modified and informs the view. Grouping and
 * ungrouping mark the page modified without recording a step. Between calls the class keeps only
 * the text captured by BeginTextEdit, which EndTextEdit uses up.
 */
#include "designer/page/KXDPageEdits.h"
#include "designer/page/KXDLabelSerials.h"

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
#include "platform/Exceptions.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>

namespace {

// One axis of an object's geometry as the alignment codes read and write it.
struct TAxis {
  long double (TKXGraphic::*Start)() const;
  long double (TKXGraphic::*Extent)() const;
  void (TKXGraphic::*SetStart)(long double);
};

// The two axes differ only in these member pointers, so AlignAlong holds its arithmetic once for
// left/width and top/height.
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

// Codes 1 to 4 of one axis: the near edge, the centre, the far edge, or
// even spacing of the near edges in list order.
void AlignAlong(const std::vector<TKXGraphic*>& Objects, const TAxis& Axis, int How)
{
  // The list must not be empty; ArrangeObjects sees to that by returning before its callback runs.
  // The first object is the reference and stays put, so the loop starts at 1.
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
    // The object's own start cancels out, leaving the reference centre less half the object's
    // extent: with a reference at 10 of extent 20 and an object of extent 6, the new start is 20 -
    // 3 = 17.
    case 2:
      (Object.*Axis.SetStart)(StartOf(Object, Axis) + (RefStart + RefExtent / 2) -
                              (StartOf(Object, Axis) + Extent / 2));
      break;
    // With the same numbers the far edge is 30, so the object starts at 30 - 6 = 24.
    case 3:
      (Object.*Axis.SetStart)(RefStart + RefExtent - Extent);
      break;
    case 4:
      // The first and last objects are the fixed ends and only those between them move. Four
      // objects with the first at 10 and the last at 40 have a gap of 30 / 3 = 10, which puts the
      // middle two at 20 and 30. With two objects nothing lies between, so nothing moves and n - 1
      // is never zero in the division.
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

void TKXPageEdits::ChangeProperty(const std::vector<TKXGraphic*>& Objects, int Tag, const std::function<void()>& Change)
{
  FPage.Undo().AddUndoProperty(&Objects, Tag);
  Change();
  FPage.SetModified(true);
}

void TKXPageEdits::BeginTextEdit(const TKXGraphic& Object)
{
  // Dropping the earlier capture first means that an edit refused below leaves nothing for
  // EndTextEdit to record.
  FTextBefore.reset();
  // A key of 0 means the object is not on this page. The key, not the pointer, is what the
  // captured text keeps to find its object again.
  const TKXPageModel::TObjectKey Key = FPage.KeyOf(&Object);
  if (Key == 0)
    return;
  FTextBefore = CapturePropertyInfo(Object, UndoTag::Text);
  FTextBefore->KvnObject = Key;
}

void TKXPageEdits::EndTextEdit()
{
  if (FTextBefore)
    FPage.Undo().AddUndoTextEdit(*FTextBefore);
  // Cleared after use, so a second EndTextEdit without a new beginning records nothing.
  FTextBefore.reset();
}

void TKXPageEdits::ArrangeObjects(const std::vector<TKXGraphic*>& Objects, const std::function<void()>& Arrange)
{
  if (Objects.empty())
    return;
  FPage.Undo().AddUndoPosition(&Objects);
  Arrange();
  FPage.SetModified(true);
}

void TKXPageEdits::AlignObjects(const std::vector<TKXGraphic*>& Objects, int Gubun)
{
  ArrangeObjects(Objects, [&] {
    // The tens digit picks the axis and the units digit the way of aligning: 23 becomes vertical
    // with 3, the bottom edges.
    if (Gubun >= 11 && Gubun <= 14)
      AlignAlong(Objects, Horizontal, Gubun - 10);
    else if (Gubun >= 21 && Gubun <= 24)
      AlignAlong(Objects, Vertical, Gubun - 20);
  });
}

void TKXPageEdits::SizeObjectsToLabel(const std::vector<TKXGraphic*>& Objects)
{
  ArrangeObjects(Objects, [&] {
    for (TKXGraphic* Object : Objects)
      Object->SetEqualToLabelSize();
  });
}

void TKXPageEdits::CentreObjectsOnLabel(const std::vector<TKXGraphic*>& Objects)
{
  ArrangeObjects(Objects, [&] {
    for (TKXGraphic* Object : Objects)
      Object->SetPositionToLabelCenter();
  });
}

void TKXPageEdits::RestackObjects(const std::vector<TKXGraphic*>& Objects, bool ToFront)
{
  std::vector<TKXPageModel::TObjectKey> Rest, Moved;
  // Walking the page rather than the given list keeps the z-order inside both halves, whatever
  // order the caller chose. On a page A B C D with D and B given, Rest is A C and Moved is B D; to
  // the front that makes A C B D, to the bottom B D A C.
  for (const auto& Object : FPage.Objects()) {
    const bool Chosen = std::find(Objects.begin(), Objects.end(), Object.get()) != Objects.end();
    (Chosen ? Moved : Rest).push_back(FPage.KeyOf(Object.get()));
  }
  std::vector<TKXPageModel::TObjectKey> Order = ToFront ? Rest : Moved;
  const std::vector<TKXPageModel::TObjectKey>& Above = ToFront ? Moved : Rest;
  Order.insert(Order.end(), Above.begin(), Above.end());
  const bool Unchanged = std::equal(Order.begin(), Order.end(), FPage.Objects().begin(), FPage.Objects().end(),
                                    [this](TKXPageModel::TObjectKey Key, const std::unique_ptr<TKXGraphic>& Object) {
                                      return Key == FPage.KeyOf(Object.get());
                                    });
  if (Moved.empty() || Unchanged)
    return;
  FPage.Undo().AddUndoOrder();
  FPage.PutInOrder(Order);
  FPage.SetModified(true);
}

void TKXPageEdits::LockObjects(const std::vector<TKXGraphic*>& Objects, bool Locked)
{
  // ChangeProperty has no check of its own for an empty list and would mark the page modified.
  if (Objects.empty())
    return;
  ChangeProperty(Objects, UndoTag::Lock, [&] {
    for (TKXGraphic* Object : Objects)
      Object->SetLock(Locked);
  });
}

TGroupInfo* TKXPageEdits::GroupObjects(const std::vector<TObjectOrGroup>& Entries)
{
  if (Entries.size() < 2)
    return nullptr;
  TGroupInfo* Made = FPage.Groups().AddNew(FPage.NewGroupID(), Entries);
  // Group ids are stored with the objects, so the design has changed.
  FPage.SetModified(true);
  return Made;
}

std::vector<TObjectOrGroup> TKXPageEdits::UngroupObjects(TGroupInfo* Group)
{
  if (Group == nullptr || Group->ParentGroupID() != 0)
    return {};
  // Members are detached and copied out while the group still exists, as the list returned has to
  // outlive it. An id of 0 means no group, so nested groups become outermost ones.
  std::vector<TObjectOrGroup> Members;
  for (int i = 0; i < Group->Count(); ++i) {
    const TObjectOrGroup& Member = Group->GetItem(i);
    if (TKXGraphic* Object = AsObject(Member))
      Object->SetGroupID(0);
    else
      AsGroup(Member)->SetParentGroupID(0);
    Members.push_back(Member);
  }
  FPage.Groups().Delete(Group);
  FPage.SetModified(true);
  return Members;
}

TKXGraphic* TKXPageEdits::AddObject(std::unique_ptr<TKXGraphic> Object)
{
  std::vector<std::unique_ptr<TKXGraphic>> One;
  One.push_back(std::move(Object));
  return AddObjects(std::move(One)).front();
}

std::vector<TKXGraphic*> TKXPageEdits::AddObjects(std::vector<std::unique_ptr<TKXGraphic>> Objects)
{
  std::vector<TKXGraphic*> Added;
  for (auto& Object : Objects)
    Added.push_back(FPage.AdoptObject(std::move(Object)));
  RecordCreation(Added);
  return Added;
}

std::vector<TKXGraphic*> TKXPageEdits::PasteObjects(QIODevice& Stream, bool Select)
{
  // The count before the reading marks where the new objects begin. That also finds those read
  // before an error, when the call returns nothing to go by.
  const size_t Before = FPage.Objects().size();
  try {
    FPage.LabelFiles().LoadObject(Stream, Select);
  } catch (const EKXError&) {
    // The objects read before the damage stay.
  }
  // A reading appends its objects.
  std::vector<TKXGraphic*> Pasted;
  for (size_t i = Before; i < FPage.Objects().size(); ++i)
    Pasted.push_back(FPage.Objects()[i].get());
  // Runs after a damaged reading too, so that the objects which stayed can be undone.
  RecordCreation(Pasted);
  return Pasted;
}

std::vector<TKXGraphic*> TKXPageEdits::PlaceObjectsOf(TKXPageModel& Source)
{
  QBuffer Stream;
  Stream.open(QIODevice::ReadWrite);
  Source.LabelFiles().SaveAllObjectToStream(Stream);
  // Writing leaves the position at the end of the buffer; without going back to the start the
  // reading would find no objects.
  Stream.seek(0);
  return PasteObjects(Stream, false);
}

void TKXPageEdits::RecordCreation(const std::vector<TKXGraphic*>& Objects)
{
  if (Objects.empty())
    return;
  FPage.Undo().AddUndoCreate(Objects);
  FPage.SetModified(true);
  if (FPage.View())
    FPage.View()->ObjectsPlaced();
}

bool TKXPageEdits::ReplaceLabels(int Source, const std::vector<int>& Targets)
{
  // The step keeps the label files: the label in front goes into its own first.
  if (!FPage.LabelFiles().CurrentLabelToTempClipFile())
    return false;
  // Taken before the first copy, while the targets still hold their old content.
  std::unique_ptr<TUndoList> Step = FPage.Undo().LabelsStep(Targets);
  bool CurrentReplaced = false;
  for (const int Target : Targets) {
    // The first failure ends the run, and CurrentReplaced then counts only copies that succeeded.
    if (!FPage.LabelFiles().MoveLabel(Source, Target, true))
      break;
    CurrentReplaced = CurrentReplaced || Target == FPage.CurrentLabel();
  }
  if (CurrentReplaced)
    FPage.LabelFiles().CurrentLabelFromTempClipFile(true, FPage.IncludeMaster());
  FPage.Undo().AddLabelsStep(std::move(Step));
  return CurrentReplaced;
}

void TKXPageEdits::DeleteEntries(const std::vector<TObjectOrGroup>& Entries)
{
  // Recorded while the objects still exist, since the loop below releases them.
  FPage.Undo().AddUndoDelete(&Entries);
  const auto Free = [this](TKXGraphic* Object) { FPage.ReleaseObject(Object); };
  for (auto Entry = Entries.rbegin(); Entry != Entries.rend(); ++Entry) {
    if (TGroupInfo* Group = AsGroup(*Entry))
      FPage.Groups().RemoveGroup(Group, Free);
    else
      Free(AsObject(*Entry));
  }
  // Checked only after the removal, so that it looks at the objects that remain.
  if (!HasSerialText(FPage.Objects()))
    FPage.SetFxLabelRepeat({});
}

void TKXPageEdits::SetObjectBox(TKXGraphic& Object, long double Left, long double Top, long double Width,
                                long double Height)
{
  ArrangeObjects({&Object}, [&] { Object.SetObjectBounds(Left, Top, Width, Height); });
}

bool TKXPageEdits::MoveObjects(const std::vector<TKXGraphic*>& Objects, long double dx, long double dy,
                               const TKXPixelGrid* Grid)
{
  return ChangeGeometry(Objects, [&] {
    for (TKXGraphic* Object : Objects)
      Object->MoveBy(dx, dy, Grid, false);
  });
}

bool TKXPageEdits::ResizeObjects(const std::vector<TKXObjectResize>& Resizes, const TKXPixelGrid* Grid)
{
  std::vector<TKXGraphic*> Objects;
  for (const TKXObjectResize& Resize : Resizes)
    Objects.push_back(Resize.Object);
  // The objects collected above are the ones whose places are recorded; the boxes themselves are
  // applied from Resizes.
  return ChangeGeometry(Objects, [&] {
    for (const TKXObjectResize& Resize : Resizes)
      Resize.Object->SetHandleBox(Resize.Box, Grid);
  });
}

bool TKXPageEdits::ChangeGeometry(const std::vector<TKXGraphic*>& Objects, const std::function<void()>& Edit)
{
  // Taken before the objects change, so that it keeps where they were.
  std::unique_ptr<TUndoList> Before = FPage.Undo().PositionStep(&Objects);
  Edit();
  // Compares with the geometry taken earlier and keeps the step only if something differs. An edit
  // that moves nothing, such as a drag of locked objects alone, leaves both the undo list and the
  // modified mark as they were.
  const bool Changed = FPage.Undo().AddPositionStepIfMoved(std::move(Before));
  if (Changed)
    FPage.SetModified(true);
  return Changed;
}

void TKXPageEdits::NudgeObjects(const std::vector<TKXGraphic*>& Objects, long double dx, long double dy, bool Repeated,
                                const TKXPixelGrid* Grid)
{
  FPage.Undo().AddUndoNudge(Objects, Repeated);
  // With both distances zero MoveBy is not called, so the objects are not even put on the grid.
  if (dx != 0 || dy != 0)
    for (TKXGraphic* Object : Objects)
      Object->MoveBy(dx, dy, Grid, true);
  FPage.SetModified(true);
}

std::vector<TKXGraphic*> TKXPageEdits::SizeObjectsBy(const std::vector<TKXGraphic*>& Objects, long double dw,
                                                     long double dh, bool Repeated, const TKXPixelGrid* Grid)
{
  FPage.Undo().AddUndoNudge(Objects, Repeated);
  // One grid serves both to turn dw and dh into whole pixels and to size the objects, so that the
  // two agree.
  const TKXPixelGrid On = Grid != nullptr ? *Grid : FPage.PixelGrid();
  std::vector<TKXGraphic*> Sized;
  for (TKXGraphic* Object : Objects)
    if (Object->SizeBy(On.Length(dw), On.Length(dh), On))
      Sized.push_back(Object);
  if (!Sized.empty())
    FPage.SetModified(true);
  return Sized;
}
