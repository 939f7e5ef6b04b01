#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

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
