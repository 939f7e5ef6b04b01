#pragma once

#include "platform/MessagePresenter.h"

#include <QList>

#include <deque>

// Answers every box at once: with the next queued answer, else with the answer
// that changes nothing (OK, No, Cancel). Keeps what it was shown.
class TAnsweringMessagePresenter : public TMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest& Request) override;

  void QueueAnswer(TMessageAnswer Answer);
  void Reset();

  const QList<TMessageRequest>& Shown() const { return FShown; }

private:
  std::deque<TMessageAnswer> FQueued;
  QList<TMessageRequest> FShown;
};

// The presenter the test main installs for every test.
TAnsweringMessagePresenter& TestPresenter();
