#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// Runs a copy of a system program under a name ("%1" is our process id) that no
// other process on the machine has, so that ending it by name can only reach it.
class TNamedChild {
public:
  TNamedChild(const QString& System, const QString& NamePattern, const QStringList& Arguments)
      : FName(NamePattern.arg(QCoreApplication::applicationPid()))
  {
    const QString program = FFolder.filePath(FName);
    if (!QFile::copy(QStandardPaths::findExecutable(System), program))
      return;
    FProcess.start(program, Arguments);
    FProcess.waitForStarted();
  }
  ~TNamedChild()
  {
    FProcess.kill();
    FProcess.waitForFinished();
  }

  const QString& Name() const { return FName; }
  int Id() const { return static_cast<int>(FProcess.processId()); }
  bool Ended() { return FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(5000); }
  QProcess& Process() { return FProcess; }

private:
  QTemporaryDir FFolder;
  QString FName;
  QProcess FProcess;
};
