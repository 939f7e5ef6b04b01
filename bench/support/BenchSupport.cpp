#include "support/BenchSupport.h"

#include "platform/Fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
