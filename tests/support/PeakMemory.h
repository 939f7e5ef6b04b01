#pragma once

#include "support/Sanitizers.h"

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A bound on the memory a piece of work may add, in kilobytes: as given in a
// plain build; under AddressSanitizer doubled for the padding and raised by the
// quarantine, which still fails memory that grows with its input.
constexpr long MemoryAllowanceKB(long PlainKB)
{
  return AddressSanitized ? 2 * PlainKB + 256 * 1024 : PlainKB;
}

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
