#include "platform/ContainedRun.h"

#include <QDeadlineTimer>

#include <QByteArray>
#include <QFile>

#include <csignal>
#include <new>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's own exit codes. Any other way out (a sanitizer's or library's
// exit(1) after a fault it found) counts as a crash, so the parent never
// repeats a walk that went wrong in the child.
constexpr int WorkSucceeded = 0;
constexpr int WorkFailed = 113;
constexpr int WorkOutOfMemory = 114;

// Present only in a build with a sanitizer, where a fuzzer hangs its crash
// report on it.
extern "C" void __sanitizer_set_death_callback(void (*Callback)()) __attribute__((weak));

// The child dies plainly on a fault: a crash handler it inherited (a fuzzer's,
// which would file the library's fault as a finding of its own) is not run.
void DropInheritedCrashHandlers()
{
  for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
    std::signal(signal, SIG_DFL);
  if (__sanitizer_set_death_callback)
    __sanitizer_set_death_callback(nullptr);
}

[[noreturn]] void RunChild(const std::function<bool()>& Work, int Output)
{
  DropInheritedCrashHandlers();
  dup2(Output, STDOUT_FILENO);
  dup2(Output, STDERR_FILENO);
  close(Output);
  int code = WorkFailed;
  try {
    code = Work() ? WorkSucceeded : WorkFailed;
  } catch (const std::bad_alloc&) {
    code = WorkOutOfMemory;
  } catch (...) {
    code = WorkFailed;
  }
  _exit(code);
}

// The memory the child holds on its own: pages it shares with the program
// since the fork do not count, what it wrote or allocated since does.
qint64 PrivateBytes(pid_t Child)
{
  QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(Child));
  if (!rollup.open(QIODevice::ReadOnly))
    return -1;
  const QByteArray field("Private_Dirty:");
  for (QByteArray line = rollup.readLine(); !line.isEmpty(); line = rollup.readLine())
    if (line.startsWith(field))
      return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

bool MemoryExceeded(pid_t Child, qint64 BoundBytes)
{
  return BoundBytes > 0 && PrivateBytes(Child) > BoundBytes;
}

// Reads the child's output until it closes it, the deadline passes, the
// output or memory exceeds its bound or the caller gives up waiting.
TContainedEnd Watch(int Output, pid_t Child, const TContainedBounds& Bounds)
{
  constexpr qint64 AskEveryMs = 100;
  const QDeadlineTimer deadline(Bounds.Seconds * 1000ll);
  QDeadlineTimer nextAsk(AskEveryMs);
  qint64 written = 0;
  char buffer[65536];
  for (;;) {
    if (nextAsk.hasExpired()) {
      if (MemoryExceeded(Child, Bounds.MemoryBytes))
        return TContainedEnd::OutOfMemory;
      if (Bounds.KeepWaiting && !Bounds.KeepWaiting())
        return TContainedEnd::Stopped;
      nextAsk.setRemainingTime(AskEveryMs);
    }
    if (deadline.hasExpired())
      return TContainedEnd::TimedOut;
    pollfd watched{Output, POLLIN, 0};
    const qint64 waitMs = std::min(deadline.remainingTime(), nextAsk.remainingTime());
    const int ready = poll(&watched, 1, static_cast<int>(std::max<qint64>(waitMs, 0)));
    if (ready == 0)
      continue;
    if (ready < 0) {
      if (errno == EINTR)
        continue;
      return TContainedEnd::Crashed;
    }
    const ssize_t read = ::read(Output, buffer, sizeof buffer);
    if (read == 0)
      return TContainedEnd::Finished;
    if (read < 0 && errno != EINTR)
      return TContainedEnd::Crashed;
    written += std::max<ssize_t>(read, 0);
    if (written > Bounds.OutputBytes)
      return TContainedEnd::Chattered;
  }
}

} // namespace

TContainedEnd RunContained(const std::function<bool()>& Work, const TContainedBounds& Bounds)
{
  int channel[2];
  if (pipe(channel) != 0)
    return TContainedEnd::Crashed;
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return TContainedEnd::Crashed;
  }
  if (child == 0) {
    close(channel[0]);
    RunChild(Work, channel[1]);
  }
  close(channel[1]);
  const TContainedEnd watched = Watch(channel[0], child, Bounds);
  close(channel[0]);
  if (watched != TContainedEnd::Finished)
    kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (watched != TContainedEnd::Finished)
    return watched;
  if (!WIFEXITED(status))
    return TContainedEnd::Crashed;
  switch (WEXITSTATUS(status)) {
  case WorkSucceeded:
    return TContainedEnd::Finished;
  case WorkFailed:
    return TContainedEnd::Failed;
  case WorkOutOfMemory:
    return TContainedEnd::OutOfMemory;
  default:
    return TContainedEnd::Crashed;
  }
}
