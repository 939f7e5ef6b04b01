#include "datamerge/KXDataGridView.h"

#include "datamerge/KXDataGridModel.h"

#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStandardItemModel>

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

// An edit left by Return, Tab or a click is committed from the editor's own
// key or focus handling. A write that first asks to convert the list waits
// for the event loop: the question's loop would otherwise close and delete
// the editor under that handling. What the editor holds is taken now, and it
// closes as after any edit.
void TKXDataGridView::commitData(QWidget* Editor)
{
  auto* Records = qobject_cast<TKXDataGridModel*>(model());
  const bool Asks = Records != nullptr && Records->WriteAsksFirst();
  // Return's commit arrives queued, after a click may have closed the editor.
  if (Asks && !Editor->isVisible())
    return;
  const QModelIndex Cell = Asks ? indexAt(Editor->geometry().center()) : QModelIndex();
  if (!Cell.isValid() || itemDelegateForIndex(Cell) == nullptr) {
    QTableView::commitData(Editor);
    return;
  }
  QStandardItemModel Taken(1, 1);
  itemDelegateForIndex(Cell)->setModelData(Editor, &Taken, Taken.index(0, 0));
  const QVariant Value = Taken.data(Taken.index(0, 0), Qt::EditRole);
  QMetaObject::invokeMethod(
      this,
      [Records = QPointer<TKXDataGridModel>(Records), Written = QPersistentModelIndex(Cell), Value] {
        if (Written.isValid() && Written.model() == Records)
          Records->setData(Written, Value, Qt::EditRole);
      },
      Qt::QueuedConnection);
}

void TKXDataGridView::keyPressEvent(QKeyEvent* Event)
{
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
