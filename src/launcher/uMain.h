#pragma once

#include "launcher/KXDesignerHandOff.h"
#include "launcher/KXPackageUpdate.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace Launcher {

// The launcher's window: the list of changed packages and a progress bar.
// Shortly after it shows, a running designer is asked to close, the update
// pass runs, the designer is started again and the window closes; when
// anything failed or needs the user's eye, the window stays open with its
// reasons until the user presses Close. Close works at every moment: it
// cancels a running pass, and the designer is started whenever the launcher
// ends.
class TfrmMain : public QWidget {
  Q_OBJECT
public:
  TfrmMain(TLauncherFolders Folders, const QString& DesignerChannel);

  QLabel* Label1;
  QListWidget* lbList;
  QProgressBar* pgBar;
  QPushButton* btnClose;
  QTimer Timer1;

  void Timer1Timer();
  void RunUpdate();
  void btnCloseClick();

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void AddLine(const QString& Line);
  // Starts the designer and closes, unless the pass needs the user's
  // attention or the designer cannot start: the window then stays with the
  // reasons.
  void Finish(bool NeedsAttention);

  TLauncherFolders FFolders;
  TDesignerHandOff FDesigner;
  // The pass while it runs; Close cancels it.
  TPackageUpdate* FRunning = nullptr;
  bool FFinished = false;
  // Close was pressed while the pass ran.
  bool FCloseAsked = false;
};

} // namespace Launcher
