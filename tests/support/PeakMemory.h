#pragma once

#include <sys/resource.h>

// The most memory the test process has held so far, in kilobytes; readers of
// hostile files compare it before and after to show their memory is bounded.
inline long PeakMemoryKB()
{
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss;
}
