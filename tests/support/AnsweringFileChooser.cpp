/*
 * Answers file requests from a queue: Choose records each request, then takes the front entry and
 * turns it into a choice or a cancel.
 */
#include "support/AnsweringFileChooser.h"

#include <QFileInfo>

std::optional<TFileChoice> TAnsweringFileChooser::Choose(const TFileRequest& Request)
{
  FShown.append(Request);
  if (FQueued.empty())
    return std::nullopt;
  const TQueued Next = FQueued.front();
  // The entry is spent even when a check below refuses its path, so the next dialog gets the one
  // queued after it.
  FQueued.pop_front();
  if (Next.Cancel)
    return std::nullopt;
  // As the real dialog: an open dialog takes only a file that exists, a
  // folder dialog only a folder.
  const QFileInfo Chosen(Next.Choice.FileName);
  if (Request.Kind == TFileDialogKind::Open && !Chosen.isFile())
    return std::nullopt;
  if (Request.Kind == TFileDialogKind::Folder && !Chosen.isDir())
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
  // Throws std::bad_cast if the installed chooser is of another type.
  return dynamic_cast<TAnsweringFileChooser&>(FileChooser());
}
