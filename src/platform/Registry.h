#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

enum class TRegistryRoot { CurrentUser, LocalMachine };

// Settings in the shape of the Windows registry: a key path such as
// "\Software\Quorvel\Vanta Mark9_ENG" is a group of a QSettings file, one file
// per root. Key paths are compared without regard to case, as the registry does.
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
  // Puts what was written on disk; false when the settings file could not be written.
  bool Flush();

private:
  QString FCurrentPath;
  bool FReadOnly = false;
  std::unique_ptr<QSettings> FSettings;
};

// Where the settings files live; tests point it at a temporary folder.
QString RegistryFolder();
void SetRegistryFolder(const QString& Folder);
