#pragma once

#include "designer/page/KXDGroups.h"
#include "designer/page/KXDUndo.h"

#include <QImage>

#include <memory>
#include <vector>

class TKXPageModel;

// What a page's undo asks of the view showing the page: the selection an
// edit records when it is given no objects, and what the view shows of an
// undone step. A page without a view has no selection and shows nothing.
class TKXUndoView {
public:
  virtual ~TKXUndoView() = default;

  // The selection, each entry an object or its outermost group.
  virtual std::vector<TObjectOrGroup> UndoSelection() const { return {}; }
  // Objects an undone deletion put back on the page become the selection.
  virtual void SelectRestored(const std::vector<TKXGraphic*>& /*Objects*/) {}
  // An object an undone creation frees: the view takes it off the page as
  // it deletes any object; without a view the page releases it.
  virtual void ReleaseUndone(TKXGraphic* /*Object*/) {}
  // A label's picture in the strip, kept and put back with its storage.
  virtual QImage LabelPicture(int /*LabelNo*/) const { return {}; }
  virtual void PutBackLabelPicture(int /*LabelNo*/, const QImage& /*Picture*/) {}
  // A step was taken back: the view shows the page again.
  virtual void UndoApplied() {}
  // Steps were added, taken back or dropped.
  virtual void UndoInfoChanged(const TKXUndoSteps& /*Steps*/) {}
};

// The undo steps of one page and the recording and taking back of its
// edits. Steps name objects by the page's keys, so an object that left the
// page is passed over.
class TKXPageUndo {
public:
  explicit TKXPageUndo(TKXPageModel& Page) : FPage(Page) {}
  TKXPageUndo(const TKXPageUndo&) = delete;
  TKXPageUndo& operator=(const TKXPageUndo&) = delete;

  // None keeps the page without a view.
  void SetView(TKXUndoView* View);

  // As many steps as MaxUndoLevel keeps (none until the host sets it).
  int MaxUndoLevel() const { return FUndoSteps.MaxUndoLevel(); }
  void SetMaxUndoLevel(int Value);
  const TKXUndoSteps& UndoSteps() const { return FUndoSteps; }

  void AddUndoCreate(TKXGraphic* OBJ);
  // One step for objects made together (a paste, several pictures at once).
  void AddUndoCreate(const std::vector<TKXGraphic*>& Objects);
  // Records these entries, or the view's selection when given none, before
  // they are deleted.
  void AddUndoDelete(const std::vector<TObjectOrGroup>* Entries = nullptr);
  // Records the given objects, or the selection's objects when given none.
  void AddUndoPosition(const std::vector<TKXGraphic*>* Objects = nullptr);
  // A keyboard nudge records the objects' geometry, except the repeat of a
  // held key that goes on nudging the same objects: a held key is one step.
  void AddUndoNudge(const std::vector<TKXGraphic*>& Objects, bool Repeated);
  // The stored content of these labels as a step not yet recorded, taken
  // before it is replaced; none for no label of the page.
  std::unique_ptr<TUndoList> LabelsStep(const std::vector<int>& LabelNos) const;
  // Records it once the labels were replaced: reading the label in front
  // again drops the steps before.
  void AddLabelsStep(std::unique_ptr<TUndoList> Step);
  void AddUndoProperty(const std::vector<TKXGraphic*>* Objects, int Tag);
  // Records the text Before kept as one step when typing changed it.
  void AddUndoTextEdit(const TUndoInfo& Before);
  // The page took another stock; Before is the one it had.
  void AddUndoStock(const TKXPageStock& Before);
  // The stacking order of the page's objects before it changes.
  void AddUndoOrder();
  // The geometry of the objects (the flattened selection for none) as a
  // step not yet recorded; none for no objects.
  std::unique_ptr<TUndoList> PositionStep(const std::vector<TKXGraphic*>* Objects) const;
  // Records the step taken before a gesture when the gesture changed some
  // object's geometry (a click that moved nothing is no step); true then.
  bool AddPositionStepIfMoved(std::unique_ptr<TUndoList> Step);
  // Takes back the newest step and marks the page modified.
  void Undo();
  void ClearUndo();

private:
  void AddUndoStep(std::unique_ptr<TUndoList> Step);
  void DoUndoInfoChange();
  std::vector<TKXGraphic*> SelectedObjects() const;
  void UndoCreate(const TUndoList& UndoList);
  void UndoDelete(const TUndoList& UndoList);
  void UndoPosition(const TUndoList& UndoList);
  void UndoProperty(const TUndoList& UndoList);
  void UndoLabels(const TUndoList& UndoList);
  void UndoStock(const TUndoList& UndoList);
  void UndoOrder(const TUndoList& UndoList);
  // Takes an object made by an edit out of the view, its groups and the
  // undo steps, then frees it.
  void FreeUndoneObject(TKXGraphic* Object);
  // Groups left with fewer than two members hand their member to their parent.
  void DissolveThinGroups();

  TKXPageModel& FPage;
  TKXUndoView FNoView;
  TKXUndoView* FView = &FNoView;
  TKXUndoSteps FUndoSteps;
  // The newest step, while it is a run of nudges still open.
  const TUndoList* FNudgeRun = nullptr;
};
