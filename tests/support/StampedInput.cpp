/*
 * Feeds keys and mouse events to Qt through QWindowSystemInterface, the entrance its platform
 * plugins use, so that each carries a chosen stamp and takes Qt's usual way from window to widget.
 * Synchronous delivery runs the handlers before the call returns; queued delivery leaves them to
 * the event loop.
 */
#include "support/StampedInput.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace StampedInput {

namespace {

// The handle is null until the top-level widget has its native window, so a test shows the widget
// before sending it input.
QWindow* WindowOf(QWidget* Widget)
{
  return Widget->window()->windowHandle();
}

void Mouse(QWidget* On, QPoint At, unsigned long Stamp, Qt::MouseButtons Held, Qt::MouseButton Button,
           QEvent::Type Type)
{
  QWindow* Window = WindowOf(On);
  const QPoint Global = On->mapToGlobal(At);
  // Qt wants the position in the window as well as on the screen. For a widget at (10, 20) in its
  // window, At (5, 5) arrives as (15, 25).
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
      Window, Stamp, Window->mapFromGlobal(Global), Global, Held, Button, Type);
}

} // namespace

unsigned long MadeAgo(int AgoMs)
{
  QElapsedTimer Clock;
  Clock.start();
  // The cast keeps the low 32 bits, so stamps wrap round after 2^32 ms, about 49.7 days of the
  // clock.
  return static_cast<quint32>(Clock.msecsSinceReference() - AgoMs);
}

void Key(QWidget* To, int Key, Qt::KeyboardModifiers Modifiers, const QString& Text, unsigned long Stamp,
         TDelivery Delivery)
{
  QWindow* Window = WindowOf(To);
  for (const QEvent::Type Type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    if (Delivery == TDelivery::Queued)
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(Window, Stamp, Type, Key,
                                                                                           Modifiers, Text);
    else
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(Window, Stamp, Type, Key,
                                                                                          Modifiers, Text);
  }
}

void Type(QWidget* To, const QString& Text, unsigned long Stamp, TDelivery Delivery)
{
  for (const QChar Letter : Text)
    // Qt's codes of the keys that type ASCII are those characters, upper case.
    Key(To, Letter.toUpper().unicode(), Qt::NoModifier, QString(Letter), Stamp, Delivery);
}

void TypeWhileBusy(QWidget* To, const QList<TKey>& Keys, int GapMs)
{
  for (const TKey& Typed : Keys) {
    // Qt::Key_A alone carries the text "a" and with Ctrl none; Qt::Key_Return lies above 0x80 and
    // carries none either.
    const bool Types = Typed.Key < 0x80 && !(Typed.Modifiers & (Qt::AltModifier | Qt::ControlModifier));
    Key(To, Typed.Key, Typed.Modifiers, Types ? QString(QChar(Typed.Key).toLower()) : QString(), MadeAgo(),
        TDelivery::Queued);
    // The stamp is taken before the sleep, so the keys stay at least GapMs apart in time although
    // they are delivered together.
    QThread::msleep(GapMs);
  }
}

QPoint CentreIn(const QWidget& Parent, const QWidget& Child)
{
  return Child.mapTo(&Parent, Child.rect().center());
}

void Move(QWidget* On, QPoint At, unsigned long Stamp)
{
  Mouse(On, At, Stamp, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
}

void Click(QWidget* On, QPoint At, unsigned long Stamp)
{
  // Held is the state after the event: the left button is down after the press and no longer after
  // the release.
  Mouse(On, At, Stamp, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
  Mouse(On, At, Stamp, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

} // namespace StampedInput
