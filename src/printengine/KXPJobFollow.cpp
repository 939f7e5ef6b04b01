/*
 * Follows a job just handed to a print queue and puts what became of it into words for the user.
 * FollowSentJob asks for the status at once and then after each pause, until the state settles, an
 * answer fails to come or the time is up. Outcome then turns the last known status into a result
 * and a message, with Verdict supplying the verb for a job that will not print.
 */
#include "printengine/KXPJobFollow.h"

#include "common/uCommon.h"
#include "printengine/KXPPrintSystem.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

constexpr int LookEveryMs = 250;

bool Unsettled(TKXPJobStatus::TState State)
{
  return State == TKXPJobStatus::Waiting || State == TKXPJobStatus::Printing;
}

// What the print system did with a job that will not print, as a verb.
QString Verdict(TKXPJobStatus::TState State)
{
  switch (State) {
  case TKXPJobStatus::Stopped:
    return QStringLiteral("stopped");
  case TKXPJobStatus::Cancelled:
    return QStringLiteral("cancelled");
  case TKXPJobStatus::Aborted:
    return QStringLiteral("aborted");
  case TKXPJobStatus::Held:
  case TKXPJobStatus::Waiting:
  case TKXPJobStatus::Printing:
  case TKXPJobStatus::Printed:
    break;
  }
  // Empty stands for no failure: Outcome reads it as a job on its way. Held never gets this far,
  // as Outcome deals with it first.
  return {};
}

TKXPJobOutcome Outcome(const TKXPQueueJob& Job, const TKXPJobStatus& Status)
{
  if (Status.State == TKXPJobStatus::Held) {
    const QString Why = Status.Reason.isEmpty() ? QStringLiteral("it waits until someone releases it") : Status.Reason;
    // The name and the reason are filled in by one call, so a percent sign and digit in the name
    // are not taken for the reason's place.
    return {false, QStringLiteral("The print system is holding job %1 on \"%2\": %3. Release the job in the printer's "
                                  "queue to print it, or cancel it there to print anew.")
                       .arg(Job.Id)
                       .arg(Job.Printer, Why)};
  }
  const QString Verb = Verdict(Status.State);
  if (Verb.isEmpty())
    return {true, QStringLiteral("The print was sent to \"%1\" as job %2.").arg(Job.Printer).arg(Job.Id)};
  QString Message = QStringLiteral("The print system %1 job %2 on \"%3\"").arg(Verb).arg(Job.Id).arg(Job.Printer);
  if (!Status.Reason.isEmpty())
    Message += QStringLiteral(": ") + Status.Reason;
  // A reason may bring its own full stop, and then no second one is added.
  if (!Message.endsWith(QLatin1Char('.')))
    Message += QLatin1Char('.');
  return {false, Message};
}

} // namespace

TKXPJobOutcome FollowSentJob(const TKXPQueueJob& Job, int ForMs)
{
  QElapsedTimer Followed;
  Followed.start();
  TKXPJobStatus Status;
  // A print system that stops answering leaves the job as it last said; the
  // window waits for it no longer than the job is followed.
  const auto Look = [&] {
    // Each question gets only the time left: 100 ms when 3900 of 4000 have passed, and at least 1
    // ms when a pause has overrun the limit.
    const std::optional<TKXPJobStatus> Now = AnswerWithin<TKXPJobStatus>(
        [Job] { return QueueJobStatus(Job); }, static_cast<int>(std::max<qint64>(1, ForMs - Followed.elapsed())));
    if (Now)
      Status = *Now;
    return Now.has_value();
  };
  bool Answering = Look();
  while (Answering && Unsettled(Status.State) && Followed.elapsed() < ForMs) {
    WaitWithMessages(LookEveryMs);
    Answering = Look();
  }
  return Outcome(Job, Status);
}

QString StillHeldMessage(const TKXPQueueJob& Job)
{
  // The number goes in first and fills both of its places; the queue's name follows last, so
  // nothing in it is replaced.
  return QStringLiteral("Job %1 of this print still waits on \"%2\", held by the print system, so nothing more was "
                        "sent: a second job would print as well once both are released. Release job %1 in the "
                        "printer's queue to print it, or cancel it there and print again.")
      .arg(Job.Id)
      .arg(Job.Printer);
}
