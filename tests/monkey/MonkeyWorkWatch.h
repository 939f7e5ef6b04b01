#pragma once

#include "platform/MessagePresenter.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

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
  void Look();
  [[noreturn]] void Lost(const QString& How) const;
  // A design file was written since Since.
  bool SavedSince(const QDateTime& Since) const;

  std::function<TfrmMain*()> FWindow;
  QString FFiles;
  QPointer<TfrmMain> FWatched;
  bool FModified = false;
  QDateTime FModifiedSince;
  QDateTime FLastLook;
  QString FDesign;
  // A save question asked since the change was seen was answered No.
  bool FLetGo = false;
};
