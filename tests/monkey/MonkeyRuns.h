#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What one run of the monkey came to in a process of its own.
struct TMonkeyOutcome {
  std::uint32_t Seed = 0;
  // Empty when the run ended as it should; else how it ended.
  QString Fault;
  // The steps it took, with what it answered, as the run wrote them.
  QStringList Steps;
  // The end of what the run wrote to its error output: the crash, the
  // uncaught exception or the sanitizer's report.
  QString ErrorOutput;
  // The command that takes the same steps again.
  QString Replay;
};

// Runs seeds of the monkey, each in a child process of this test program, so
// that a crash, a sanitizer's report or a window that stops answering ends
// only that run and is reported with the seed and the steps that led there.
class TMonkeyRuns {
public:
  // Steps: the steps of each run. StallSeconds: how long a run may go
  // without a step before its window counts as no longer answering.
  TMonkeyRuns(int Steps, int StallSeconds) : FSteps(Steps), FStallSeconds(StallSeconds) {}

  TMonkeyOutcome Run(std::uint32_t Seed) const;

  // The failure message of a faulty outcome.
  static QString Report(const TMonkeyOutcome& Outcome);

private:
  int FSteps;
  int FStallSeconds;
};

// The environment's settings of a run, read once.
namespace MonkeySettings {
// VM_MONKEY_SEED: one seed, or several separated by commas, to replay.
QList<std::uint32_t> SeedsToReplay();
// VM_MONKEY_STEPS, else Default.
int Steps(int Default);
// VM_MONKEY_SECONDS: how long the random run goes; none without it.
std::optional<int> Seconds();
// Set in the child process that takes one run's steps.
bool InChild();
std::uint32_t ChildSeed();
} // namespace MonkeySettings
