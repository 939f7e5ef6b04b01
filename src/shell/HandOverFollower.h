#pragma once

#include "shell/SingleInstance.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class TfrmMain;

// What the window does with later starts and the launcher's close request:
// it comes forward the moment one calls, shows the files that wait for an
// open window to close, opens them once it can (asking once about several),
// and never lets a file meet a window that is closing: such a file opens in a
// designer started again or, when the launcher closes the designer for an
// update, is named as not opened.
class THandOverFollower : public QObject {
  Q_OBJECT
public:
  THandOverFollower(TSingleInstance& Instance, TfrmMain& Window, TStartAgain StartAgain);

private:
  void Open(const QString& FileName);
  void OpenOneOf(const QStringList& Files);
  void CloseForUpdate();
  void WindowClosed();

  QPointer<TSingleInstance> FInstance;
  TfrmMain& FWindow;
  TStartAgain FStartAgain;
  // Files that came while the window was closing.
  QStringList FLeftOver;
  bool FClosingForUpdate = false;
};
