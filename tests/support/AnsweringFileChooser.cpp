#include "support/AnsweringFileChooser.h"

std::optional<TFileChoice> TAnsweringFileChooser::Choose(const TFileRequest& Request)
{
  FShown.append(Request);
  if (FQueued.empty())
    return std::nullopt;
  const TQueued Next = FQueued.front();
  FQueued.pop_front();
  if (Next.Cancel)
    return std::nullopt;
  return Next.Choice;
}

void TAnsweringFileChooser::QueueChoice(const QString& FileName, int FilterIndex)
{
  FQueued.push_back({false, TFileChoice{FileName, FilterIndex}});
}

void TAnsweringFileChooser::QueueCancel()
{
  FQueued.push_back({true, {}});
}

void TAnsweringFileChooser::Reset()
{
  FQueued.clear();
  FShown.clear();
}

TAnsweringFileChooser& TestFileChooser()
{
  return dynamic_cast<TAnsweringFileChooser&>(FileChooser());
}
