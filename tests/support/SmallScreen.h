#pragma once

#include <QString>

// A laptop's 1280 x 800 screen, on which every window must fit. Cases that
// need it run only in a second run of their test program that a test starts
// on a headless screen of that size.

// True in that second run.
bool OnTheSmallScreen();

// How the second run ended, and all it wrote.
struct TSmallScreenRun {
  bool Finished = false;
  int ExitCode = -1;
  QString Output;
};

// Runs this test program again with the cases Filter (a gtest filter) on the
// small screen, waiting at most TimeoutMs for it to end.
TSmallScreenRun RunOnTheSmallScreen(const QString& Filter, int TimeoutMs);
