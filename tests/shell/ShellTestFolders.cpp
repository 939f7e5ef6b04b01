/*
 * Redirects a test's folders on construction and restores the data folder on destruction; FRoot is
 * declared first because the member initialisers already call Path() on it.
 */
#include "ShellTestFolders.h"

#include "platform/Registry.h"
#include "shell/uMainSettings.h"

#include <QDir>

TShellTestFolders::TShellTestFolders() : FSettings(Path("config")), FDocuments(Documents())
{
  QDir().mkpath(Documents());
  SetUserDataFolder(DataHome());
}

TShellTestFolders::~TShellTestFolders()
{
  // Runs before FRoot is destroyed, so the folder still exists here.
  SetUserDataFolder(QString());
}

QString TShellTestFolders::Path(const QString& Relative) const
{
  return Relative.isEmpty() ? FRoot.path() : FRoot.filePath(Relative);
}

QString StoredSetting(const QString& Name)
{
  TRegistry Registry;
  Registry.OpenKey(DesignerSettingsKey, false);
  return Registry.ReadString(Name);
}
