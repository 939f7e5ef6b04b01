#include "support/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

TVirtualDisplay::TVirtualDisplay()
{
  const QString Xvfb = QStandardPaths::findExecutable("Xvfb");
  if (Xvfb.isEmpty())
    return;
  // The server picks a free display number itself and writes it to its
  // standard output, so tests running side by side never share one.
  FServer.start(Xvfb, {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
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

QProcessEnvironment TVirtualDisplay::UserEnvironment(const QString& HomeFolder) const
{
  const QDir Home(HomeFolder);
  for (const char* Folder : {"config", "share", "runtime", "Documents"})
    Home.mkpath(Folder);
  QFile::setPermissions(Home.filePath("runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert("DISPLAY", FDisplay);
  Environment.insert("QT_QPA_PLATFORM", "xcb");
  Environment.insert("HOME", HomeFolder);
  Environment.insert("XDG_CONFIG_HOME", Home.filePath("config"));
  Environment.insert("XDG_DATA_HOME", Home.filePath("share"));
  Environment.insert("XDG_RUNTIME_DIR", Home.filePath("runtime"));
  Environment.insert("XDG_DOCUMENTS_DIR", Home.filePath("Documents"));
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
  QElapsedTimer Timer;
  Timer.start();
  while (Timer.elapsed() < TimeoutMs) {
    if (WindowShown(Title))
      return true;
    QThread::msleep(20);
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
