#pragma once

#include "designer/page/KXDGroups.h"
#include "designer/page/KXDUndo.h"
#include "document/KXDPixelGrid.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class TKXGraphic;
class TKXPageModel;

// An object and the box its handles are to stand on (mm).
struct TKXObjectResize {
  TKXGraphic* Object = nullptr;
  TKXHandleBox Box;
};

// The user's edits of a page, each one action: each records its own undo
// step before it changes the page, marks the page modified and tells the
// page's view what it placed. They need no widget; a view decides only what
// becomes selected.
class TKXPageEdits {
public:
  explicit TKXPageEdits(TKXPageModel& Page) : FPage(Page) {}
  TKXPageEdits(const TKXPageEdits&) = delete;
  TKXPageEdits& operator=(const TKXPageEdits&) = delete;

  // Records what property Tag (UndoTag) covers of the objects, then makes Change.
  void ChangeProperty(const std::vector<TKXGraphic*>& Objects, int Tag, const std::function<void()>& Change);

  // A text typed in place: its text and box before the typing, recorded as
  // one step when the typing ends having changed the text. A text edit
  // begun on an object of another page, or whose object left the page, records nothing.
  void BeginTextEdit(const TKXGraphic& Object);
  void EndTextEdit();

  // Codes 11 to 14 align the objects' left edges, centres or right edges
  // with the first object's, or space the left edges evenly in list order;
  // 21 to 24 do the same for tops. Any other code moves nothing.
  void AlignObjects(const std::vector<TKXGraphic*>& Objects, int Gubun);
  // Each object fits itself to the current label, or centres itself on it.
  void SizeObjectsToLabel(const std::vector<TKXGraphic*>& Objects);
  void CentreObjectsOnLabel(const std::vector<TKXGraphic*>& Objects);

  // The objects go on top of the page, or to its bottom, keeping their order
  // among themselves, as one step; nothing is recorded when the order stays.
  // The outline is painted before every object, so it stays below them.
  void RestackObjects(const std::vector<TKXGraphic*>& Objects, bool ToFront);
  // Locks the objects, or unlocks them, as one step.
  void LockObjects(const std::vector<TKXGraphic*>& Objects, bool Locked);

  // Binds the entries (objects and outermost groups) into a new group with
  // the next id, in the order given; none for fewer than two entries.
  // Grouping is kept out of the undo steps, so an undo after it takes back
  // the edit before it.
  TGroupInfo* GroupObjects(const std::vector<TObjectOrGroup>& Entries);
  // Dissolves an outermost group and gives its members back, in order; a
  // nested group stays, and nothing is given.
  std::vector<TObjectOrGroup> UngroupObjects(TGroupInfo* Group);

  // New objects placed on top of the page as one step.
  TKXGraphic* AddObject(std::unique_ptr<TKXGraphic> Object);
  std::vector<TKXGraphic*> AddObjects(std::vector<std::unique_ptr<TKXGraphic>> Objects);
  // Reads an object list stream onto the page as one step; with Select the
  // objects read become the view's selection. Damage ends the reading, the
  // objects read before it staying.
  std::vector<TKXGraphic*> PasteObjects(QIODevice& Stream, bool Select);
  // Copies of every object of Source placed on top of the page as one step,
  // where they stand on Source's label; nothing becomes selected and the
  // clipboard stays as it was.
  std::vector<TKXGraphic*> PlaceObjectsOf(TKXPageModel& Source);

  // Label Source's stored content replaces that of each target label as one
  // step, the label in front stored first (when it cannot be, nothing
  // changes). The label in front is read again from its file when that was
  // replaced: true then. A copy that fails is reported to the view and ends
  // the run, the labels copied before it keeping the new content.
  bool ReplaceLabels(int Source, const std::vector<int>& Targets);

  // Deletes these objects and groups with their members as one step of the
  // page's undo. Once the last serial text is gone, a serial text placed
  // later starts from the plain repeat settings.
  void DeleteEntries(const std::vector<TObjectOrGroup>& Entries);
  // Gives the object a box in millimetres as one step of the page's undo.
  void SetObjectBox(TKXGraphic& Object, long double Left, long double Top, long double Width, long double Height);
  // Moves the objects by dx, dy mm as one step of the page's undo, recorded
  // when something moved; locked objects stay. Given the grid of the view a
  // drag was made in, each box lands on its whole pixels as the drag showed
  // it. True when something moved.
  bool MoveObjects(const std::vector<TKXGraphic*>& Objects, long double dx, long double dy,
                   const TKXPixelGrid* Grid = nullptr);
  // Gives each object the box its handles were dragged to as one step of
  // the page's undo, recorded when some box changed; each kind keeps its own
  // rules, and locked objects stay. Given the grid of the view the drag was
  // made in, each box lands on its whole pixels. True when something changed.
  bool ResizeObjects(const std::vector<TKXObjectResize>& Resizes, const TKXPixelGrid* Grid = nullptr);
  // A keyboard nudge by dx, dy mm: the places move (on the grid, to its
  // whole pixels), the sizes stay. The repeats of a held key (Repeated) add
  // to the step of its first press.
  void NudgeObjects(const std::vector<TKXGraphic*>& Objects, long double dx, long double dy, bool Repeated,
                    const TKXPixelGrid* Grid = nullptr);
  // Keyboard sizing: widths and heights grow by dw, dh mm in whole pixels of
  // the grid (the page's own when given none), each kind keeping its own
  // rules; a held key is one step as for a nudge. The objects that took a
  // new size.
  std::vector<TKXGraphic*> SizeObjectsBy(const std::vector<TKXGraphic*>& Objects, long double dw, long double dh,
                                         bool Repeated, const TKXPixelGrid* Grid = nullptr);

private:
  // Makes Edit and records the objects' geometry from before it as one undo
  // step when some of it changed; true then.
  bool ChangeGeometry(const std::vector<TKXGraphic*>& Objects, const std::function<void()>& Edit);

  // Records the objects' boxes as one step, makes Arrange, marks the page modified.
  void ArrangeObjects(const std::vector<TKXGraphic*>& Objects, const std::function<void()>& Arrange);
  // Records the objects' creation as one step, marks the page modified and
  // tells its view; nothing for no objects.
  void RecordCreation(const std::vector<TKXGraphic*>& Objects);

  TKXPageModel& FPage;
  std::optional<TUndoInfo> FTextBefore;
};
