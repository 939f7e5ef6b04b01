#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QTemporaryDir;

// What the print system itself says of a queue and of a job handed to it.
// Qt's print support asks neither: it sends a document and forgets the answer.

// The queue Name was set to refuse new jobs (cupsreject); a job sent there is dropped.
bool QueueRefusesJobs(const QString& Name);

// The pages of a document the system's print dialog chose for the print system
// to print, as the user typed them ("2-3,5"); empty when it prints them all.
QString ChosenPageRanges(const QPrinter& Device);
// The print system prints every page of the next document of Device again.
void ForgetPageRanges(QPrinter& Device);
// The print system prints the pages Ranges ("1-1,3-5") of the next document
// of Device, or every page when Ranges is empty.
void SetPageRanges(QPrinter& Device, const QString& Ranges);

// A job the program handed to a queue: the printer as the user chose it and
// the number the print system gave the job; no job while Id is 0.
struct TKXPQueueJob {
  QString Printer;
  int Id = 0;
};

// Where the print system holds a job, and why in words when it said so.
struct TKXPJobStatus {
  enum TState { Waiting, Printing, Held, Stopped, Printed, Cancelled, Aborted };
  TState State = Waiting;
  QString Reason;
};

// What the print system says of Job now; a job it keeps no record of is waiting.
TKXPJobStatus QueueJobStatus(const TKXPQueueJob& Job);

// This user's jobs the print system has not finished on a queue, by number.
struct TKXPActiveJobs {
  std::vector<int> Active;
  // Of them, those it holds until they are released.
  std::vector<int> Held;
};

// How long the window waits for the print system's job list before it says
// the print system did not answer.
constexpr int JobListWithinMs = 5000;

// This user's unfinished jobs on the queue of Printer, asked on a thread of
// its own while the program's windows are painted; none when the print
// system gave no list within WithinMs (not reachable, or hung).
std::optional<TKXPActiveJobs> ActiveJobsWithin(const QString& Printer, int WithinMs = JobListWithinMs);

// A document for a queue of the print system that the program hands over
// itself, so that a job the system refuses or ends unprinted is known: while
// it lives the device writes its document into a spool file of its own, which
// Send gives the queue with the choices the device holds.
class TKXPQueueHandOver {
public:
  // Device prints to a queue of the print system rather than to a file.
  static bool PrintsToQueue(const QPrinter& Device);

  explicit TKXPQueueHandOver(QPrinter& Device);
  // The device prints to its queue again.
  ~TKXPQueueHandOver();
  TKXPQueueHandOver(const TKXPQueueHandOver&) = delete;
  TKXPQueueHandOver& operator=(const TKXPQueueHandOver&) = delete;

  // Hands the ended document to the device's queue as a job titled Title;
  // raises, naming the printer, when the system refused the job. A hand-over
  // destroyed unsent gives the queue nothing.
  TKXPQueueJob Send(const QString& Title);

private:
  QPrinter& FDevice;
  std::unique_ptr<QTemporaryDir> FSpool;
};
