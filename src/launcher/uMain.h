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
// pass runs, the designer is started again and the window closes.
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

  TLauncherFolders FFolders;
  TDesignerHandOff FDesigner;
};

} // namespace Launcher
