#include "datamerge/KXDataGridView.h"

#include <QKeyEvent>

void TKXDataGridView::PostPendingEdit()
{
  if (state() != EditingState)
    return;
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (editor->isVisible()) {
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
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
