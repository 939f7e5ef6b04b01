#pragma once

#include "MonkeyChoices.h"

#include <QString>

class QWidget;

// The editing keys a user presses in an editor, each with what the clipboard
// holds at the time: nothing, a text, or data of no format at all, which is
// how X11 shows a clipboard whose owner has gone (after login, or once the
// program one copied from has quit).
class TMonkeyClipboard {
public:
  explicit TMonkeyClipboard(TMonkeyChoices& Choices) : FChoices(Choices) {}

  // Fills the clipboard as the run chooses and presses Ctrl+V, Ctrl+C, Ctrl+X
  // or Delete in Editor, noting both as a step on What.
  void PressEditingKey(const QString& What, QWidget* Editor);

private:
  // Fills the clipboard as the run chooses and says what it now holds.
  QString Fill();

  TMonkeyChoices& FChoices;
};
