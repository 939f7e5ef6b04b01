#include "platform/Processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <csignal>

#include <sys/types.h>

namespace {

QString ProcFile(int Id, const char* Name)
{
  return QStringLiteral("/proc/%1/%2").arg(Id).arg(QLatin1String(Name));
}

// The program file as the kernel knows it; when that link cannot be read (a
// process of another user) the first word of its command line.
QString ExecutableNameOf(int Id)
{
  QString program = QFileInfo(ProcFile(Id, "exe")).symLinkTarget();
  // A program file replaced while it runs (as an update does) keeps its name.
  program.remove(QRegularExpression(QStringLiteral(" \\(deleted\\)$")));
  if (program.isEmpty()) {
    QFile commandLine(ProcFile(Id, "cmdline"));
    if (commandLine.open(QIODevice::ReadOnly))
      program = QFile::decodeName(commandLine.readAll().split('\0').value(0));
  }
  return QFileInfo(program).fileName();
}

bool IsRunning(int Id)
{
  QFile status(ProcFile(Id, "stat"));
  if (!status.open(QIODevice::ReadOnly))
    return false;
  const QByteArray line = status.readAll();
  const qsizetype nameEnd = line.lastIndexOf(')');
  if (nameEnd < 0 || nameEnd + 2 >= line.size())
    return false;
  const char state = line.at(nameEnd + 2);
  return state != 'Z' && state != 'X';
}

bool WaitUntilGone(int Id, int TimeoutMs)
{
  const QDeadlineTimer deadline(TimeoutMs);
  while (IsRunning(Id)) {
    if (deadline.hasExpired())
      return false;
    QThread::msleep(10);
  }
  return true;
}

} // namespace

bool ProcessRunning(int Id)
{
  return Id > 0 && IsRunning(Id);
}

int WriterNamedIn(const QString& Name, const QString& Prefix, const QString& MarkPattern)
{
  // A process id as the writer writes it: no leading zero, nine digits at most.
  const QRegularExpression Made(
      QStringLiteral("^%1([1-9][0-9]{0,8})-(?:%2)$").arg(QRegularExpression::escape(Prefix), MarkPattern));
  const QRegularExpressionMatch Match = Made.match(Name);
  return Match.hasMatch() ? Match.captured(1).toInt() : 0;
}

QList<TRunningProcess> RunningProcesses()
{
  QList<TRunningProcess> processes;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool isNumber = false;
    const int id = entry.toInt(&isNumber);
    if (!isNumber)
      continue;
    const QString name = ExecutableNameOf(id);
    if (!name.isEmpty())
      processes.append({id, name});
  }
  std::sort(processes.begin(), processes.end(),
            [](const TRunningProcess& Left, const TRunningProcess& Right) { return Left.Id < Right.Id; });
  return processes;
}

bool EndProcess(int Id, int GraceMs)
{
  if (Id <= 0 || ::kill(static_cast<pid_t>(Id), SIGTERM) != 0)
    return false;
  if (WaitUntilGone(Id, GraceMs))
    return true;
  ::kill(static_cast<pid_t>(Id), SIGKILL);
  return WaitUntilGone(Id, GraceMs);
}
