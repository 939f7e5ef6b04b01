#pragma once

#include "platform/FileChooser.h"

#include <QList>

#include <deque>

// Answers every file dialog at once with the next queued choice, else as a
// user who cancels. Keeps the requests it was shown. Like the real dialog it
// keeps the dialog's kind: a choice an open or folder dialog would refuse
// (a missing file or folder) ends the dialog as a cancel.
class TAnsweringFileChooser : public TFileChooser {
public:
  std::optional<TFileChoice> Choose(const TFileRequest& Request) override;

  void QueueChoice(const QString& FileName, int FilterIndex = 1);
  void QueueCancel();
  void Reset();

  const QList<TFileRequest>& Shown() const { return FShown; }

private:
  struct TQueued {
    bool Cancel = false;
    TFileChoice Choice;
  };
  std::deque<TQueued> FQueued;
  QList<TFileRequest> FShown;
};

// The chooser the test main installs for every test.
TAnsweringFileChooser& TestFileChooser();
