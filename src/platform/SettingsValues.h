#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>

// The values of a settings file held in memory, by their full key
// ("Software/Quorvel/Vanta Mark9_ENG/SkinName"), with groups and keys listed
// as QSettings lists them; reading them needs no place on disk but the file.
class TSettingsValues {
public:
  // The values of the INI file FileName; a missing file has none.
  static TSettingsValues Read(const QString& FileName);

  QStringList ChildGroups(const QString& Group) const;
  QStringList ChildKeys(const QString& Group) const;
  QVariant Value(const QString& Key) const;
  void SetValue(const QString& Key, const QString& Value);
  // Removes the value Key and every value below it.
  void Remove(const QString& Key);

private:
  // The full names of the values below Group, less the group's own path.
  QStringList NamesBelow(const QString& Group) const;

  std::map<QString, QVariant> FValues;
};
