#include "support/Oracles.h"

#include <QStandardPaths>

bool MissingOracleFails()
{
  return qEnvironmentVariableIsSet("CI");
}

bool ProgramInstalled(const QString& Name)
{
  return !QStandardPaths::findExecutable(Name).isEmpty();
}
