#pragma once

#include "common/UpdateCheck.h"

#include <QString>

class TfrmMain;

// The update command: asks the update check whether the download server has
// a newer release and, when the user agrees, closes the designer (asking to
// save a modified design first) and hands over to the launcher, naming the
// release to install. One check runs at a time, under the busy cursor, with
// a window whose Close cancels it.
class TKXUpdateCommand {
public:
  TKXUpdateCommand(TfrmMain& Main, QString ProgramFolder);

  void btnChkUpdateClick();

private:
  TUpdateCheckResult Check();
  // Closes the designer and starts the launcher for Release; nothing when
  // the user kept the designer open or the launcher cannot start.
  void HandOverToLauncher(const QString& Release);

  TfrmMain& FMain;
  QString FProgramFolder;
  // The check runs its downloads in an event loop of its own, where a
  // second press would start a second check.
  bool FChecking = false;
};
