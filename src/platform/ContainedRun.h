#pragma once

#include <QtGlobal>

#include <functional>

// How a contained run ended.
enum class TContainedEnd {
  Finished,    // the work ran to its end and succeeded
  Failed,      // the work ran to its end and reported a failure
  Crashed,     // the work died on a signal
  OutOfMemory, // the work took more than its memory bound or was refused memory
  TimedOut,    // the work was stopped at its time bound
  Chattered,   // the work was stopped for writing more than its output bound
  Stopped      // the caller's KeepWaiting said to give up
};

struct TContainedBounds {
  int Seconds = 10;
  qint64 OutputBytes = 1024 * 1024;
  // Asked several times a second while the work runs, so that a window can
  // stay painted and let the user stop; false ends the work at once.
  std::function<bool()> KeepWaiting;
  // Memory the child may hold of its own (beyond the pages it shares with the
  // program), so that a walk that keeps allocating is stopped before it
  // presses the whole machine; 0 leaves it unbounded.
  qint64 MemoryBytes = 0;
};

// Runs Work in a child process of its own, where a library walking a damaged
// file can loop, crash or flood its output without taking the program with
// it. The child's standard output and error are counted, not shown.
TContainedEnd RunContained(const std::function<bool()>& Work, const TContainedBounds& Bounds);
