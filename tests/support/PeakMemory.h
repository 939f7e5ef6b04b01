#pragma once

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The most memory the test process has held so far, in kilobytes; readers of
// hostile files compare it before and after to show their memory is bounded.
inline long PeakMemoryKB()
{
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss;
}

// Runs Work in a child process, so that its memory is its own and what this
// process freed before cannot hide it; the child's peak resident memory in
// kilobytes, what it shares with this process at the start included.
inline long ChildPeakMemoryKB(const std::function<void()>& Work)
{
  const pid_t Child = fork();
  if (Child == 0) {
    Work();
    _exit(0);
  }
  int Status = 0;
  rusage Usage{};
  wait4(Child, &Status, 0, &Usage);
  return Usage.ru_maxrss;
}
