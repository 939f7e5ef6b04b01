#pragma once

#include <QList>
#include <QString>

struct TRunningProcess {
  int Id = 0;
  // The file name of the program the process runs, without folder.
  QString ExecutableName;
};

// The processes of this machine that run a program, in ascending id order;
// kernel threads are left out.
QList<TRunningProcess> RunningProcesses();

// Whether a process of that id runs on this machine; one that has ended but
// is not yet collected by its parent counts as gone.
bool ProcessRunning(int Id);

// The process a leftover of a writer was named after: Name is Prefix, the
// writer's process id, a dash and the writer's own mark, which MarkPattern (a
// regular expression) matches whole. 0 when Name is not made so exactly,
// whatever it begins with.
int WriterNamedIn(const QString& Name, const QString& Prefix, const QString& MarkPattern);

// Asks the process to end (SIGTERM) and kills it (SIGKILL) when it is still
// there after GraceMs. True when the process is gone.
bool EndProcess(int Id, int GraceMs);
