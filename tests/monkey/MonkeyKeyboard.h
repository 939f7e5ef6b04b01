#pragma once

#include <QString>

class QWidget;

// Types a text into a widget the way the program receives it from a real
// keyboard: a line break as a press of Return, a tab as Tab, a letter of a US
// keyboard as its key, and any other letters as an input method gives them,
// committed as a whole into a widget that takes input methods and as keys
// that carry the letter into one that does not. QTest's own key table knows
// only the keys of a US keyboard and stops the program on anything else.
class TMonkeyKeyboard {
public:
  // Types Text into Target and returns how many of its characters went in:
  // fewer when the widget went away or was hidden on the way, as a user's
  // keys then go elsewhere.
  static int Type(QWidget* Target, const QString& Text);
};
