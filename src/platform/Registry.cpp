#include "platform/Registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Settings files keep only keys that hold values, so an empty key that was
// created carries this hidden value to stay in existence.
const QString KeyMarker = QStringLiteral("(key)");

QString& ConfiguredFolder()
{
  static QString folder;
  return folder;
}

QString RootFileName(TRegistryRoot Root)
{
  const QString name =
      Root == TRegistryRoot::CurrentUser ? QStringLiteral("CurrentUser.ini") : QStringLiteral("LocalMachine.ini");
  return QDir(RegistryFolder()).filePath(name);
}

// "\Software\Quorvel", "Software/Quorvel" and "Software\Quorvel\" all name the
// same key; every path counts from the root.
QStringList KeySegments(const QString& Key)
{
  return QString(Key).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString JoinGroup(const QString& Group, const QString& Name)
{
  return Group.isEmpty() ? Name : Group + QLatin1Char('/') + Name;
}

// The subkeys or the values directly below Group.
QStringList ChildNames(QSettings& Settings, const QString& Group, QStringList (QSettings::*List)() const)
{
  if (Group.isEmpty())
    return (Settings.*List)();
  Settings.beginGroup(Group);
  const QStringList names = (Settings.*List)();
  Settings.endGroup();
  return names;
}

QStringList ChildGroups(QSettings& Settings, const QString& Group)
{
  return ChildNames(Settings, Group, &QSettings::childGroups);
}

QStringList ChildKeys(QSettings& Settings, const QString& Group)
{
  return ChildNames(Settings, Group, &QSettings::childKeys);
}

// The spelling already stored for Name, so that names differing only in case
// meet in one entry.
QString StoredSpelling(const QStringList& Existing, const QString& Name)
{
  for (const QString& candidate : Existing) {
    if (candidate.compare(Name, Qt::CaseInsensitive) == 0)
      return candidate;
  }
  return {};
}

struct TResolvedKey {
  QString Group;
  bool Exists = true;
};

TResolvedKey ResolveKey(QSettings& Settings, const QString& Key)
{
  TResolvedKey resolved;
  for (const QString& segment : KeySegments(Key)) {
    QString spelled = segment;
    if (resolved.Exists) {
      const QString stored = StoredSpelling(ChildGroups(Settings, resolved.Group), segment);
      if (stored.isEmpty())
        resolved.Exists = false;
      else
        spelled = stored;
    }
    resolved.Group = JoinGroup(resolved.Group, spelled);
  }
  return resolved;
}

QString GroupOf(const QString& CurrentPath)
{
  return QString(CurrentPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

QString RegistryFolder()
{
  if (ConfiguredFolder().isEmpty())
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Quorvel"));
  return ConfiguredFolder();
}

void SetRegistryFolder(const QString& Folder)
{
  ConfiguredFolder() = Folder;
}

TRegistry::TRegistry(TRegistryRoot Root)
    : FSettings(std::make_unique<QSettings>(RootFileName(Root), QSettings::IniFormat))
{
}

TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
  const TResolvedKey resolved = ResolveKey(*FSettings, Key);
  if (!resolved.Exists) {
    if (!CanCreate)
      return false;
    FSettings->setValue(JoinGroup(resolved.Group, KeyMarker), QString());
  }
  FCurrentPath = QString(resolved.Group).replace(QLatin1Char('/'), QLatin1Char('\\'));
  FReadOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& Key)
{
  if (!OpenKey(Key, false))
    return false;
  FReadOnly = true;
  return true;
}

void TRegistry::CloseKey()
{
  FSettings->sync();
  FCurrentPath.clear();
  FReadOnly = false;
}

bool TRegistry::KeyExists(const QString& Key) const
{
  return ResolveKey(*FSettings, Key).Exists;
}

bool TRegistry::ValueExists(const QString& Name) const
{
  return Name.compare(KeyMarker, Qt::CaseInsensitive) != 0 &&
         !StoredSpelling(ChildKeys(*FSettings, GroupOf(FCurrentPath)), Name).isEmpty();
}

QStringList TRegistry::GetValueNames() const
{
  QStringList names = ChildKeys(*FSettings, GroupOf(FCurrentPath));
  names.removeAll(KeyMarker);
  return names;
}

QStringList TRegistry::GetKeyNames() const
{
  return ChildGroups(*FSettings, GroupOf(FCurrentPath));
}

bool TRegistry::DeleteValue(const QString& Name)
{
  if (FReadOnly || !ValueExists(Name))
    return false;
  const QString group = GroupOf(FCurrentPath);
  FSettings->remove(JoinGroup(group, StoredSpelling(ChildKeys(*FSettings, group), Name)));
  return true;
}

bool TRegistry::DeleteKey(const QString& Key)
{
  const TResolvedKey resolved = ResolveKey(*FSettings, Key);
  if (FReadOnly || !resolved.Exists || resolved.Group.isEmpty())
    return false;
  FSettings->remove(resolved.Group);
  return true;
}

QString TRegistry::ReadString(const QString& Name) const
{
  if (!ValueExists(Name))
    return {};
  const QString group = GroupOf(FCurrentPath);
  return FSettings->value(JoinGroup(group, StoredSpelling(ChildKeys(*FSettings, group), Name))).toString();
}

int TRegistry::ReadInteger(const QString& Name) const
{
  return ReadString(Name).toInt();
}

bool TRegistry::ReadBool(const QString& Name) const
{
  return ReadInteger(Name) != 0;
}

double TRegistry::ReadFloat(const QString& Name) const
{
  return ReadString(Name).toDouble();
}

void TRegistry::WriteString(const QString& Name, const QString& Value)
{
  // A key opened for reading only is never changed, as with the registry.
  if (FReadOnly)
    return;
  const QString group = GroupOf(FCurrentPath);
  const QString stored = StoredSpelling(ChildKeys(*FSettings, group), Name);
  FSettings->setValue(JoinGroup(group, stored.isEmpty() ? Name : stored), Value);
}

void TRegistry::WriteInteger(const QString& Name, int Value)
{
  WriteString(Name, QString::number(Value));
}

void TRegistry::WriteBool(const QString& Name, bool Value)
{
  WriteInteger(Name, Value ? 1 : 0);
}

void TRegistry::WriteFloat(const QString& Name, double Value)
{
  WriteString(Name, QString::number(Value, 'g', 17));
}

bool TRegistry::Flush()
{
  FSettings->sync();
  return FSettings->status() == QSettings::NoError;
}
