#include "shell/KXUpdateCommand.h"

#include "common/UDataManagement.h"
#include "common/UpdateCheck.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "platform/DesktopServices.h"
#include "shell/uMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

TKXUpdateCommand::TKXUpdateCommand(TfrmMain& Main, QString ProgramFolder)
    : FMain(Main), FProgramFolder(std::move(ProgramFolder))
{
}

void TKXUpdateCommand::btnChkUpdateClick()
{
  if (FChecking)
    return;
  const std::optional<TUpdateCheckResult> Result = Check();
  if (!Result) {
    ShowCatalogMessage(3, &FMain);
    return;
  }
  switch (Result->Answer) {
  case TUpdateAnswer::CheckFailed:
    WarningBoxOwned(&FMain, QStringLiteral("The update check could not be made. %1").arg(Result->Reason));
    return;
  case TUpdateAnswer::UpToDate:
    InfoBoxOwned(&FMain, QString::fromUtf8("최신 버전입니다."));
    return;
  case TUpdateAnswer::UpdateAvailable:
    if (QuestionBoxOwned(&FMain, QStringLiteral("Update available. Would you like to update?")))
      HandOverToLauncher();
    return;
  }
}

std::optional<TUpdateCheckResult> TKXUpdateCommand::Check()
{
  FChecking = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::optional<TUpdateCheckResult> Result;
  if (CheckInternetConnection())
    Result = frmDM->UpdateChkeck();
  QApplication::restoreOverrideCursor();
  FChecking = false;
  return Result;
}

void TKXUpdateCommand::HandOverToLauncher()
{
  const QString Launcher = QDir(QFileInfo(FProgramFolder).absoluteFilePath()).filePath(LauncherProgramName);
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
  if (!DesktopServices().StartProgram(Launcher, {}))
    ErrorBoxOwned(
        nullptr,
        QStringLiteral("The update program '%1' could not be started.").arg(QDir::toNativeSeparators(Launcher)));
}
