/*
 * Answers message boxes in the order answers were queued, one per box, and falls back on a choice
 * by button set once the queue is empty.
 */
#include "support/AnsweringMessagePresenter.h"

TMessageAnswer TAnsweringMessagePresenter::Present(const TMessageRequest& Request)
{
  FShown.append(Request);
  if (!FQueued.empty()) {
    // Copied before the pop, which destroys the queue's front element.
    const TMessageAnswer answer = FQueued.front();
    FQueued.pop_front();
    return answer;
  }
  switch (Request.Buttons) {
  case TMessageButtons::Ok:
    return TMessageAnswer::Ok;
  case TMessageButtons::YesNo:
    return TMessageAnswer::No;
  case TMessageButtons::YesNoCancel:
    return TMessageAnswer::Cancel;
  }
  return TMessageAnswer::Ok;
}

void TAnsweringMessagePresenter::QueueAnswer(TMessageAnswer Answer)
{
  FQueued.push_back(Answer);
}

void TAnsweringMessagePresenter::Reset()
{
  FQueued.clear();
  FShown.clear();
}

TAnsweringMessagePresenter& TestPresenter()
{
  return dynamic_cast<TAnsweringMessagePresenter&>(MessagePresenter());
}
