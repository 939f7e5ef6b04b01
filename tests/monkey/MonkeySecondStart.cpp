#include "MonkeySecondStart.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

constexpr int SecondStartTimeoutMs = 60000;

const char* SecondStartTest = "--gtest_filter=MonkeySecondStartProcess.HandsItsFileOrTheCloseRequestOver";

} // namespace

namespace MonkeySecondStart {

bool HandOver(const QString& Channel, const QString& File)
{
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  // The second start is no run of the monkey of its own.
  Environment.remove("VM_MONKEY_CHILD");
  Environment.insert("VM_MONKEY_SECOND_START", Channel);
  Environment.insert("VM_MONKEY_HAND_OVER", File);
  QProcess Second;
  Second.setProcessEnvironment(Environment);
  Second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Second.setStandardOutputFile(QProcess::nullDevice());
  Second.start(QCoreApplication::applicationFilePath(), {SecondStartTest});
  // It ends without the window's answer, as the program's second start does;
  // the window takes what it handed over once the monkey's step returns.
  if (!Second.waitForFinished(SecondStartTimeoutMs)) {
    Second.kill();
    Second.waitForFinished(-1);
    return false;
  }
  return Second.exitStatus() == QProcess::NormalExit && Second.exitCode() == 0;
}

bool InSecondStart()
{
  return qEnvironmentVariableIsSet("VM_MONKEY_SECOND_START");
}

QString Channel()
{
  return qEnvironmentVariable("VM_MONKEY_SECOND_START");
}

QString File()
{
  return qEnvironmentVariable("VM_MONKEY_HAND_OVER");
}

} // namespace MonkeySecondStart
