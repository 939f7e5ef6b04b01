#pragma once

#include "support/Sanitizers.h"

#include <cstdio>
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

// Sets the process's peak resident memory back to what it holds now (Linux
// does so when told "5"), so PeakResidentKB measures one piece of work alone.
inline void ForgetPeakResidentMemory()
{
  if (FILE* Refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", Refs);
    std::fclose(Refs);
  }
}

// The most resident memory of this process since ForgetPeakResidentMemory, in kilobytes.
inline long PeakResidentKB()
{
  long Peak = 0;
  if (FILE* Status = std::fopen("/proc/self/status", "r")) {
    char Line[256];
    while (std::fgets(Line, sizeof Line, Status))
      if (std::sscanf(Line, "VmHWM: %ld kB", &Peak) == 1)
        break;
    std::fclose(Status);
  }
  return Peak;
}
