#include "common/MachineSettings.h"
#include "common/UDataManagement.h"
#include "platform/Fonts.h"
#include "platform/GuardedApplication.h"
#include "shell/FileAssociations.h"
#include "shell/SingleInstance.h"
#include "shell/uMain.h"
#include "shell/uSplash.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>

int main(int argc, char* argv[])
{
  InstallFontSubstitutions();
  // An error escaping a window's handler is told and the design stays open.
  TGuardedApplication application(argc, argv);
  QApplication::setApplicationName("VantaMark9");
  QApplication::setOrganizationName("Quorvel");
  TrustMachineCertificateAuthorities();
  QApplication::setApplicationDisplayName("Quorvel Vanta Mark 9");
  // The window belongs to the designer's desktop entry and shows its icon
  // where an installation put both.
  QApplication::setDesktopFileName(QFileInfo(DesktopEntryPath).completeBaseName());
  QApplication::setWindowIcon(QIcon::fromTheme(DesignerIconName));

  QStringList Arguments = QApplication::arguments();
  Arguments.removeFirst();
  TSingleInstance Instance;
  if (Instance.HandOver(Arguments.value(0)))
    return 0;
  Instance.Listen();

  TfrmSplash::BeginLoading();
  // The data module comes first: the main window's start relies on it.
  TfrmDM DataModule;
  DataModule.SetProgramFolder(QApplication::applicationDirPath());
  frmDM = &DataModule;
  DataModule.DataModuleCreate();
  TfrmMain Window(Arguments);
  frmMain = &Window;
  // A design double-clicked while the window was closing opens in a designer
  // of its own once this one has let go of the single-instance socket.
  FollowSecondStarts(Instance, Window, [](const QString& FileName) {
    QProcess::startDetached(QApplication::applicationFilePath(), {FileName});
  });
  TfrmSplash::EndLoadion();
  Window.showMaximized();
  Window.activateWindow();
  const int Result = QApplication::exec();
  frmMain = nullptr;
  frmDM = nullptr;
  return Result;
}
