/*
 * Fills a fresh database with one table of people whose values all follow from the row number, so
 * that a test can work out the record it expects.
 */
#pragma once

#include "platform/db/DbConnection.h"
#include "platform/db/JetSql.h"

#include <QDateTime>
#include <QFile>

// Writes a data file whose group Group holds Records people in the data
// manager's layout: "Person 000000" upwards, every TickEvery-th ticked
// (none when 0).
inline void WriteLargeGroupFile(const QString& File, const QString& Group, int Records, int TickEvery)
{
  // Opening for writing creates the file, or empties an earlier one, and closes it again before
  // the database opens it.
  QFile(File).open(QIODevice::WriteOnly);
  TDbConnection data;
  data.Open(File);
  data.Execute("CREATE TABLE " + TJetSql::QuoteName(Group) +
               " (IMPORTANDINDEX AUTOINCREMENT PRIMARY KEY, SelectRow LOGICAL DEFAULT FALSE, [Name] VARCHAR(50), "
               "[City] VARCHAR(30), [Born] DATETIME, [Score] DOUBLE)");
  // One transaction spans all the inserts, sparing a commit for each row.
  data.Database().transaction();
  // Row 51 with TickEvery 10 is unticked, "Person 000051", "City 1", born 1950-02-21, score 88.7.
  for (int i = 0; i < Records; ++i)
    data.Execute("INSERT INTO " + TJetSql::QuoteName(Group) +
                     " (SelectRow, Name, City, Born, Score) VALUES (:t, :n, :c, :b, :s)",
                 {{"t", TickEvery > 0 && i % TickEvery == 0},
                  {"n", QStringLiteral("Person %1").arg(i, 6, 10, QLatin1Char('0'))},
                  {"c", QStringLiteral("City %1").arg(i % 50)},
                  {"b", QDateTime(QDate(1950, 1, 1).addDays(i % 20000), QTime(0, 0))},
                  {"s", (i * 37) % 1000 / 10.0}});
  data.Database().commit();
  data.Close();
}
