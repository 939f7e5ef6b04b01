#include "datamerge/KXDataGridView.h"

#include "datamerge/KXDataGridModel.h"

#include <QKeyEvent>
#include <QMetaObject>

TKXDataGridView::TKXDataGridView(QWidget* Parent) : QTableView(Parent) {}

TKXDataGridView::~TKXDataGridView() = default;

void TKXDataGridView::PostPendingEdit()
{
  if (state() != EditingState)
    return;
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (editor->isVisible()) {
      // Not from the editor's own handling: a question may come up here.
      QTableView::commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TKXDataGridView::OpensEditor(const QModelIndex& Index, EditTrigger Trigger) const
{
  // A click on the selected cell opens its editor later, through edit() again.
  if (!Index.isValid() || state() == EditingState || Trigger == SelectedClicked)
    return false;
  if (Trigger != AllEditTriggers && !editTriggers().testFlag(Trigger))
    return false;
  return model()->flags(Index).testFlag(Qt::ItemIsEditable);
}

// The question comes on the double-click, F2 or first key that begins the
// edit, while the user still waits for the editor: No leaves the cell as it
// was and says why, Yes opens the editor of the converted list, the first key
// typed into it. It is asked from the event loop, not from the key or mouse
// handler that began the edit, whose widgets its answer may close.
bool TKXDataGridView::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event)
{
  auto* Records = qobject_cast<TKXDataGridModel*>(model());
  if (Records == nullptr || !Records->WriteAsksFirst() || !OpensEditor(Index, Trigger))
    return QTableView::edit(Index, Trigger, Event);
  // Taken, so that the key neither opens an editor nor moves to a cell it names.
  if (FAsked)
    return true;
  if (Trigger == AnyKeyPressed && !FRefusal.isEmpty()) {
    emit EditRefused(FRefusal);
    return true;
  }
  FAsked = std::make_unique<TAsked>();
  FAsked->Cell = Index;
  FAsked->Trigger = Trigger;
  FAsked->Began.reset(Event != nullptr ? Event->clone() : nullptr);
  QMetaObject::invokeMethod(this, &TKXDataGridView::AskToConvert, Qt::QueuedConnection);
  return true;
}

void TKXDataGridView::AskToConvert()
{
  const std::unique_ptr<TAsked> Asked = std::move(FAsked);
  auto* Records = qobject_cast<TKXDataGridModel*>(model());
  // The list closed or changed before the question's turn came.
  if (Asked == nullptr || !Asked->Cell.isValid() || Records == nullptr || Records != Asked->Cell.model())
    return;
  QString Refusal;
  if (!Records->MakeWritable(Refusal)) {
    FRefusal = Refusal;
    if (!Refusal.isEmpty())
      emit EditRefused(Refusal);
    return;
  }
  FRefusal.clear();
  if (!Asked->Cell.isValid() || state() == EditingState)
    return;
  setCurrentIndex(Asked->Cell);
  QTableView::edit(Asked->Cell, Asked->Trigger, Asked->Began.get());
}

void TKXDataGridView::mousePressEvent(QMouseEvent* Event)
{
  FRefusal.clear();
  QTableView::mousePressEvent(Event);
}

// Another list, or the same one opened again, has not been refused yet.
void TKXDataGridView::reset()
{
  FRefusal.clear();
  QTableView::reset();
}

void TKXDataGridView::keyPressEvent(QKeyEvent* Event)
{
  // Keys typed while the question is on its way land in no other cell.
  if (FAsked) {
    Event->accept();
    return;
  }
  const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
  if (enter && state() != EditingState) {
    const QModelIndex next = moveCursor(MoveNext, Event->modifiers());
    if (next.isValid())
      setCurrentIndex(next);
    return;
  }
  QTableView::keyPressEvent(Event);
}

// Tab and Enter walk the visible cells row by row, from the last cell of a row
// to the first of the next.
QModelIndex TKXDataGridView::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers)
{
  if (Action != MoveNext || !model())
    return QTableView::moveCursor(Action, Modifiers);
  const QModelIndex current = currentIndex();
  int row = current.isValid() ? current.row() : 0;
  int column = current.isValid() ? current.column() : -1;
  const int columns = model()->columnCount(), rows = model()->rowCount();
  for (int step = 0; step < columns * rows; ++step) {
    if (++column >= columns) {
      column = 0;
      if (++row >= rows)
        row = 0;
    }
    if (!isColumnHidden(column))
      return model()->index(row, column);
  }
  return current;
}

void TKXDataGridView::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint)
{
  QTableView::closeEditor(Editor, Hint);
  // Enter posts the value and goes on to the next cell, as Tab does.
  if (Hint == QAbstractItemDelegate::SubmitModelCache) {
    const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
    if (next.isValid())
      setCurrentIndex(next);
  }
}
