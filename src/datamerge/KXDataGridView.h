#pragma once

#include <QTableView>

// The records grid: Enter and Tab move to the next cell and on to the next
// row, and an edit still open can be posted before the data is closed.
class TKXDataGridView : public QTableView {
  Q_OBJECT
public:
  using QTableView::QTableView;

  // Writes what an open editor holds into its record.
  void PostPendingEdit();
  bool Editing() const { return state() == EditingState; }

protected:
  void commitData(QWidget* Editor) override;
  void keyPressEvent(QKeyEvent* Event) override;
  QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
  void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
};
