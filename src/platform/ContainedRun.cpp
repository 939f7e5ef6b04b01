#include "platform/ContainedRun.h"

#include <QDeadlineTimer>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void RunChild(const std::function<bool()>& Work, int Output)
{
  dup2(Output, STDOUT_FILENO);
  dup2(Output, STDERR_FILENO);
  close(Output);
  bool ok = false;
  try {
    ok = Work();
  } catch (...) {
    ok = false;
  }
  _exit(ok ? 0 : 1);
}

// Reads the child's output until it closes it, the deadline passes or the
// output exceeds its bound.
TContainedEnd Watch(int Output, const TContainedBounds& Bounds)
{
  const QDeadlineTimer deadline(Bounds.Seconds * 1000ll);
  qint64 written = 0;
  char buffer[65536];
  for (;;) {
    pollfd watched{Output, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
    if (ready == 0)
      return TContainedEnd::TimedOut;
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
  const TContainedEnd watched = Watch(channel[0], Bounds);
  close(channel[0]);
  if (watched != TContainedEnd::Finished)
    kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (watched != TContainedEnd::Finished)
    return watched;
  if (WIFSIGNALED(status))
    return TContainedEnd::Crashed;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TContainedEnd::Finished : TContainedEnd::Failed;
}
