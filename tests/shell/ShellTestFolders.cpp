#include "ShellTestFolders.h"

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "shell/uMainSettings.h"

#include <QDir>

TShellTestFolders::TShellTestFolders()
{
  QDir().mkpath(Documents());
  SetRegistryFolder(Path("config"));
  SetDocumentsFolder(Documents());
  SetUserDataFolder(DataHome());
}

TShellTestFolders::~TShellTestFolders()
{
  SetRegistryFolder(QString());
  SetDocumentsFolder(QString());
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
