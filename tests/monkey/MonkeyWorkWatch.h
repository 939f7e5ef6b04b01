#pragma once

#include "platform/MessagePresenter.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <tuple>

class TfrmMain;

// Watches the design the main window holds, whenever the run waits for input
// and as the window closes, for work thrown away without a question: a design changed since it was last
// saved that closes, or gives way to another, when no save question about it
// was answered No and it was not saved. Such a run stops as the program's
// fault.
class TMonkeyWorkWatch : public QObject {
public:
  TMonkeyWorkWatch(std::function<TfrmMain*()> Window, const QString& Files);
  ~TMonkeyWorkWatch() override;

  // The answer the monkey gave to a message the program showed.
  void Answered(const QString& Text, TMessageAnswer Answer);

  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // A design file as the disk holds it: its node, size and the times it was
  // written and renamed to, to the nanosecond. A save writes one anew, which
  // a time compared with the clock may miss: a file's times come from a
  // coarser clock that may lag the one read a moment before.
  using TFileStamp = std::tuple<unsigned long, long long, long long, long long>;
  using TDesignFiles = QHash<QString, TFileStamp>;

  void Look();
  [[noreturn]] void Lost(const QString& How) const;
  // The design files of the run's folder and the design held, as they are now.
  TDesignFiles DesignFiles() const;
  // A design file was written since Before was taken.
  bool SavedSince(const TDesignFiles& Before) const;

  std::function<TfrmMain*()> FWindow;
  QString FFiles;
  // Compared only: a window being destroyed is no longer a TfrmMain.
  QPointer<QObject> FWatched;
  bool FModified = false;
  TDesignFiles FFilesWhenModified;
  TDesignFiles FFilesAtLastLook;
  QString FDesign;
  // A save question asked since the change was seen was answered No.
  bool FLetGo = false;
};
