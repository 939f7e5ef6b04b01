#pragma once

#include <QString>

class TfrmMain;

// The program that brings the packages up to date, beside the designer.
extern const QString LauncherProgramName;

// The update command: asks the update check whether the download server has
// a newer version and, when the user agrees, closes the designer (asking to
// save a modified design first) and hands over to the launcher.
class TKXUpdateCommand {
public:
  TKXUpdateCommand(TfrmMain& Main, QString ProgramFolder);

  void btnChkUpdateClick();

private:
  // Closes the designer and starts the launcher; nothing when the user kept
  // the designer open or the launcher cannot start.
  void HandOverToLauncher();

  TfrmMain& FMain;
  QString FProgramFolder;
};
