#pragma once

#include "common/UpdateCheck.h"

#include <QString>

class QWidget;

// The update command: asks the update check whether the download server has
// a newer release and, when the user agrees, closes the designer (asking to
// save a modified design first) and hands over to the launcher, naming the
// release to install. One check runs at a time, under the busy cursor, with
// a window whose Close cancels it.
class TKXUpdateCommand {
public:
  // Main is the designer's window: the check's boxes belong to it, and
  // closing it ends the designer.
  TKXUpdateCommand(QWidget& Main, QString ProgramFolder);

  void btnChkUpdateClick();

private:
  TUpdateCheckResult Check();
  // Closes the designer and starts the launcher for Release; nothing when
  // the user kept the designer open or the launcher cannot start.
  void HandOverToLauncher(const QString& Release);

  QWidget& FMain;
  QString FProgramFolder;
  // The check runs its downloads in an event loop of its own, where a
  // second press would start a second check.
  bool FChecking = false;
};
