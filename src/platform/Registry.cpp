#include "platform/Registry.h"

#include "platform/FileReplacement.h"
#include "platform/UserFileRescue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <vector>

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

const QString WorkingCopyName = QStringLiteral("settings.ini");

// A copy of FileName's bytes in Folder, where QSettings may read and write it
// without touching the file itself; a missing file gives no copy.
QString CopyInto(const QTemporaryDir& Folder, const QString& FileName)
{
  const QString copy = Folder.filePath(WorkingCopyName);
  QFile source(FileName);
  if (source.open(QIODevice::ReadOnly)) {
    QFile target(copy);
    if (target.open(QIODevice::WriteOnly))
      target.write(source.readAll());
  }
  return copy;
}

// Why the settings file cannot be read; empty when it can or is missing.
QString Damage(const QString& FileName)
{
  const QFileInfo Info(FileName);
  if (!Info.exists())
    return {};
  if (Info.isDir())
    return QStringLiteral("a folder is in its place.");
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return QStringLiteral("it cannot be read (%1).").arg(File.errorString());
  const QTemporaryDir Probe;
  QSettings Read(CopyInto(Probe, FileName), QSettings::IniFormat);
  if (Read.status() != QSettings::NoError)
    return QStringLiteral("it is damaged and cannot be read as settings.");
  // A file that reads but cannot be laid out again (a text no encoding
  // holds) would refuse every change the program makes.
  Read.setValue(QStringLiteral("WrittenBack"), 1);
  Read.sync();
  if (Read.status() != QSettings::NoError)
    return QStringLiteral("it is damaged and cannot be written as settings.");
  return {};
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

// The settings of one file as this process sees them: a working copy of the
// file with the changes not yet written, and those changes in their order, to
// be replayed on the file as the disk holds it when they are written.
struct TRegistry::TStore {
  struct TChange {
    QString Key;
    std::optional<QString> Value; // none: the value or key is removed
  };

  explicit TStore(const QString& AFileName) : FileName(AFileName) { Load(); }

  // Reads the file into a fresh working copy. A damaged file is set aside
  // and the settings start afresh; one that cannot be moved is left, and
  // the changes of this run stay in memory.
  void Load()
  {
    const QString Why = Damage(FileName);
    if (!Why.isEmpty()) {
      const QString Aside = TUserFileRescue::SetAside(FileName);
      Unusable = Aside.isEmpty();
      TUserFileRescue::Report(FileName, Why, Aside);
    }
    Settings.reset();
    Folder = std::make_unique<QTemporaryDir>();
    Settings = std::make_unique<QSettings>(CopyInto(*Folder, FileName), QSettings::IniFormat);
    Changes.clear();
  }

  // The file with the changes applied, as QSettings lays it out; empty Why
  // when it could be laid out.
  QByteArray Merged(QString& Why) const
  {
    const QTemporaryDir MergeFolder;
    QSettings Copy(CopyInto(MergeFolder, FileName), QSettings::IniFormat);
    for (const TChange& Change : Changes) {
      if (Change.Value)
        Copy.setValue(Change.Key, *Change.Value);
      else
        Copy.remove(Change.Key);
    }
    Copy.sync();
    QFile Laid(Copy.fileName());
    if (Copy.status() != QSettings::NoError || !Laid.open(QIODevice::ReadOnly)) {
      Why = QStringLiteral("The settings for \"%1\" could not be laid out.").arg(FileName);
      return {};
    }
    return Laid.readAll();
  }

  const QString FileName;
  std::unique_ptr<QTemporaryDir> Folder;
  std::unique_ptr<QSettings> Settings;
  std::vector<TChange> Changes;
  // The file is damaged and cannot be set aside: nothing is written to it.
  bool Unusable = false;
};

std::shared_ptr<TRegistry::TStore> TRegistry::StoreOf(const QString& FileName)
{
  static std::map<QString, std::weak_ptr<TRegistry::TStore>> Open;
  std::shared_ptr<TRegistry::TStore> Store = Open[FileName].lock();
  if (!Store) {
    Store = std::make_shared<TRegistry::TStore>(FileName);
    Open[FileName] = Store;
  }
  return Store;
}

TRegistry::TRegistry(TRegistryRoot Root) : FStore(StoreOf(RootFileName(Root))) {}

TRegistry::~TRegistry()
{
  Flush();
}

QSettings& TRegistry::Settings() const
{
  return *FStore->Settings;
}

void TRegistry::Set(const QString& Key, const QString& Value)
{
  Settings().setValue(Key, Value);
  FStore->Changes.push_back({Key, Value});
}

void TRegistry::Remove(const QString& Key)
{
  Settings().remove(Key);
  FStore->Changes.push_back({Key, std::nullopt});
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
  const TResolvedKey resolved = ResolveKey(Settings(), Key);
  if (!resolved.Exists) {
    if (!CanCreate)
      return false;
    Set(JoinGroup(resolved.Group, KeyMarker), QString());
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
  Flush();
  FCurrentPath.clear();
  FReadOnly = false;
}

bool TRegistry::KeyExists(const QString& Key) const
{
  return ResolveKey(Settings(), Key).Exists;
}

bool TRegistry::ValueExists(const QString& Name) const
{
  return Name.compare(KeyMarker, Qt::CaseInsensitive) != 0 &&
         !StoredSpelling(ChildKeys(Settings(), GroupOf(FCurrentPath)), Name).isEmpty();
}

QStringList TRegistry::GetValueNames() const
{
  QStringList names = ChildKeys(Settings(), GroupOf(FCurrentPath));
  names.removeAll(KeyMarker);
  return names;
}

QStringList TRegistry::GetKeyNames() const
{
  return ChildGroups(Settings(), GroupOf(FCurrentPath));
}

bool TRegistry::DeleteValue(const QString& Name)
{
  if (FReadOnly || !ValueExists(Name))
    return false;
  const QString group = GroupOf(FCurrentPath);
  Remove(JoinGroup(group, StoredSpelling(ChildKeys(Settings(), group), Name)));
  return true;
}

bool TRegistry::DeleteKey(const QString& Key)
{
  const TResolvedKey resolved = ResolveKey(Settings(), Key);
  if (FReadOnly || !resolved.Exists || resolved.Group.isEmpty())
    return false;
  Remove(resolved.Group);
  return true;
}

QString TRegistry::ReadString(const QString& Name) const
{
  if (!ValueExists(Name))
    return {};
  const QString group = GroupOf(FCurrentPath);
  return Settings().value(JoinGroup(group, StoredSpelling(ChildKeys(Settings(), group), Name))).toString();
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
  const QString stored = StoredSpelling(ChildKeys(Settings(), group), Name);
  Set(JoinGroup(group, stored.isEmpty() ? Name : stored), Value);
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
  FFlushError.clear();
  if (FStore->Changes.empty())
    return true;
  if (FStore->Unusable) {
    FStore->Changes.clear();
    return true;
  }
  const QByteArray Bytes = FStore->Merged(FFlushError);
  const QString& FileName = FStore->FileName;
  if (FFlushError.isEmpty() && !QDir().mkpath(QFileInfo(FileName).absolutePath()))
    FFlushError = QStringLiteral("The folder of \"%1\" cannot be created.").arg(FileName);
  if (FFlushError.isEmpty())
    ReplaceFileContent(FileName, Bytes, &FFlushError);
  // Written or given up, what is read next is what the disk holds.
  if (!FFlushError.isEmpty()) {
    FStore->Load();
    return false;
  }
  FStore->Changes.clear();
  return true;
}
