/*
 * Copies an INI file into a sorted map once and answers later queries from that copy, where
 * changes also stay. Sorting puts the keys of a group side by side, so listing and removal both
 * walk one run from lower_bound.
 */
#include "platform/SettingsValues.h"

#include <QSettings>

namespace {

QString Prefix(const QString& Group)
{
  // The closing slash keeps group "Skin" from also matching "SkinName"; an empty group gives an
  // empty prefix, which every key matches.
  return Group.isEmpty() ? QString() : Group + QLatin1Char('/');
}

} // namespace

TSettingsValues TSettingsValues::Read(const QString& FileName)
{
  TSettingsValues Values;
  const QSettings File(FileName, QSettings::IniFormat);
  for (const QString& Key : File.allKeys())
    Values.FValues[Key] = File.value(Key);
  return Values;
}

QStringList TSettingsValues::NamesBelow(const QString& Group) const
{
  const QString Below = Prefix(Group);
  QStringList Names;
  for (auto Entry = FValues.lower_bound(Below); Entry != FValues.end() && Entry->first.startsWith(Below); ++Entry)
    Names << Entry->first.mid(Below.size());
  return Names;
}

QStringList TSettingsValues::ChildGroups(const QString& Group) const
{
  QStringList Groups;
  // Below group "A", key "A/B/c" arrives as "B/c" and yields "B"; a name without a slash is
  // skipped.
  for (const QString& Name : NamesBelow(Group))
    if (const qsizetype Separator = Name.indexOf(QLatin1Char('/')); Separator > 0)
      Groups << Name.left(Separator);
  Groups.removeDuplicates();
  return Groups;
}

QStringList TSettingsValues::ChildKeys(const QString& Group) const
{
  QStringList Keys = NamesBelow(Group);
  Keys.removeIf([](const QString& Name) { return Name.contains(QLatin1Char('/')); });
  return Keys;
}

QVariant TSettingsValues::Value(const QString& Key) const
{
  const auto Found = FValues.find(Key);
  return Found == FValues.end() ? QVariant() : Found->second;
}

void TSettingsValues::SetValue(const QString& Key, const QString& Value)
{
  FValues[Key] = Value;
}

void TSettingsValues::Remove(const QString& Key)
{
  FValues.erase(Key);
  // An empty Key gives an empty prefix, so the loop erases every value.
  const QString Below = Prefix(Key);
  auto Entry = FValues.lower_bound(Below);
  while (Entry != FValues.end() && Entry->first.startsWith(Below))
    Entry = FValues.erase(Entry);
}
