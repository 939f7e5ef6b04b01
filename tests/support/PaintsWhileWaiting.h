#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// Whether a widget paints while its window's thread is busy with something
// the test started, as a user sees a window that does not hang: a timer on
// the window's thread asks the widget to paint every few milliseconds, and
// its paints are counted. A handler that blocks the thread until it returns
// lets no paint through; one that waits in the event loop lets many.
class TPaintsWhileWaiting : public QObject {
public:
  explicit TPaintsWhileWaiting(QWidget& Widget) : FWidget(&Widget)
  {
    Widget.installEventFilter(this);
    connect(&FAsk, &QTimer::timeout, this, [this] {
      if (FWidget)
        FWidget->update();
    });
    FAsk.start(AskEveryMs);
  }

  int Paints() const { return FPaints; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Watched == FWidget && Event->type() == QEvent::Paint)
      ++FPaints;
    return QObject::eventFilter(Watched, Event);
  }

private:
  static constexpr int AskEveryMs = 10;
  QPointer<QWidget> FWidget;
  QTimer FAsk;
  int FPaints = 0;
};
