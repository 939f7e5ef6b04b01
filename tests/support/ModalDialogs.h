#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Holds the actions still waiting for their dialog.
inline QObject& PendingDialogActions()
{
  static auto* Holder = new QObject;
  return *Holder;
}

// An action whose dialog never showed must not act on a later test's dialog,
// nor write to that test's variables: each test ends by dropping them.
inline void ForgetPendingDialogActions()
{
  qDeleteAll(PendingDialogActions().children());
}

// Acts on the next modal dialog as soon as it shows, as a user would, so a
// test can open a dialog with exec and answer it.
inline void WhenDialogShows(std::function<void(QDialog&)> Act)
{
  auto* Poll = new QTimer(&PendingDialogActions());
  QObject::connect(Poll, &QTimer::timeout, [Poll, Act] {
    auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (Dialog == nullptr || !Dialog->isVisible())
      return;
    Poll->stop();
    Poll->deleteLater();
    Act(*Dialog);
  });
  Poll->start(10);
}

// Acts on the next modal dialog of kind T once Ready says it has settled, as a
// user waits for a window to show what it loads before using it. Act must
// close the dialog; one it leaves open, or one that does not settle within
// TimeoutMs, is rejected with a failure, so a broken check never leaves the
// test waiting on an open dialog.
template <class T>
void WhenDialogSettles(std::function<bool(T&)> Ready, std::function<void(T&)> Act, int TimeoutMs = 20000)
{
  auto* Poll = new QTimer(&PendingDialogActions());
  auto* Waited = new QElapsedTimer;
  QObject::connect(Poll, &QObject::destroyed, [Waited] { delete Waited; });
  QObject::connect(Poll, &QTimer::timeout, [Poll, Waited, Ready, Act, TimeoutMs] {
    auto* Dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (Dialog == nullptr || !Dialog->isVisible())
      return;
    if (!Waited->isValid())
      Waited->start();
    const bool Settled = Ready(*Dialog);
    if (!Settled && Waited->elapsed() < TimeoutMs)
      return;
    Poll->stop();
    Poll->deleteLater();
    if (Settled)
      Act(*Dialog);
    else
      ADD_FAILURE() << "the dialog " << Dialog->objectName().toStdString() << " never settled";
    if (Dialog->isVisible()) {
      if (Settled)
        ADD_FAILURE() << "the dialog " << Dialog->objectName().toStdString() << " stayed open";
      Dialog->reject();
    }
  });
  Poll->start(10);
}

// Acts once on the window Find returns as soon as it shows, for windows that
// are no modal dialog or that show inside a call of the program's own (a
// pop-up menu, a wait or progress window). Acts only while it lives, so an
// action whose window never showed cannot reach a later one.
class TWhenShown {
public:
  TWhenShown(std::function<QWidget*()> Find, std::function<void(QWidget&)> Act)
  {
    QObject::connect(&FPoll, &QTimer::timeout, [this, Find, Act] {
      QWidget* Shown = Find();
      if (Shown == nullptr || !Shown->isVisible())
        return;
      FPoll.stop();
      Act(*Shown);
    });
    FPoll.start(10);
  }
  TWhenShown(const TWhenShown&) = delete;
  TWhenShown& operator=(const TWhenShown&) = delete;

private:
  QTimer FPoll;
};
