#include "shell/KXUpdateCommand.h"

#include "common/UDataManagement.h"
#include "common/UpdateCheck.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "platform/DesktopServices.h"
#include "shell/uMain.h"

#include <QDir>
#include <QFileInfo>

const QString LauncherProgramName = QStringLiteral("VantaMark9_Launcher");

TKXUpdateCommand::TKXUpdateCommand(TfrmMain& Main, QString ProgramFolder)
    : FMain(Main), FProgramFolder(std::move(ProgramFolder))
{
}

void TKXUpdateCommand::btnChkUpdateClick()
{
  if (!CheckInternetConnection()) {
    ShowCatalogMessage(3, &FMain);
    return;
  }
  const TUpdateCheckResult Result = frmDM->UpdateChkeck();
  switch (Result.Answer) {
  case TUpdateAnswer::CheckFailed:
    WarningBoxOwned(&FMain, QStringLiteral("The update check could not be made. %1").arg(Result.Reason));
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
