#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

#include <functional>

// Acts on the next modal dialog as soon as it shows, as a user would, so a
// test can open a dialog through the object that owns it and answer it.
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

// Chooses the item holding Value as the user does from the drop-down list.
inline bool PickItem(QComboBox* Box, int Value)
{
  const int Index = Box->findData(Value);
  if (Index < 0)
    return false;
  Box->setCurrentIndex(Index);
  emit Box->activated(Index);
  return true;
}
