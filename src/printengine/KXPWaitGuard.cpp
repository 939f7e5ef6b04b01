/*
 * Holds back a close while a handler runs and repeats it when that handler ends.
 */
#include "printengine/KXPWaitGuard.h"

#include <QCloseEvent>
#include <QWidget>

#include <utility>

TKXPWaitGuard::TRun::TRun(TKXPWaitGuard& Guard) : FGuard(Guard), FEntered(!Guard.FRunning)
{
  FGuard.FRunning = true;
}

TKXPWaitGuard::TRun::~TRun()
{
  if (!FEntered)
    return;
  FGuard.FRunning = false;
  // Both flags are cleared first, so HoldClose lets this close through.
  if (std::exchange(FGuard.FCloseCame, false))
    FGuard.FWindow.close();
}

bool TKXPWaitGuard::HoldClose(QCloseEvent& Event)
{
  if (!FRunning)
    return false;
  FCloseCame = true;
  Event.ignore();
  return true;
}
