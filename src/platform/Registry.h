#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TSettingsValues;

enum class TRegistryRoot { CurrentUser, LocalMachine };

// Settings in the shape of the Windows registry: a key path such as
// "\Software\Quorvel\Vanta Mark9_ENG" is a group of a QSettings file, one file
// per root. Key paths are compared without regard to case, as the registry does.
// Changes are kept in memory and put on disk by Flush (or when the key is
// closed or the object ends) through the checked file replacement: applied to
// the file as it stands then, so that changes another program made meanwhile
// stay, and written whole or not at all. A settings file that cannot be read
// is set aside beside itself (the user told once) and the settings start afresh.
class TRegistry {
public:
  explicit TRegistry(TRegistryRoot Root = TRegistryRoot::CurrentUser);
  ~TRegistry();

  // Opening without CanCreate fails when the key does not exist.
  bool OpenKey(const QString& Key, bool CanCreate);
  bool OpenKeyReadOnly(const QString& Key);
  void CloseKey();
  bool KeyExists(const QString& Key) const;
  const QString& CurrentPath() const { return FCurrentPath; }

  bool ValueExists(const QString& Name) const;
  QStringList GetValueNames() const;
  QStringList GetKeyNames() const;
  bool DeleteValue(const QString& Name);
  bool DeleteKey(const QString& Key);

  // Reading a missing value gives the empty text, 0 or false.
  QString ReadString(const QString& Name) const;
  int ReadInteger(const QString& Name) const;
  bool ReadBool(const QString& Name) const;
  double ReadFloat(const QString& Name) const;
  void WriteString(const QString& Name, const QString& Value);
  void WriteInteger(const QString& Name, int Value);
  void WriteBool(const QString& Name, bool Value);
  void WriteFloat(const QString& Name, double Value);
  // Puts what was written on disk; false, with the reason in FlushError(),
  // when the settings file could not be written: the file then stays as it
  // was and the changes not yet written are given up, so what is read
  // matches the disk.
  bool Flush();
  const QString& FlushError() const { return FFlushError; }

private:
  struct TStore;
  static std::shared_ptr<TStore> StoreOf(const QString& FileName);
  TSettingsValues& Settings() const;
  void Set(const QString& Key, const QString& Value);
  void Remove(const QString& Key);

  QString FCurrentPath;
  bool FReadOnly = false;
  // Shared by every object of the process on the same file, which see each
  // other's changes at once as before they reach the disk.
  std::shared_ptr<TStore> FStore;
  QString FFlushError;
};

// Where the settings files live; tests point it at a temporary folder.
QString RegistryFolder();
void SetRegistryFolder(const QString& Folder);
