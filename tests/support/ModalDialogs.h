#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// Acts on the next modal dialog as soon as it shows, as a user would, so a
// test can open a dialog with exec and answer it.
inline void WhenDialogShows(std::function<void(QDialog&)> Act)
{
  auto* Poll = new QTimer;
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
