/*
 * Turns stored Windows paths into the slash form, confines relative paths to a folder, and tells
 * where documents and user data belong. The two folder settings last as long as the process; while
 * one is empty, its getter asks QStandardPaths.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

QString PathFromStored(const QString& StoredPath)
{
  return QString(StoredPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString ConfinedPath(const QString& Folder, const QString& RelativePath)
{
  static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
  const QString relative = PathFromStored(RelativePath);
  if (Folder.isEmpty() || relative.startsWith(QLatin1Char('/')) || driveLetter.match(relative).hasMatch())
    return {};
  const QString root = QDir::cleanPath(Folder);
  // The ".." parts are resolved by text alone: "a/../../x" under "/data" becomes "/x", which the
  // test below refuses.
  const QString joined = QDir::cleanPath(root + QLatin1Char('/') + relative);
  // The separator keeps siblings out: "/data2/x" starts with "/data" but not with "/data/".
  const QString rootWithSeparator = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
  // An empty relative path gives the folder itself, which is accepted.
  if (joined != root && !joined.startsWith(rootWithSeparator))
    return {};
  return joined;
}

namespace {

QString& ConfiguredDocumentsFolder()
{
  static QString folder;
  return folder;
}

QString& ConfiguredUserDataFolder()
{
  static QString folder;
  return folder;
}

} // namespace

QString DocumentsFolder()
{
  if (!ConfiguredDocumentsFolder().isEmpty())
    return QDir::cleanPath(ConfiguredDocumentsFolder());
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void SetDocumentsFolder(const QString& Folder)
{
  ConfiguredDocumentsFolder() = Folder;
}

QString UserDataFolder()
{
  if (!ConfiguredUserDataFolder().isEmpty())
    return QDir::cleanPath(ConfiguredUserDataFolder());
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

void SetUserDataFolder(const QString& Folder)
{
  ConfiguredUserDataFolder() = Folder;
}
