#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How a program the tests ran ended, and what it wrote to its standard output.
struct TProgramRun {
  // Started and ended by exiting rather than by a signal.
  bool Exited = false;
  int ExitCode = -1;
  QByteArray Output;
};

// Runs Program, found on the search path, with Arguments to its end; its
// standard error is dropped. Started with posix_spawn rather than QProcess:
// Qt starts a program with clone sharing this process's memory, which the
// thread sanitizer takes for a fork and whose bookkeeping it then undoes
// twice, after which it no longer sees the calling thread take a lock and
// reports every hand-over between that thread and the print's workers.
TProgramRun RunProgram(const QString& Program, const QStringList& Arguments);
