#pragma once

#include "designer/KXDGroups.h"
#include "designer/KXDUndo.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class TKXGraphic;
class TKXPageModel;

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

  // Label Source's stored content replaces that of each target label as one
  // step, the label in front stored first (when it cannot be, nothing
  // changes). The label in front is read again from its file when that was
  // replaced: true then. A copy that fails is reported to the view and ends
  // the run, the labels copied before it keeping the new content.
  bool ReplaceLabels(int Source, const std::vector<int>& Targets);

private:
  // Records the objects' boxes as one step, makes Arrange, marks the page modified.
  void ArrangeObjects(const std::vector<TKXGraphic*>& Objects, const std::function<void()>& Arrange);
  // Records the objects' creation as one step, marks the page modified and
  // tells its view; nothing for no objects.
  void RecordCreation(const std::vector<TKXGraphic*>& Objects);

  TKXPageModel& FPage;
  std::optional<TUndoInfo> FTextBefore;
};
