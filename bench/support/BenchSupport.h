#pragma once

#include "support/PeakMemory.h"

#include <functional>

// Highest resident memory of this process so far, in MB.
double PeakMemoryMB();

// Runs Work in a child process, so that its memory is its own and what the
// parent freed before cannot hide it; the child's peak resident memory in MB.
inline double ChildPeakMB(const std::function<void()>& Work)
{
  return static_cast<double>(ChildPeakMemoryKB(Work)) / 1024.0;
}
