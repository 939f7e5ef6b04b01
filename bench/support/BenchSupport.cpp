/*
 * Starts a benchmark process, either to run the benchmarks or to run one registered piece of work
 * as a program of its own, and measures what processes take. RunChildProgram starts a program with
 * a switch and a name, and main in the new process looks that name up in the shared map, so
 * entries must be registered before main runs.
 */
#include "support/BenchSupport.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Names no benchmark argument starts with.
constexpr char ChildSwitch[] = "--vm-child";

std::map<std::string, TChildMain>& ChildMains()
{
  // Built at first use, so registrations made while other files' globals are initialised find it
  // ready in whatever order they come.
  static std::map<std::string, TChildMain> Mains;
  return Mains;
}

} // namespace

bool RegisterChildMain(const char* Name, TChildMain Main)
{
  // The result lets a namespace-scope constant do the registering; a repeated name replaces the
  // earlier entry.
  ChildMains()[Name] = Main;
  return true;
}

TChildProgram RunChildProgram(const char* Name, const QStringList& Arguments, const QString& Program)
{
  // The link is resolved in the forked child, which still runs this binary. Switch and name become
  // argv[1] and argv[2], where main looks for them.
  std::vector<std::string> Words{Program.isEmpty() ? std::string("/proc/self/exe") : Program.toStdString(), ChildSwitch,
                                 Name};
  for (const QString& Argument : Arguments)
    Words.push_back(Argument.toStdString());
  // Taken only once Words is complete, since growing it could move the strings.
  std::vector<char*> Pointers;
  for (std::string& Word : Words)
    Pointers.push_back(Word.data());
  Pointers.push_back(nullptr);
  TChildProgram Run;
  QElapsedTimer Clock;
  Clock.start();
  const pid_t Child = fork();
  if (Child == 0) {
    execv(Pointers[0], Pointers.data());
    // Reached only when execv failed; _exit skips the parent's exit handlers and buffered output,
    // and 127 leaves Exited false.
    _exit(127);
  }
  int Status = 0;
  rusage Usage{};
  if (Child < 0 || wait4(Child, &Status, 0, &Usage) != Child)
    return Run;
  Run.Seconds = static_cast<double>(Clock.nsecsElapsed()) / 1e9;
  const auto Seconds = [](const timeval& Time) { return static_cast<double>(Time.tv_sec) + Time.tv_usec / 1e6; };
  Run.Exited = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
  Run.CpuSeconds = Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
  Run.PeakMB = static_cast<double>(Usage.ru_maxrss) / 1024.0;
  return Run;
}

double PeakResidentMB()
{
  QFile Status(QStringLiteral("/proc/self/status"));
  if (!Status.open(QIODevice::ReadOnly))
    return 0;
  static const QRegularExpression Peak(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
  return Peak.match(QString::fromLatin1(Status.readAll())).captured(1).toDouble() / 1024.0;
}

void ForgetPeakMemory()
{
  // Linux sets the peak back to what is resident now when told "5".
  QFile Refs(QStringLiteral("/proc/self/clear_refs"));
  if (Refs.open(QIODevice::WriteOnly))
    Refs.write("5");
}

double PeakMemoryMB()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Every benchmark runs headless with the fonts the tests use.
int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  InstallFontSubstitutions();
  QApplication application(argc, argv);
  if (argc >= 3 && std::string(argv[1]) == ChildSwitch) {
    const auto Main = ChildMains().find(argv[2]);
    if (Main == ChildMains().end())
      return 2;
    // Skips program, switch and name.
    Main->second(QApplication::arguments().mid(3));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
