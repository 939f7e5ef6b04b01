#pragma once

#include "platform/TextEdits.h"

#include <functional>

// The editor laid over a text object while its text is typed in place: money
// green, so the user sees at once which text is being edited.
class TKXMemoBox : public TKXPlainTextEdit {
  Q_OBJECT

public:
  explicit TKXMemoBox(QWidget* Parent);

  bool CtrlASelectsAll = true;
  std::function<void()> OnExit;

protected:
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
};
