/*
 * Runs a program with posix_spawnp, collects its standard output through a pipe and then its exit
 * status. If the pipe or the start fails, the result keeps its defaults.
 */
#include "support/ProgramRun.h"

#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace {

// Everything Fd holds until its writer closes it.
QByteArray ReadToEnd(int Fd)
{
  QByteArray Read;
  char Buffer[1 << 16];
  for (;;) {
    const ssize_t Count = read(Fd, Buffer, sizeof Buffer);
    if (Count > 0)
      Read.append(Buffer, Count);
    else if (Count == 0 || errno != EINTR)
      return Read;
  }
}

} // namespace

TProgramRun RunProgram(const QString& Program, const QStringList& Arguments)
{
  std::vector<QByteArray> Words{QFile::encodeName(Program)};
  for (const QString& Argument : Arguments)
    Words.push_back(QFile::encodeName(Argument));
  // These pointers lead into Words, which must not change before the spawn.
  std::vector<char*> Argv;
  for (QByteArray& Word : Words)
    Argv.push_back(Word.data());
  Argv.push_back(nullptr);

  TProgramRun Run;
  int Pipe[2];
  // The child loses both pipe ends at exec; only the copy on its standard output stays open.
  if (pipe2(Pipe, O_CLOEXEC) != 0)
    return Run;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t Child = 0;
  const int Started = posix_spawnp(&Child, Argv.front(), &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  // With this end still open, ReadToEnd would never meet the pipe's end.
  close(Pipe[1]);
  if (Started == 0) {
    // Reading comes before waiting: a child that fills the pipe would otherwise block and never
    // exit.
    Run.Output = ReadToEnd(Pipe[0]);
    int Status = 0;
    pid_t Ended = 0;
    do
      Ended = waitpid(Child, &Status, 0);
    while (Ended < 0 && errno == EINTR);
    Run.Exited = Ended == Child && WIFEXITED(Status);
    Run.ExitCode = Run.Exited ? WEXITSTATUS(Status) : -1;
  }
  close(Pipe[0]);
  return Run;
}
