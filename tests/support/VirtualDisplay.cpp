#include "support/VirtualDisplay.h"

#include "support/PrivateUser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

TVirtualDisplay::TVirtualDisplay()
{
  const QString Xvfb = QStandardPaths::findExecutable("Xvfb");
  if (Xvfb.isEmpty())
    return;
  // The server picks a free display number itself and writes it to its
  // standard output, so tests running side by side never share one. It must
  // not reset when its last client leaves: a reset drops every connection
  // that arrived meanwhile, and a program starting while the test's last
  // look at the screen (xwininfo, import) disconnects is told it could not
  // connect to the display.
  FServer.start(Xvfb, {"-displayfd", "1", "-noreset", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
  if (!FServer.waitForStarted(5000))
    return;
  QByteArray Number;
  QElapsedTimer Timer;
  Timer.start();
  while (!Number.contains('\n') && Timer.elapsed() < 15000 && FServer.state() == QProcess::Running) {
    FServer.waitForReadyRead(100);
    Number += FServer.readAllStandardOutput();
  }
  if (Number.trimmed().isEmpty())
    return;
  FDisplay = ":" + QString::fromLatin1(Number.trimmed());
}

TVirtualDisplay::~TVirtualDisplay()
{
  if (FServer.state() != QProcess::NotRunning) {
    FServer.terminate();
    FServer.waitForFinished(3000);
  }
}

QString TVirtualDisplay::ServerReport()
{
  const QString State = FServer.state() == QProcess::Running
                            ? QStringLiteral("Xvfb on %1 runs").arg(FDisplay)
                            : QStringLiteral("Xvfb on %1 ended with %2").arg(FDisplay).arg(FServer.exitCode());
  return State + QStringLiteral(", it said:\n") + QString::fromLocal8Bit(FServer.readAllStandardError());
}

QProcessEnvironment TVirtualDisplay::UserEnvironment(const QString& HomeFolder) const
{
  QProcessEnvironment Environment = PrivateUserEnvironment(HomeFolder);
  Environment.insert("DISPLAY", FDisplay);
  Environment.insert("QT_QPA_PLATFORM", "xcb");
  return Environment;
}

bool TVirtualDisplay::WindowShown(const QString& Title) const
{
  QProcess Info;
  Info.setProcessEnvironment(Environment());
  Info.start("xwininfo", {"-name", Title});
  Info.waitForFinished(3000);
  return Info.exitCode() == 0 && Info.readAllStandardOutput().contains("IsViewable");
}

bool TVirtualDisplay::WaitForWindow(const QString& Title, int TimeoutMs) const
{
  return QTest::qWaitFor([this, &Title] { return WindowShown(Title); }, TimeoutMs);
}

bool TVirtualDisplay::Screenshot(const QString& FileName) const
{
  QDir().mkpath(QFileInfo(FileName).path());
  QProcess Import;
  Import.setProcessEnvironment(Environment());
  Import.start("import", {"-window", "root", FileName});
  return Import.waitForFinished(20000) && Import.exitCode() == 0 && QFileInfo(FileName).size() > 0;
}

namespace {

// An unpainted window leaves the bare screen of one colour.
bool OfOneColour(const QImage& Screen)
{
  for (int Y = 0; Y < Screen.height(); ++Y)
    for (int X = 0; X < Screen.width(); ++X)
      if (Screen.pixel(X, Y) != Screen.pixel(0, 0))
        return false;
  return true;
}

} // namespace

bool TVirtualDisplay::SettledScreenshot(const QString& FileName, int TimeoutMs) const
{
  QImage Earlier;
  return QTest::qWaitFor(
      [&] {
        if (!Screenshot(FileName))
          return false;
        const QImage Now(FileName);
        const bool Same = Now == Earlier;
        Earlier = Now;
        return Same && !OfOneColour(Now);
      },
      TimeoutMs);
}
