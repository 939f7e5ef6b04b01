/*
 * Turns relative names into paths below folders compiled into the tests; only the fixtures folder
 * can be replaced at run time.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

QString SharedFixturePath(const QString& RelativePath)
{
  // A worktree outside the project folder names the fixtures through the environment.
  const QString folder = qEnvironmentVariableIsSet("VM_SHARED_FIXTURES") ? qEnvironmentVariable("VM_SHARED_FIXTURES")
                                                                         : QStringLiteral(VM_SHARED_FIXTURES);
  const QFileInfo file(QDir(folder).filePath(RelativePath));
  return file.exists() ? file.absoluteFilePath() : QString();
}

QString TestDataPath(const QString& RelativePath)
{
  // Existence is not checked here, unlike for fixtures, so a missing file shows only when the test
  // opens it.
  return QDir(QStringLiteral(VM_TEST_DATA)).filePath(RelativePath);
}

QString CatalogueFilePath()
{
  return QStringLiteral(VM_CATALOGUE_FILE);
}
