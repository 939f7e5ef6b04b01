#pragma once

#include "common/UpdateCheck.h"

#include <QString>

#include <optional>

class TfrmMain;

// The update command: asks the update check whether the download server has
// a newer version and, when the user agrees, closes the designer (asking to
// save a modified design first) and hands over to the launcher. One check
// runs at a time, under the busy cursor.
class TKXUpdateCommand {
public:
  TKXUpdateCommand(TfrmMain& Main, QString ProgramFolder);

  void btnChkUpdateClick();

private:
  // The update check under the busy cursor; nothing when the network cannot
  // be reached.
  std::optional<TUpdateCheckResult> Check();
  // Closes the designer and starts the launcher; nothing when the user kept
  // the designer open or the launcher cannot start.
  void HandOverToLauncher();

  TfrmMain& FMain;
  QString FProgramFolder;
  // The check runs its downloads in an event loop of its own, where a
  // second press would start a second check.
  bool FChecking = false;
};
