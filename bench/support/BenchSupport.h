#pragma once

#include "support/PeakMemory.h"

#include <QStringList>

#include <functional>

// Highest resident memory of this process so far, in MB.
double PeakMemoryMB();

// Runs Work in a child process, so that its memory is its own and what the
// parent freed before cannot hide it; the child's peak resident memory in MB.
inline double ChildPeakMB(const std::function<void()>& Work)
{
  return static_cast<double>(ChildPeakMemoryKB(Work)) / 1024.0;
}

// A piece of a benchmark run as a program of its own: the benchmark program
// started anew, so that its start, its fonts and its end count as in a
// user's run of the program. Main runs in the new program once it has its
// application, given Arguments; registered under Name before main runs.
// Program, when given, is another build of the same benchmark program (an
// earlier version of it), started in its place.
using TChildMain = void (*)(const QStringList& Arguments);
bool RegisterChildMain(const char* Name, TChildMain Main);

// What the whole child program took: every thread's processor time, user
// and system, from its start to its end, and its peak resident memory.
struct TChildProgram {
  bool Exited = false;
  double CpuSeconds = 0;
  double PeakMB = 0;
  // From its start to its end, as a clock on the wall measures it.
  double Seconds = 0;
};
TChildProgram RunChildProgram(const char* Name, const QStringList& Arguments, const QString& Program = {});

// The most resident memory of this process since it started or since
// ForgetPeakMemory, in MB.
double PeakResidentMB();
// The next PeakResidentMB counts from what this process holds now.
void ForgetPeakMemory();
