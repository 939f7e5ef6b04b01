#pragma once

#include "MonkeyChoices.h"
#include "MonkeyWorkWatch.h"

#include "platform/FileChooser.h"
#include "platform/MessagePresenter.h"

#include <QString>

// Answers every message box with one of the buttons it offers, at random; now
// and then shows the real box instead, for the monkey to answer in its loop.
// The watch on the work hears every answer.
class TMonkeyPresenter : public TMessagePresenter {
public:
  TMonkeyPresenter(TMonkeyChoices& Choices, TMonkeyWorkWatch& Watch) : FChoices(Choices), FWatch(Watch) {}
  TMessageAnswer Present(const TMessageRequest& Request) override;

private:
  TMessageAnswer Choose(const TMessageRequest& Request);

  TMonkeyChoices& FChoices;
  TMonkeyWorkWatch& FWatch;
};

// Answers every file dialog from the files of one folder: an open dialog with
// one of them its filter takes (or a cancel now and then), a save dialog with
// a new name there or one already used, a folder dialog with the folder.
class TMonkeyFileChooser : public TFileChooser {
public:
  TMonkeyFileChooser(TMonkeyChoices& Choices, const QString& Folder) : FChoices(Choices), FFolder(Folder) {}
  std::optional<TFileChoice> Choose(const TFileRequest& Request) override;

private:
  QString SaveName(const TFileRequest& Request);

  TMonkeyChoices& FChoices;
  QString FFolder;
  int FSaved = 0;
};
