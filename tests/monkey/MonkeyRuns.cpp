/*
 * Runs one seed of the monkey in a child process, so a crash or a hang there ends the child and
 * not the caller. Run starts this same program again with the seed and steps in its environment,
 * gathers what it writes, and turns its end into an outcome that Report puts into words. The
 * functions in MonkeySettings read the same variables back.
 */
#include "MonkeyRuns.h"

#include "MonkeyVerdict.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

const char* ChildTest = "--gtest_filter=MonkeyRun.StepsOfOneSeed";
constexpr int ErrorLinesKept = 80;

QString Tail(const QString& Text, int Lines)
{
  QStringList All = Text.split('\n');
  if (All.size() > Lines)
    All = All.mid(All.size() - Lines);
  return All.join('\n');
}

} // namespace

TMonkeyOutcome TMonkeyRuns::Run(std::uint32_t Seed) const
{
  TMonkeyOutcome Outcome;
  Outcome.Seed = Seed;
  Outcome.Replay = QStringLiteral("VM_MONKEY_SEED=%1 VM_MONKEY_STEPS=%2 %3 --gtest_filter=MainWindowMonkey.*")
                       .arg(Seed)
                       .arg(FSteps)
                       .arg(QCoreApplication::applicationFilePath());
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  // The child inherits the caller's environment; these three are set on top of it, so a list of
  // seeds given to the caller reaches the child as the single seed of this run.
  Environment.insert("VM_MONKEY_CHILD", "1");
  Environment.insert("VM_MONKEY_SEED", QString::number(Seed));
  Environment.insert("VM_MONKEY_STEPS", QString::number(FSteps));
  QProcess Child;
  Child.setProcessEnvironment(Environment);
  Child.start(QCoreApplication::applicationFilePath(), {ChildTest});
  if (!Child.waitForStarted(30000)) {
    Outcome.Fault = QStringLiteral("the run did not start: ") + Child.errorString();
    return Outcome;
  }
  QByteArray Output;
  QByteArray Errors;
  int StepsSeen = 0;
  // Bounds the time between two steps, not the whole run: it starts afresh whenever the count of
  // steps changes.
  QDeadlineTimer Stalled(FStallSeconds * 1000);
  while (Child.state() != QProcess::NotRunning) {
    Child.waitForReadyRead(500);
    Output += Child.readAllStandardOutput();
    Errors += Child.readAllStandardError();
    // Counted over all output so far, so a step line split between two reads is still found. A
    // step on the very first line has no line break before it and is not counted, which does no
    // harm as only a change matters here.
    const int Steps = static_cast<int>(Output.count("\nstep "));
    if (Steps != StepsSeen) {
      StepsSeen = Steps;
      Stalled.setRemainingTime(FStallSeconds * 1000);
    }
    if (Stalled.hasExpired() && Child.state() != QProcess::NotRunning) {
      Outcome.Fault = QStringLiteral("the window stopped answering: no step for %1 s").arg(FStallSeconds);
      Child.kill();
      break;
    }
  }
  Child.waitForFinished(-1);
  // Takes what arrived after the loop's last read, which may hold the final steps and the error
  // that ended the run.
  Output += Child.readAllStandardOutput();
  Errors += Child.readAllStandardError();
  for (const QString& Line : QString::fromUtf8(Output).split('\n'))
    if (Line.startsWith(QStringLiteral("step ")) || Line.startsWith(QStringLiteral("  ")))
      Outcome.Steps << Line;
  Outcome.ErrorOutput = Tail(QString::fromUtf8(Errors), ErrorLinesKept);
  // A stalled run keeps its own fault, as the kill would otherwise be judged as the way the
  // program ended.
  if (!Outcome.Fault.isEmpty())
    return Outcome;
  Outcome.Fault = MonkeyVerdict({.Crashed = Child.exitStatus() == QProcess::CrashExit,
                                 .ExitCode = Child.exitCode(),
                                 .Output = Output,
                                 .Errors = Errors});
  if (!Outcome.Fault.isEmpty())
    Outcome.ErrorOutput = Tail(QString::fromUtf8(Output + "\n" + Errors), ErrorLinesKept);
  return Outcome;
}

QString TMonkeyRuns::Report(const TMonkeyOutcome& Outcome)
{
  // Indented lines belong to the step above them, so only lines starting with "step " are counted.
  // The last three texts go in with one call, so a "%1" within the steps or the output is not
  // taken for a placeholder.
  return QStringLiteral("The monkey's run with seed %1 failed: %2, after %3 steps.\nReplay it with:\n  %4\n"
                        "Its steps:\n%5\nWhat it wrote last:\n%6")
      .arg(Outcome.Seed)
      .arg(Outcome.Fault)
      .arg(Outcome.Steps.filter(QRegularExpression("^step ")).size())
      .arg(Outcome.Replay, Outcome.Steps.join('\n'), Outcome.ErrorOutput);
}

namespace MonkeySettings {

// "7, 12" gives the seeds 7 and 12; an unset variable gives an empty list.
QList<std::uint32_t> SeedsToReplay()
{
  QList<std::uint32_t> Seeds;
  for (const QString& Text : qEnvironmentVariable("VM_MONKEY_SEED").split(',', Qt::SkipEmptyParts))
    Seeds << Text.trimmed().toUInt();
  return Seeds;
}

int Steps(int Default)
{
  bool Given = false;
  const int Value = qEnvironmentVariableIntValue("VM_MONKEY_STEPS", &Given);
  // Zero, a negative number or text that is no number counts as not given.
  return Given && Value > 0 ? Value : Default;
}

std::optional<int> Seconds()
{
  bool Given = false;
  const int Value = qEnvironmentVariableIntValue("VM_MONKEY_SECONDS", &Given);
  return Given && Value > 0 ? std::optional<int>(Value) : std::nullopt;
}

bool InChild()
{
  // Being set is enough, whatever the value.
  return qEnvironmentVariableIsSet("VM_MONKEY_CHILD");
}

std::uint32_t ChildSeed()
{
  return qEnvironmentVariable("VM_MONKEY_SEED").toUInt();
}

} // namespace MonkeySettings
