/*
 * Carries an update from the button press to the launcher's start. The click handler runs a check,
 * answers each outcome with a box or with nothing after a cancel, and on the user's yes passes the
 * release on to the handover. Events keep running during the check, so a flag set around it guards
 * the handler against a second press. The handover closes the main window before it starts the
 * launcher, so whatever can stop it early is tested first.
 */
#include "shell/KXUpdateCommand.h"

#include "common/UDataManagement.h"
#include "common/UpdateCheck.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uFileDownLoad.h"
#include "platform/DesktopServices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

TKXUpdateCommand::TKXUpdateCommand(QWidget& Main, QString ProgramFolder)
    : FMain(Main), FProgramFolder(std::move(ProgramFolder))
{
}

void TKXUpdateCommand::btnChkUpdateClick()
{
  // A press that arrives while Check is still on the stack is dropped without a message.
  if (FChecking)
    return;
  const TUpdateCheckResult Result = Check();
  switch (Result.Answer) {
  case TUpdateAnswer::Offline:
    ShowCatalogMessage(3, &FMain);
    return;
  case TUpdateAnswer::Cancelled:
    return;
  case TUpdateAnswer::NotUpdatable:
    InfoBoxOwned(&FMain, Result.Reason);
    return;
  case TUpdateAnswer::CheckFailed:
    WarningBoxOwned(&FMain, QStringLiteral("The update check could not be made. %1").arg(Result.Reason));
    return;
  case TUpdateAnswer::UpToDate:
    InfoBoxOwned(&FMain, QString::fromUtf8("최신 버전입니다."));
    return;
  case TUpdateAnswer::UpdateAvailable:
    if (QuestionBoxOwned(&FMain, QStringLiteral("Update available. Would you like to update?")))
      HandOverToLauncher(Result.Release);
    return;
  }
}

TUpdateCheckResult TKXUpdateCommand::Check()
{
  FChecking = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TUpdateCheck Check(frmDM->UpdateLocations());
  // The server may be slow; the window's Close ends the check at once.
  const QPointer<TfrmFileDownLoad> Window = new TfrmFileDownLoad(&FMain);
  Window->setObjectName(QStringLiteral("frmUpdateCheck"));
  // An equal minimum and maximum make the bar show activity without a percentage.
  Window->pgBar->setRange(0, 0);
  // The callback refers to a local of this method, so it must not outlive the call.
  Window->OnCancel = [&Check] { Check.Cancel(); };
  Window->show();
  const TUpdateCheckResult Result = Check.Run();
  // The window can be destroyed while Run handles events, and the QPointer is then null. OnCancel
  // is emptied before close so that this close cannot call it.
  if (Window) {
    Window->OnCancel = nullptr;
    Window->close();
  }
  QApplication::restoreOverrideCursor();
  FChecking = false;
  return Result;
}

void TKXUpdateCommand::HandOverToLauncher(const QString& Release)
{
  const QString Launcher = QDir(QFileInfo(FProgramFolder).absoluteFilePath()).filePath(LauncherProgramName);
  // Tested while the window is still open: without a launcher the designer stays as it was.
  if (!QFileInfo(Launcher).isExecutable()) {
    ErrorBoxOwned(&FMain, QStringLiteral("The update program '%1' is missing. Please install Vanta Mark 9 again.")
                              .arg(QDir::toNativeSeparators(Launcher)));
    return;
  }
  // The window's own close asks to save a modified design; Cancel keeps it.
  // The program ends with its window.
  if (!FMain.close())
    return;
  DesktopServices().EndProgram(LauncherProgramName);
  // The launcher installs the release the user agreed to and no other.
  if (!DesktopServices().StartProgram(Launcher, {QStringLiteral("--release"), Release}))
    ErrorBoxOwned(
        nullptr,
        QStringLiteral("The update program '%1' could not be started.").arg(QDir::toNativeSeparators(Launcher)));
}
