#pragma once

#include "shell/SingleInstance.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class TfrmMain;

// What the window does with later starts and the launcher's close request:
// it comes forward the moment one calls, shows the files that wait for an
// open window to close, opens them in turn once it can, and never lets a
// file meet a window that is closing: such a file opens in a designer started
// again or, when the launcher closes the designer for an update, is named as
// not opened.
class THandOverFollower : public QObject {
  Q_OBJECT
public:
  THandOverFollower(TSingleInstance& Instance, TfrmMain& Window, TStartAgain StartAgain);

private:
  void OpenInTurn(const QStringList& Files);
  void JoinTurns(const QStringList& Files, const QStringList& Given);
  bool MayReplace(const QString& Shown, const QString& Next);
  void TellNotOpened(const QStringList& Files);
  void ShowWaiting();
  void CloseForUpdate();
  void WindowClosed();

  QPointer<TSingleInstance> FInstance;
  TfrmMain& FWindow;
  TStartAgain FStartAgain;
  // Files handed over together whose turn has not come yet.
  QStringList FTurnsLeft;
  // Files that came while the window was closing.
  QStringList FLeftOver;
  bool FClosingForUpdate = false;
};
