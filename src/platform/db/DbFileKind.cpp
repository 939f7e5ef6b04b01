#include "platform/db/DbFileKind.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool HasForeignDataExtension(const QString& FileName)
{
  static const QStringList extensions{"mdb", "accdb", "xls", "xlsx"};
  return extensions.contains(QFileInfo(FileName).suffix(), Qt::CaseInsensitive);
}

// The kinds that carry no signature, told by their extension.
TDbFileKind KindByExtension(const QString& FileName)
{
  const QString suffix = QFileInfo(FileName).suffix().toLower();
  if (suffix == QLatin1String("csv"))
    return TDbFileKind::Csv;
  if (suffix == QLatin1String("dbf"))
    return TDbFileKind::Dbase;
  if (suffix == QLatin1String("db"))
    return TDbFileKind::Paradox;
  if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
    return TDbFileKind::Html;
  return TDbFileKind::Other;
}

} // namespace

TDbFileKind DetectDbFileKind(const QString& FileName)
{
  QFile file(FileName);
  if (!file.exists())
    return TDbFileKind::Missing;
  if (!file.open(QIODevice::ReadOnly))
    return TDbFileKind::Other;
  const QByteArray head = file.read(32);
  if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
    return TDbFileKind::Sqlite;
  // Jet (.mdb) and ACE (.accdb) files begin with a page of type 0 whose
  // signature names the engine.
  const QByteArray engine = head.mid(4, 15);
  if (head.startsWith(QByteArrayLiteral("\x00\x01\x00\x00")) &&
      (engine == "Standard Jet DB" || engine == "Standard ACE DB"))
    return TDbFileKind::Access;
  if (head.startsWith(QByteArrayLiteral("PK\x03\x04")) ||
      head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
    return TDbFileKind::Workbook;
  const TDbFileKind byExtension = KindByExtension(FileName);
  if (byExtension != TDbFileKind::Other)
    return byExtension;
  // An empty file is a new SQLite data file, unless its name says it was an
  // Access file or a workbook that lost its contents.
  if (head.isEmpty())
    return HasForeignDataExtension(FileName) ? TDbFileKind::Other : TDbFileKind::Sqlite;
  return TDbFileKind::Other;
}
