/*
 * Runs an X server of its own, Xvfb, with a separate home folder, so that tests can start real
 * programs away from the user's desktop and settings. The constructor looks for a free display and
 * waits until the server is up; Environment then gives the same display and folders to the
 * programs and to the tools that look for windows and take screenshots.
 */
#include "VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

TVirtualDisplay::TVirtualDisplay()
{
  const QString Xvfb = QStandardPaths::findExecutable("Xvfb");
  if (Xvfb.isEmpty())
    return;
  // Starting from the process id makes tests running side by side likely to try different
  // displays: id 1234 gives 84, then 91, 98 and so on below 400.
  for (int Number = 50 + getpid() % 200; Number < 400 && !FRunning; Number += 7) {
    if (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(Number)) ||
        QFileInfo::exists(QString("/tmp/.X%1-lock").arg(Number)))
      continue;
    FDisplay = QString(":%1").arg(Number);
    FServer.start(Xvfb, {FDisplay, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
    if (!FServer.waitForStarted(3000))
      return;
    QElapsedTimer Timer;
    Timer.start();
    // A started process does not accept clients yet; its socket shows that it does. If the server
    // quits instead, the next number is tried.
    while (Timer.elapsed() < 5000 && FServer.state() == QProcess::Running &&
           !QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(Number)))
      QThread::msleep(20);
    FRunning = FServer.state() == QProcess::Running;
    if (!FRunning)
      FServer.waitForFinished(1000);
  }
  for (const char* Folder : {"config", "share", "runtime", "Documents"})
    QDir().mkpath(FHome.filePath(Folder));
  // The XDG runtime folder must be accessible to its owner only.
  QFile::setPermissions(FHome.filePath("runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TVirtualDisplay::~TVirtualDisplay()
{
  if (FServer.state() != QProcess::NotRunning) {
    FServer.terminate();
    FServer.waitForFinished(3000);
  }
}

QProcessEnvironment TVirtualDisplay::Environment() const
{
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert("DISPLAY", FDisplay);
  Environment.insert("QT_QPA_PLATFORM", "xcb");
  Environment.insert("HOME", FHome.path());
  Environment.insert("XDG_CONFIG_HOME", FHome.filePath("config"));
  Environment.insert("XDG_DATA_HOME", FHome.filePath("share"));
  Environment.insert("XDG_RUNTIME_DIR", FHome.filePath("runtime"));
  Environment.insert("XDG_DOCUMENTS_DIR", FHome.filePath("Documents"));
  return Environment;
}

bool TVirtualDisplay::WindowShown(const QString& Title) const
{
  QProcess Info;
  Info.setProcessEnvironment(Environment());
  Info.start("xwininfo", {"-name", Title});
  Info.waitForFinished(3000);
  // A window that exists but is not mapped does not count as shown.
  return Info.exitCode() == 0 && Info.readAllStandardOutput().contains("IsViewable");
}

bool TVirtualDisplay::WaitForWindow(const QString& Title, int TimeoutMs) const
{
  QElapsedTimer Timer;
  Timer.start();
  while (Timer.elapsed() < TimeoutMs) {
    if (WindowShown(Title))
      return true;
    QThread::msleep(5);
  }
  return false;
}

bool TVirtualDisplay::Screenshot(const QString& FileName) const
{
  QDir().mkpath(QFileInfo(FileName).path());
  QProcess Import;
  Import.setProcessEnvironment(Environment());
  Import.start("import", {"-window", "root", FileName});
  return Import.waitForFinished(20000) && Import.exitCode() == 0 && QFileInfo(FileName).size() > 0;
}
