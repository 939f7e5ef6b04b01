#pragma once

#include <QDoubleSpinBox>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QTimer;

// A number box that knows when the user's keys change its value, so that
// what the value changes can wait until the typing pauses and no key is lost.
template <typename TBox> class TKXTypedBox : public TBox {
public:
  using TBox::TBox;
  bool Typing() const { return FTyping; }

protected:
  void keyPressEvent(QKeyEvent* Event) override
  {
    const QScopedValueRollback Typed(FTyping, true);
    TBox::keyPressEvent(Event);
  }

private:
  bool FTyping = false;
};
using TKXTypedSpinBox = TKXTypedBox<QSpinBox>;
using TKXTypedDoubleSpinBox = TKXTypedBox<QDoubleSpinBox>;

// The box the user was typing into keeps the keys as typed, its caret and its
// selection while the area around it is disabled for a moment: disabling
// takes the focus elsewhere, where the next key would go, and a box that
// loses the focus writes its number out in full ("2" becomes "2.0"), which
// the next key would be typed into.
class TKXKeptFocus {
public:
  explicit TKXKeptFocus(QWidget* Area);
  ~TKXKeptFocus();
  TKXKeptFocus(const TKXKeptFocus&) = delete;
  TKXKeptFocus& operator=(const TKXKeptFocus&) = delete;

private:
  QPointer<QWidget> FFocused;
  QPointer<QLineEdit> FEdit;
  QString FTyped;
  int FCursor = 0;
  int FSelectionStart = -1;
  int FSelectionLength = 0;
};

// Numbers that reach what they change at once when set, and when typed once
// the typing pauses or the box is left.
class TKXNumberSettling : public QObject {
public:
  static constexpr int TypingPauseMs = 400;

  // Busy says that what a number changes is being worked out now: a typed
  // number then waits for another pause. WhileTyping follows every key.
  TKXNumberSettling(QObject* Parent, std::function<bool()> Busy, std::function<void()> WhileTyping);

  // Apply runs when Box changes.
  void WhenSettles(TKXTypedSpinBox* Box, const std::function<void()>& Apply);
  void WhenSettles(TKXTypedDoubleSpinBox* Box, const std::function<void()>& Apply);
  // A typed number waits for the pause.
  bool Pending() const { return static_cast<bool>(FTyped); }
  // What the last typed number changes, now.
  void ApplyTyped();

private:
  void Changed(bool Typed, const std::function<void()>& Apply);

  std::function<bool()> FBusy;
  std::function<void()> FWhileTyping;
  QTimer* FPause;
  std::function<void()> FTyped;
};
