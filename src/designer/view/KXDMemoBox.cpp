/*
 * Strips a plain text editor of scroll bars and margin, keeps Ctrl+A to itself, and reports the
 * end of editing once through OnExit.
 */
#include "designer/view/KXDMemoBox.h"

#include <QKeyEvent>
#include <QPalette>

TKXMemoBox::TKXMemoBox(QWidget* Parent) : TKXPlainTextEdit(Parent)
{
  setObjectName(QStringLiteral("TKXMemoBox"));
  QPalette Colours = palette();
  Colours.setColor(QPalette::Base, QColor(192, 220, 192));
  setPalette(Colours);
  setFrameShape(QFrame::Box);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(0);
}

void TKXMemoBox::focusOutEvent(QFocusEvent* Event)
{
  TKXPlainTextEdit::focusOutEvent(Event);
  // A pop-up of the editor's own (its context menu) keeps the editing going.
  if (Event->reason() == Qt::PopupFocusReason)
    return;
  if (OnExit) {
    const auto Exit = std::move(OnExit);
    // A moved-from std::function has no defined content, so OnExit is emptied explicitly before
    // the call; a focus loss caused by the handler itself then finds nothing to run.
    OnExit = nullptr;
    Exit();
  }
}

void TKXMemoBox::keyPressEvent(QKeyEvent* Event)
{
  if (Event->matches(QKeySequence::SelectAll)) {
    if (CtrlASelectsAll)
      selectAll();
    Event->accept();
    return;
  }
  TKXPlainTextEdit::keyPressEvent(Event);
}
