/*
 * Searches the SQLite files of a folder, table by table and field by field, for a value and stops
 * at the first match.
 */
#include "MonkeyLists.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool ListHolds(const QString& File, const QString& Value)
{
  const QString Connection = QStringLiteral("monkey-look-%1").arg(File);
  bool Holds = false;
  {
    // The inner block ends the life of List and its queries before removeDatabase, which must not
    // run while either still uses the connection.
    QSqlDatabase List = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
    List.setDatabaseName(File);
    List.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (List.open()) {
      for (const QString& Table : List.tables()) {
        QSqlQuery Rows(List);
        // A quote in a table's name is doubled to keep the statement whole: a"b is read as "a""b".
        if (!Rows.exec(QStringLiteral("SELECT * FROM \"%1\"")
                           .arg(QString(Table).replace(QLatin1Char('"'), QStringLiteral("\"\"")))))
          continue;
        // Fields are compared as text, so the number 12 matches "12".
        while (!Holds && Rows.next())
          for (int Field = 0; Field < Rows.record().count() && !Holds; ++Field)
            Holds = Rows.value(Field).toString() == Value;
      }
      List.close();
    }
  }
  QSqlDatabase::removeDatabase(Connection);
  return Holds;
}

} // namespace

bool MonkeyListsHold(const QString& Folder, const QString& Value)
{
  for (const QFileInfo& File : QDir(Folder).entryInfoList({"*.sqlite"}, QDir::Files))
    if (ListHolds(File.absoluteFilePath(), Value))
      return true;
  return false;
}
