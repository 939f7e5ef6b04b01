#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// The longest time a widget went without painting, as a user sees a window
// that hangs: a timer on the window's thread asks the widget to paint every
// few milliseconds, so a gap between paints is time the thread spent away
// from its event loop.
class TPaintGaps : public QObject {
public:
  explicit TPaintGaps(QWidget& Widget) : FWidget(&Widget)
  {
    Widget.installEventFilter(this);
    connect(&FAsk, &QTimer::timeout, this, [this] {
      if (FWidget)
        FWidget->update();
    });
    FAsk.start(AskEveryMs);
    FSince.start();
  }

  // The longest gap so far, the one still open included.
  qint64 LongestMs() const { return std::max(FLongest, FSince.elapsed()); }
  int Paints() const { return FPaints; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Watched == FWidget && Event->type() == QEvent::Paint) {
      FLongest = std::max(FLongest, FSince.restart());
      ++FPaints;
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  static constexpr int AskEveryMs = 10;
  QPointer<QWidget> FWidget;
  QTimer FAsk;
  QElapsedTimer FSince;
  qint64 FLongest = 0;
  int FPaints = 0;
};
