#pragma once

#include "datamerge/KXDataStatements.h"
#include "platform/db/DbConnection.h"
#include "platform/db/JetSql.h"

#include <QFile>
#include <QList>
#include <QStringList>

// Writes a data file holding the group "Clients": a text column per name in
// Columns and a record per row of Rows, their values in column order.
inline void WriteClientsFile(const QString& File, const QStringList& Columns, const QList<QStringList>& Rows)
{
  QFile(File).open(QIODevice::WriteOnly);
  TDbConnection Data;
  Data.Open(File);
  Data.Execute(TKXDataStatements::CreateGroup("Clients"));
  QStringList Names;
  QStringList Params;
  for (const QString& Column : Columns) {
    Data.Execute("ALTER TABLE [Clients] ADD " + TJetSql::QuoteName(Column) + " VARCHAR(50)");
    Names << TJetSql::QuoteName(Column);
    Params << ":c" + QString::number(Params.size());
  }
  for (const QStringList& Row : Rows) {
    QVariantMap Values;
    for (int Column = 0; Column < Row.size(); ++Column)
      Values.insert("c" + QString::number(Column), Row[Column]);
    Data.Execute("INSERT INTO Clients (" + Names.join(", ") + ") VALUES (" + Params.join(", ") + ")", Values);
  }
  Data.Close();
}
