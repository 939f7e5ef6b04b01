// Whole-process start of the designer under a virtual X server: from starting
// the program until its main window is viewable. Each run starts with an
// empty settings store and an empty documents folder.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

const QString WindowTitle = QStringLiteral("Quorvel Vanta Mark 9");

QString DesignerProgram()
{
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/shell/VantaMark9"));
}

class TDisplay {
public:
  TDisplay()
  {
    const QString Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (Xvfb.isEmpty())
      return;
    for (int Number = 300 + getpid() % 200; Number < 700; Number += 7) {
      if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(Number)))
        continue;
      Display = QStringLiteral(":%1").arg(Number);
      Server.start(Xvfb, {Display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
      if (!Server.waitForStarted(3000))
        return;
      for (int Wait = 0; Wait < 250 && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(Number)); ++Wait)
        QThread::msleep(20);
      if (Server.state() == QProcess::Running)
        return;
      Server.waitForFinished(1000);
    }
    Display.clear();
  }
  ~TDisplay()
  {
    Server.terminate();
    Server.waitForFinished(3000);
  }

  bool WindowViewable(const QProcessEnvironment& Environment) const
  {
    QProcess Info;
    Info.setProcessEnvironment(Environment);
    Info.start(QStringLiteral("xwininfo"), {"-name", WindowTitle});
    Info.waitForFinished(3000);
    return Info.exitCode() == 0 && Info.readAllStandardOutput().contains("IsViewable");
  }

  QString Display;
  QProcess Server;
};

QProcessEnvironment FreshUser(const QTemporaryDir& Home, const QString& Display)
{
  for (const char* Folder : {"config", "share", "runtime", "Documents"})
    QDir().mkpath(Home.filePath(QString::fromLatin1(Folder)));
  QFile::setPermissions(Home.filePath("runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert("DISPLAY", Display);
  Environment.insert("QT_QPA_PLATFORM", "xcb");
  Environment.insert("HOME", Home.path());
  Environment.insert("XDG_CONFIG_HOME", Home.filePath("config"));
  Environment.insert("XDG_DATA_HOME", Home.filePath("share"));
  Environment.insert("XDG_RUNTIME_DIR", Home.filePath("runtime"));
  return Environment;
}

void BM_StartToShownWindow(benchmark::State& State)
{
  TDisplay Display;
  if (Display.Display.isEmpty() || !QFileInfo::exists(DesignerProgram())) {
    State.SkipWithError("needs Xvfb, xwininfo and the built designer");
    return;
  }
  for (auto _ : State) {
    State.PauseTiming();
    QTemporaryDir Home;
    const QProcessEnvironment Environment = FreshUser(Home, Display.Display);
    QProcess Designer;
    Designer.setProcessEnvironment(Environment);
    State.ResumeTiming();

    Designer.start(DesignerProgram(), {});
    while (!Display.WindowViewable(Environment) && Designer.state() != QProcess::NotRunning)
      QThread::msleep(2);

    State.PauseTiming();
    Designer.terminate();
    Designer.waitForFinished(5000);
    State.ResumeTiming();
  }
}

} // namespace

BENCHMARK(BM_StartToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv)
{
  QCoreApplication Application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
