#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

QString SharedFixturePath(const QString& RelativePath)
{
  const QFileInfo file(QDir(QStringLiteral(VM_SHARED_FIXTURES)).filePath(RelativePath));
  return file.exists() ? file.absoluteFilePath() : QString();
}

QString TestDataPath(const QString& RelativePath)
{
  return QDir(QStringLiteral(VM_TEST_DATA)).filePath(RelativePath);
}
