#include "datamerge/KXDataStatements.h"

#include "common/KXFieldList.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"

#include <QSqlQuery>
#include <QStringList>

QString TKXDataStatements::CreateGroup(const QString& Group, const TKXFieldList* Fields)
{
  QString statement = QStringLiteral("CREATE TABLE ") + TJetSql::QuoteName(Group) +
                      QStringLiteral(" ( IMPORTANDINDEX  AUTOINCREMENT PRIMARY KEY,SelectRow LOGICAL DEFAULT FALSE");
  if (Fields && Fields->Count() > 0)
    statement += QStringLiteral(", ") + FieldListToSQL(Fields);
  return statement + QStringLiteral(" )");
}

QString TKXDataStatements::DropGroup(const QString& Group)
{
  return QStringLiteral("DROP TABLE ") + TJetSql::QuoteName(Group);
}

QString TKXDataStatements::SelectGroup(const QString& Group)
{
  return QStringLiteral("SELECT * FROM ") + TJetSql::QuoteName(Group);
}

QString TKXDataStatements::AddField(const QString& Table, const QString& Field, const QString& AccessType)
{
  return QStringLiteral("ALTER TABLE ") + TJetSql::QuoteName(Table) + QStringLiteral(" ADD ") +
         TJetSql::QuoteName(Field) + QLatin1Char(' ') + AccessType;
}

QString TKXDataStatements::DropField(const QString& Table, const QString& Field)
{
  return QStringLiteral("ALTER TABLE ") + TJetSql::QuoteName(Table) + QStringLiteral(" DROP COLUMN ") +
         TJetSql::QuoteName(Field);
}

QString TKXDataStatements::AddRepeatCount(const QString& Table)
{
  return AddField(Table, QStringLiteral("NUM_OF_REPEAT"), QStringLiteral("LONG"));
}

QString TKXDataStatements::FillRepeatCount(const QString& Table)
{
  return QStringLiteral("UPDATE ") + TJetSql::QuoteName(Table) +
         QStringLiteral(" SET NUM_OF_REPEAT = 1 WHERE NUM_OF_REPEAT IS NULL");
}

void TKXDataStatements::CopyGroup(TDbConnection& Connection, const QString& From, const QString& To)
{
  QSqlQuery columns =
      Connection.Select(QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(:t)"), {{"t", From}});
  QStringList definitions, names;
  while (columns.next()) {
    const QString name = columns.value(0).toString();
    QString definition = TJetSql::NativeName(name) + QLatin1Char(' ') + columns.value(1).toString();
    if (columns.value(3).toInt() == 1 &&
        columns.value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
      definition += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (!columns.value(2).isNull())
      definition += QStringLiteral(" DEFAULT ") + columns.value(2).toString();
    definitions << definition;
    names << TJetSql::NativeName(name);
  }
  if (definitions.isEmpty())
    throw EDatabaseError(TDbErrorKind::NoSuchTable, QStringLiteral("no such table: %1").arg(From));
  Connection.EnsureWritable();
  QSqlDatabase& database = Connection.Database();
  database.transaction();
  try {
    Connection.ExecNative(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(TJetSql::NativeName(To), definitions.join(QStringLiteral(", "))),
        {});
    Connection.ExecNative(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
            .arg(TJetSql::NativeName(To), names.join(QStringLiteral(", ")), TJetSql::NativeName(From)),
        {});
  } catch (...) {
    database.rollback();
    throw;
  }
  database.commit();
}
