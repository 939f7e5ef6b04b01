#pragma once

#include "printengine/KXPPrintQueue.h"

#include <QString>

// How long a job handed to a queue is followed: long enough for the print
// system to start it and give up one its printer fails, short enough not to
// keep the user waiting on a printer that takes its time.
constexpr int FollowSentJobMs = 4000;

// What became of a job within the time it was followed: whether it is on its
// way (waiting, printing or printed) and the words that tell the user so,
// naming the queue and the job's number, or why the print system aborted,
// cancelled or stopped it; a job the system holds is named with what the
// user can do about it.
struct TKXPJobOutcome {
  bool OnItsWay = true;
  QString Message;
};

// The message for a Print pressed while Job, held by the print system, still
// waits: nothing more is sent, as a second job would print as well once both
// are released.
QString StillHeldMessage(const TKXPQueueJob& Job);

// Asks the print system about Job a few times a second, the program's windows
// answering in between, until it holds, stops or ends the job or ForMs passed.
TKXPJobOutcome FollowSentJob(const TKXPQueueJob& Job, int ForMs = FollowSentJobMs);
