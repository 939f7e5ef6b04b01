/*
 * Makes the folders below HomeFolder and returns a copy of this process's environment pointing to
 * them; the process's own variables stay unchanged.
 */
#include "support/PrivateUser.h"

#include <QDir>
#include <QFile>

QProcessEnvironment PrivateUserEnvironment(const QString& HomeFolder)
{
  const QDir Home(HomeFolder);
  for (const char* Folder : {"config", "share", "runtime", "Documents"})
    Home.mkpath(Folder);
  // The XDG rules ask for a runtime folder that its owner alone can use.
  QFile::setPermissions(Home.filePath("runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert("HOME", HomeFolder);
  Environment.insert("XDG_CONFIG_HOME", Home.filePath("config"));
  Environment.insert("XDG_DATA_HOME", Home.filePath("share"));
  Environment.insert("XDG_RUNTIME_DIR", Home.filePath("runtime"));
  Environment.insert("XDG_DOCUMENTS_DIR", Home.filePath("Documents"));
  return Environment;
}
