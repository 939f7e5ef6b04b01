/*
 * Starts the running test program again as a child process on a one-screen configuration written
 * to a temporary folder. The path goes through the environment, where the child's main picks the
 * offscreen platform from it, and OnTheSmallScreen recognises that run by its screen size.
 */
#include "support/SmallScreen.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

bool OnTheSmallScreen()
{
  return QGuiApplication::primaryScreen()->size() == QSize(1280, 800);
}

TSmallScreenRun RunOnTheSmallScreen(const QString& Filter, int TimeoutMs)
{
  TSmallScreenRun Run;
  QTemporaryDir Folder;
  const QString Config = Folder.filePath(QStringLiteral("screen.json"));
  QFile File(Config);
  if (!File.open(QIODevice::WriteOnly))
    return Run;
  File.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96}]})");
  File.close();
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert(QStringLiteral("VM_TEST_SCREEN_CONFIG"), Config);
  QProcess User;
  User.setProcessEnvironment(Environment);
  User.setProcessChannelMode(QProcess::MergedChannels);
  User.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Filter});
  // False after a timeout or when the child could not start. A child still running is killed as
  // User is destroyed, which comes before Folder is removed.
  Run.Finished = User.waitForFinished(TimeoutMs);
  Run.ExitCode = User.exitCode();
  Run.Output = QString::fromLocal8Bit(User.readAll());
  return Run;
}
