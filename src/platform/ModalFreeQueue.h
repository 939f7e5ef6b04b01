#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>

class QWidget;

// Runs actions one at a time from the event loop, never inside a modal
// window's loop nor inside another of its own actions. A signal handler that
// must ask the user something posts its action here with what it read copied,
// so the question's loop never runs over a socket, timer or window that may be
// deleted while the answer is awaited. Its questions hold their answers
// (TUnaskedQuestions): they arrive while the user may be typing.
class TModalFreeQueue : public QObject {
  Q_OBJECT
public:
  explicit TModalFreeQueue(QObject* Parent = nullptr);

  // Action runs once the caller has returned to the event loop and no modal
  // window is open; actions run in the order they came.
  void Post(std::function<void()> Action);

  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void RunNext();
  void PostRunNext();
  // Tries again once Modal hides or goes.
  void WaitFor(QWidget* Modal);
  void StopWaiting();

  std::deque<std::function<void()>> FWaiting;
  QPointer<QWidget> FModal;
  QMetaObject::Connection FModalGone;
  bool FRunning = false;
  bool FRunPosted = false;
};
