#include "platform/Registry.h"

#include "platform/FileReplacement.h"
#include "platform/Processes.h"
#include "platform/SettingsValues.h"
#include "platform/UnfinishedReplacements.h"
#include "platform/UserFileRescue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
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

TResolvedKey ResolveKey(const TSettingsValues& Settings, const QString& Key)
{
  TResolvedKey resolved;
  for (const QString& segment : KeySegments(Key)) {
    QString spelled = segment;
    if (resolved.Exists) {
      const QString stored = StoredSpelling(Settings.ChildGroups(resolved.Group), segment);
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

// What QTemporaryDir makes unique in a working folder's name, after the
// writer's process id: six letters.
const QString WorkingFolderMark = QStringLiteral("XXXXXX");
const QString WorkingFolderMarkPattern = QStringLiteral("[A-Za-z]{6}");
// The copy of the settings laid out in a working folder.
const QString WorkingCopyName = QStringLiteral("settings.ini");

// The working folders beside FileName begin so; the writer's process id
// follows, so that what a writer killed mid-way left is told from what a
// live one is writing.
QString WorkingFolderPrefix(const QString& FileName)
{
  return QStringLiteral(".%1-").arg(QFileInfo(FileName).fileName());
}

// Folder holds only what a writer puts there: the working copy, and the lock
// and temporary file QSettings writes it through, each a plain file.
bool HoldsOnlyAWorkingCopy(const QString& Folder)
{
  static const QRegularExpression Written(
      QStringLiteral("^%1(?:\\.lock|\\.[A-Za-z]{6})?$").arg(QRegularExpression::escape(WorkingCopyName)));
  const QFileInfoList Entries =
      QDir(Folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  return std::all_of(Entries.begin(), Entries.end(), [](const QFileInfo& Entry) {
    return Entry.isFile() && !Entry.isSymLink() && Written.match(Entry.fileName()).hasMatch();
  });
}

// Removes what writers of FileName that ended mid-way left beside it: their
// working folders and their unfinished replacements of the file. A folder
// that holds anything else is another's, whatever its name.
void RemoveUnfinishedWrites(const QString& FileName)
{
  const QDir Beside = QFileInfo(FileName).absoluteDir();
  const QString Prefix = WorkingFolderPrefix(FileName);
  for (const QFileInfo& Left :
       Beside.entryInfoList({Prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const int Writer = WriterNamedIn(Left.fileName(), Prefix, WorkingFolderMarkPattern);
    if (Writer > 0 && !Left.isSymLink() && !ProcessRunning(Writer) && HoldsOnlyAWorkingCopy(Left.absoluteFilePath()))
      QDir(Left.absoluteFilePath()).removeRecursively();
  }
  RemoveUnfinishedReplacements(Beside.path());
}

// A private folder beside FileName for laying settings out with QSettings,
// which works on files only: on the same disk as the settings, so that a
// full or read-only temp folder has no say in them.
std::unique_ptr<QTemporaryDir> WorkingFolderBeside(const QString& FileName, QString& Why)
{
  const QFileInfo File(FileName);
  if (!QDir().mkpath(File.absolutePath())) {
    Why = QStringLiteral("the folder %1 cannot be created.").arg(File.absolutePath());
    return nullptr;
  }
  auto Folder = std::make_unique<QTemporaryDir>(
      File.absoluteDir().filePath(WorkingFolderPrefix(FileName) +
                                  QStringLiteral("%1-").arg(QCoreApplication::applicationPid()) + WorkingFolderMark));
  if (!Folder->isValid()) {
    Why = QStringLiteral("no working file can be made beside it (%1).").arg(Folder->errorString());
    return nullptr;
  }
  return Folder;
}

// A whole copy of FileName's bytes in Folder; a missing file gives an empty
// copy, and a copy the disk did not take gives an empty name.
QString CopyInto(const QTemporaryDir& Folder, const QString& FileName, QString& Why)
{
  const QString Copy = Folder.filePath(WorkingCopyName);
  QFile Source(FileName);
  const QByteArray Bytes = Source.open(QIODevice::ReadOnly) ? Source.readAll() : QByteArray();
  QFile Target(Copy);
  if (!Target.open(QIODevice::WriteOnly) || Target.write(Bytes) != Bytes.size() || !Target.flush()) {
    Why = QStringLiteral("no working copy can be written beside it (%1).").arg(Target.errorString());
    return {};
  }
  return Copy;
}

// Why the settings file cannot be used; empty when it can or is missing.
// Only the file itself counts: a disk without room says nothing of it.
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
  const QSettings Read(FileName, QSettings::IniFormat);
  if (Read.status() == QSettings::FormatError)
    return QStringLiteral("it is damaged and cannot be read as settings.");
  // A file that reads but cannot be laid out again (a text no encoding
  // holds) would refuse every change the program makes. Without room for a
  // copy beside it nothing is told of the file: writing will say why.
  QString NoRoom;
  const std::unique_ptr<QTemporaryDir> Folder = WorkingFolderBeside(FileName, NoRoom);
  const QString Copy = Folder ? CopyInto(*Folder, FileName, NoRoom) : QString();
  if (Copy.isEmpty())
    return {};
  QSettings Written(Copy, QSettings::IniFormat);
  Written.setValue(QStringLiteral("WrittenBack"), 1);
  Written.sync();
  if (Written.status() == QSettings::FormatError)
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

  explicit TStore(const QString& AFileName) : FileName(AFileName)
  {
    RemoveUnfinishedWrites(FileName);
    Load();
  }

  // Reads the file's values. A damaged file is set aside and the settings
  // start afresh; one that cannot be moved is left, and the changes of this
  // run stay in memory.
  void Load()
  {
    const QString Why = Damage(FileName);
    if (!Why.isEmpty()) {
      const QString Aside = TUserFileRescue::SetAside(FileName);
      Unusable = Aside.isEmpty();
      TUserFileRescue::Report(FileName, Why, Aside);
    }
    Values = TSettingsValues::Read(FileName);
    Changes.clear();
  }

  // The file with the changes applied, as QSettings lays it out; empty Why
  // when it could be laid out.
  QByteArray Merged(QString& Why) const
  {
    QString Cause;
    const std::unique_ptr<QTemporaryDir> Folder = WorkingFolderBeside(FileName, Cause);
    const QString Copy = Folder ? CopyInto(*Folder, FileName, Cause) : QString();
    if (Copy.isEmpty()) {
      Why = QStringLiteral("The settings for \"%1\" could not be written: %2").arg(FileName, Cause);
      return {};
    }
    QSettings Laid(Copy, QSettings::IniFormat);
    for (const TChange& Change : Changes) {
      if (Change.Value)
        Laid.setValue(Change.Key, *Change.Value);
      else
        Laid.remove(Change.Key);
    }
    Laid.sync();
    QFile Written(Copy);
    if (Laid.status() != QSettings::NoError || !Written.open(QIODevice::ReadOnly)) {
      Why = QStringLiteral("The settings for \"%1\" could not be laid out.").arg(FileName);
      return {};
    }
    return Written.readAll();
  }

  const QString FileName;
  TSettingsValues Values;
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

TSettingsValues& TRegistry::Settings() const
{
  return FStore->Values;
}

void TRegistry::Set(const QString& Key, const QString& Value)
{
  Settings().SetValue(Key, Value);
  FStore->Changes.push_back({Key, Value});
}

void TRegistry::Remove(const QString& Key)
{
  Settings().Remove(Key);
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
         !StoredSpelling(Settings().ChildKeys(GroupOf(FCurrentPath)), Name).isEmpty();
}

QStringList TRegistry::GetValueNames() const
{
  QStringList names = Settings().ChildKeys(GroupOf(FCurrentPath));
  names.removeAll(KeyMarker);
  return names;
}

QStringList TRegistry::GetKeyNames() const
{
  return Settings().ChildGroups(GroupOf(FCurrentPath));
}

bool TRegistry::DeleteValue(const QString& Name)
{
  if (FReadOnly || !ValueExists(Name))
    return false;
  const QString group = GroupOf(FCurrentPath);
  Remove(JoinGroup(group, StoredSpelling(Settings().ChildKeys(group), Name)));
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
  return Settings().Value(JoinGroup(group, StoredSpelling(Settings().ChildKeys(group), Name))).toString();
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
  const QString stored = StoredSpelling(Settings().ChildKeys(group), Name);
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
  if (FFlushError.isEmpty())
    ReplaceFileContent(FStore->FileName, Bytes, &FFlushError);
  // Written or given up, what is read next is what the disk holds.
  if (!FFlushError.isEmpty()) {
    FStore->Load();
    return false;
  }
  FStore->Changes.clear();
  return true;
}
