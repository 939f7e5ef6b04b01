// Whole-process start of the designer under a virtual X server: from starting
// the program until its main window is viewable. Each run starts with an
// empty settings store and an empty documents folder.
#include "support/VirtualDisplay.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

const QString WindowTitle = QStringLiteral("Quorvel Vanta Mark 9");

QString DesignerProgram()
{
  return QStringLiteral(VM_DESIGNER_PROGRAM);
}

void BM_StartToShownWindow(benchmark::State& State)
{
  TVirtualDisplay Display;
  if (!Display.Running() || !QFileInfo::exists(DesignerProgram())) {
    State.SkipWithError("needs Xvfb, xwininfo and the built designer");
    return;
  }
  for (auto _ : State) {
    State.PauseTiming();
    QTemporaryDir Home;
    QProcess Designer;
    Designer.setProcessEnvironment(Display.UserEnvironment(Home.path()));
    State.ResumeTiming();

    Designer.start(DesignerProgram(), {});
    while (!Display.WindowShown(WindowTitle) && Designer.state() != QProcess::NotRunning)
      QThread::msleep(2);

    State.PauseTiming();
    Designer.terminate();
    Designer.waitForFinished(5000);
    State.ResumeTiming();
  }
}

} // namespace

BENCHMARK(BM_StartToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
