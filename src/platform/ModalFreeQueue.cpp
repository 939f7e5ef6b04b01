#include "platform/ModalFreeQueue.h"

#include "platform/AnswerHold.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

#include <utility>

TModalFreeQueue::TModalFreeQueue(QObject* Parent) : QObject(Parent) {}

void TModalFreeQueue::Post(std::function<void()> Action)
{
  FWaiting.push_back(std::move(Action));
  PostRunNext();
}

void TModalFreeQueue::PostRunNext()
{
  if (std::exchange(FRunPosted, true))
    return;
  QMetaObject::invokeMethod(this, &TModalFreeQueue::RunNext, Qt::QueuedConnection);
}

void TModalFreeQueue::RunNext()
{
  FRunPosted = false;
  // An action that asks a question runs the next one after its answer, not
  // inside it.
  if (FRunning || FWaiting.empty())
    return;
  if (QWidget* Modal = QApplication::activeModalWidget()) {
    WaitFor(Modal);
    return;
  }
  std::function<void()> Action = std::move(FWaiting.front());
  FWaiting.pop_front();
  {
    const QScopedValueRollback<bool> Running(FRunning, true);
    // What the action asks comes up unasked, whatever the user is doing.
    const TUnaskedQuestions Unasked;
    Action();
  }
  if (!FWaiting.empty())
    PostRunNext();
}

void TModalFreeQueue::WaitFor(QWidget* Modal)
{
  if (FModal == Modal)
    return;
  StopWaiting();
  FModal = Modal;
  Modal->installEventFilter(this);
  FModalGone = connect(Modal, &QObject::destroyed, this, [this] {
    StopWaiting();
    PostRunNext();
  });
}

void TModalFreeQueue::StopWaiting()
{
  disconnect(FModalGone);
  if (FModal)
    FModal->removeEventFilter(this);
  FModal = nullptr;
}

bool TModalFreeQueue::eventFilter(QObject* Watched, QEvent* Event)
{
  // Tried again once the hide is done; a modal window still open below the
  // one that closed is waited for in turn.
  if (Watched == FModal && Event->type() == QEvent::Hide) {
    StopWaiting();
    PostRunNext();
  }
  return QObject::eventFilter(Watched, Event);
}
