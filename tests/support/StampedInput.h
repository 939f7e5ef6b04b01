#pragma once

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QString>

class QWidget;

// Keys and clicks as the windowing system delivers them, each stamped with
// when it was made in milliseconds of the monotonic clock, as X and Wayland
// stamp them. Queued input waits until the event loop next runs, as input
// typed while the program is busy does.
namespace StampedInput {

enum class TDelivery { Now, Queued };

// The stamp of input made AgoMs milliseconds ago.
unsigned long MadeAgo(int AgoMs = 0);

// Presses and releases Key in the window of To, with the text it types.
void Key(QWidget* To, int Key, Qt::KeyboardModifiers Modifiers, const QString& Text, unsigned long Stamp,
         TDelivery Delivery = TDelivery::Now);
void Type(QWidget* To, const QString& Text, unsigned long Stamp, TDelivery Delivery = TDelivery::Now);
struct TKey {
  int Key;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};
// Keys made one every GapMs while the program is busy: the thread sleeps
// between them, and they reach To once the event loop runs again. A key
// without Alt or Ctrl below 0x80 types its character.
void TypeWhileBusy(QWidget* To, const QList<TKey>& Keys, int GapMs = 100);
// The centre of Child in the coordinates of Parent.
QPoint CentreIn(const QWidget& Parent, const QWidget& Child);
// Moves the pointer to At in On, or presses and releases the left button
// there; a press where the pointer is not yet first moves it there, as the
// windowing system does.
void Move(QWidget* On, QPoint At, unsigned long Stamp);
void Click(QWidget* On, QPoint At, unsigned long Stamp);

} // namespace StampedInput
