#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

#include <memory>

// The records grid: Enter and Tab move to the next cell and on to the next
// row, and an edit still open can be posted before the data is closed. A list
// that can only be read is offered for conversion when the user begins to
// edit one of its cells, before anything typed reaches an editor.
class TKXDataGridView : public QTableView {
  Q_OBJECT
public:
  using QTableView::edit;
  explicit TKXDataGridView(QWidget* Parent = nullptr);
  ~TKXDataGridView() override;

  // Writes what an open editor holds into its record.
  void PostPendingEdit();
  bool Editing() const { return state() == EditingState; }

signals:
  // An edit was not begun because the list stays as it is; Reason says why.
  void EditRefused(const QString& Reason);

protected:
  bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void reset() override;
  void keyPressEvent(QKeyEvent* Event) override;
  QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
  void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;

private:
  bool OpensEditor(const QModelIndex& Index, EditTrigger Trigger) const;
  // Asks about the edit begun on FAsked once the input handler that began it
  // has returned, then opens the editor there when the list may be written.
  void AskToConvert();

  // Why the user's last edit of this list was not begun. While it stands,
  // typing opens no editor and asks nothing again: keys typed on after the
  // question was answered would answer the next one. A click ends it.
  QString FRefusal;
  // The edit that waits for the conversion question, with the key or click
  // that began it; while it waits, keys open, move and ask nothing.
  struct TAsked {
    QPersistentModelIndex Cell;
    EditTrigger Trigger = NoEditTriggers;
    std::unique_ptr<QEvent> Began;
  };
  std::unique_ptr<TAsked> FAsked;
};
