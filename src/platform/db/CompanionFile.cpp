/*
 * Finds the file that accompanies a table and reads it on demand. TMemoCompanion settles the path
 * once, when constructed, opens the file at the first File() call, and sends each failure through
 * Fail.
 */
#include "platform/db/CompanionFile.h"

#include "platform/db/DbError.h"

#include <QDir>
#include <QFileInfo>

QString CompanionFile(const QString& TableFile, const QString& Extension)
{
  const QFileInfo Table(TableFile);
  // Only the last extension is exchanged: "a.b.dbf" with "dbt" gives "a.b.dbt".
  const QString Wanted = Table.completeBaseName() + QLatin1Char('.') + Extension;
  const QDir Folder = Table.dir();
  if (Folder.exists(Wanted))
    return Folder.filePath(Wanted);
  // Sorted by name, so the choice between "LIST.DBT" and "List.dbt" does not vary.
  for (const QString& Name : Folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
    if (Name.compare(Wanted, Qt::CaseInsensitive) == 0)
      return Folder.filePath(Name);
  return Folder.filePath(Wanted);
}

TMemoCompanion::TMemoCompanion(const QString& TableFile, const QString& Extension, const QString& TableKind)
    : FTableFile(TableFile), FTableKind(TableKind), FFile(CompanionFile(TableFile, Extension))
{
}

QFile& TMemoCompanion::File()
{
  if (!FFile.isOpen()) {
    if (!FFile.exists())
      Fail(QStringLiteral("its memo file '%1' is missing").arg(FFile.fileName()));
    if (!FFile.open(QIODevice::ReadOnly))
      Fail(QStringLiteral("its memo file '%1' cannot be read: %2").arg(FFile.fileName(), FFile.errorString()));
  }
  return FFile;
}

void TMemoCompanion::CountRead(qint64 Bytes)
{
  // The total is never reset: in a 1000-byte file, two texts of 600 bytes fail at the second.
  FBytesRead += Bytes;
  if (FBytesRead > FFile.size())
    Fail(QStringLiteral("its memo file '%1' is damaged: its texts overlap").arg(FFile.fileName()));
}

void TMemoCompanion::Fail(const QString& Why) const
{
  throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                       QStringLiteral("'%1' cannot be read as a %2 table: %3").arg(FTableFile, FTableKind, Why));
}
