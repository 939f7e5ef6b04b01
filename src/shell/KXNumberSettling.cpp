/*
 * Holds back what a typed number changes until the keys pause, and gives a box its focus, text and
 * caret back after the area around it was disabled. WhenSettles links a box to Changed, which
 * applies a set value at once but parks a typed one in FTyped and restarts the timer. The timeout
 * and editingFinished both lead to ApplyTyped, which runs the parked function unless Busy reports
 * work under way.
 */
#include "shell/KXNumberSettling.h"

#include <QLineEdit>
#include <QTimer>

#include <utility>

TKXKeptFocus::TKXKeptFocus(QWidget* Area)
{
  QWidget* Focused = Area->window()->focusWidget();
  if (Focused == nullptr || !Area->isAncestorOf(Focused))
    return;
  FFocused = Focused;
  FEdit = qobject_cast<QLineEdit*>(Focused);
  // A spin box edits its text in a child line edit, so the caret and selection are read there.
  if (FEdit == nullptr && qobject_cast<QAbstractSpinBox*>(Focused) != nullptr)
    FEdit = Focused->findChild<QLineEdit*>();
  if (FEdit == nullptr)
    return;
  FTyped = FEdit->text();
  FCursor = FEdit->cursorPosition();
  FSelectionStart = FEdit->selectionStart();
  FSelectionLength = static_cast<int>(FEdit->selectedText().size());
}

TKXKeptFocus::~TKXKeptFocus()
{
  if (FFocused == nullptr || !FFocused->isEnabled())
    return;
  FFocused->setFocus(Qt::OtherFocusReason);
  if (FEdit == nullptr)
    return;
  // setText drops the selection and moves the caret, so the text goes back before either is
  // restored.
  if (FEdit->text() != FTyped)
    FEdit->setText(FTyped);
  // A caret at the selection's start means it was made backwards: start 2 and length 3 give
  // setSelection(5, -3), which leaves the caret at 2.
  if (FSelectionStart >= 0 && FSelectionLength > 0 && FCursor == FSelectionStart)
    FEdit->setSelection(FSelectionStart + FSelectionLength, -FSelectionLength);
  else if (FSelectionStart >= 0 && FSelectionLength > 0)
    FEdit->setSelection(FSelectionStart, FSelectionLength);
  else
    FEdit->setCursorPosition(FCursor);
}

TKXNumberSettling::TKXNumberSettling(QObject* Parent, std::function<bool()> Busy, std::function<void()> WhileTyping)
    : QObject(Parent), FBusy(std::move(Busy)), FWhileTyping(std::move(WhileTyping)), FPause(new QTimer(this))
{
  FPause->setSingleShot(true);
  FPause->setInterval(TypingPauseMs);
  connect(FPause, &QTimer::timeout, this, &TKXNumberSettling::ApplyTyped);
}

void TKXNumberSettling::WhenSettles(TKXTypedSpinBox* Box, const std::function<void()>& Apply)
{
  connect(Box, &QSpinBox::valueChanged, this, [this, Box, Apply] { Changed(Box->Typing(), Apply); });
  connect(Box, &QSpinBox::editingFinished, this, &TKXNumberSettling::ApplyTyped);
}

void TKXNumberSettling::WhenSettles(TKXTypedDoubleSpinBox* Box, const std::function<void()>& Apply)
{
  connect(Box, &QDoubleSpinBox::valueChanged, this, [this, Box, Apply] { Changed(Box->Typing(), Apply); });
  connect(Box, &QDoubleSpinBox::editingFinished, this, &TKXNumberSettling::ApplyTyped);
}

void TKXNumberSettling::Changed(bool Typed, const std::function<void()>& Apply)
{
  if (!Typed) {
    Apply();
    return;
  }
  FWhileTyping();
  FTyped = Apply;
  FPause->start();
}

void TKXNumberSettling::ApplyTyped()
{
  // Work under way reads the box as it is; what else the number changes follows after it.
  if (FBusy()) {
    if (FTyped)
      FPause->start();
    return;
  }
  FPause->stop();
  // FTyped is emptied before Apply runs, so editingFinished after a timeout finds nothing to apply
  // twice.
  if (const std::function<void()> Apply = std::exchange(FTyped, nullptr))
    Apply();
}
