#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "support/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int RecordCount = 100000;

// A data file of RecordCount address records, made once.
const QString& LargeDataFile()
{
  static QTemporaryDir folder;
  static const QString file = [] {
    const QString path = folder.filePath("large.sqlite");
    QFile(path).open(QIODevice::WriteOnly);
    TDbConnection connection;
    connection.Open(path);
    connection.Execute("CREATE TABLE People (IMPORTANDINDEX AUTOINCREMENT PRIMARY KEY, SelectRow LOGICAL DEFAULT "
                       "FALSE, [Name] VARCHAR(50), [City] VARCHAR(30), [Born] DATETIME, [Score] DOUBLE)");
    connection.Database().transaction();
    for (int i = 0; i < RecordCount; ++i)
      connection.Execute("INSERT INTO People (Name, City, Born, Score) VALUES (:n, :c, :b, :s)",
                         {{"n", QStringLiteral("Person %1").arg(i)},
                          {"c", QStringLiteral("City %1").arg(i % 50)},
                          {"b", QDateTime(QDate(1950, 1, 1).addDays(i % 20000), QTime(0, 0))},
                          {"s", (i * 37) % 1000 / 10.0}});
    connection.Database().commit();
    return path;
  }();
  return file;
}

void BM_WalkFilteredSortedRecords(benchmark::State& state)
{
  const QString file = LargeDataFile();
  qint64 walked = 0;
  for (auto _ : state) {
    TDbConnection connection;
    connection.Open(file);
    TDbDataset people(&connection);
    people.SetTableName("People");
    people.SetFilter("City <> 'City 7' AND Score >= 10");
    people.SetFiltered(true);
    people.SetSort("City, Born DESC");
    people.Open();
    for (people.First(); !people.Eof(); people.Next())
      benchmark::DoNotOptimize(people.FieldByName("Name").AsString());
    walked += people.RecordCount();
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(walked), benchmark::Counter::kIsRate);
  state.counters["peak MB"] = PeakMemoryMB();
}
BENCHMARK(BM_WalkFilteredSortedRecords)->Unit(benchmark::kMillisecond);

void BM_ReadAccessFileWhole(benchmark::State& state)
{
  const QString fixtures = qEnvironmentVariableIsSet("VM_SHARED_FIXTURES")
                               ? qEnvironmentVariable("VM_SHARED_FIXTURES")
                               : QFileInfo(QStringLiteral(__FILE__)).dir().filePath("../../shared/fixtures");
  const QString file = QDir(fixtures).filePath("access/nwind.mdb");
  if (!QFile::exists(file)) {
    state.SkipWithError("the Access fixtures are not on this machine");
    return;
  }
  qint64 records = 0;
  for (auto _ : state) {
    TDbConnection connection;
    connection.Open(file);
    for (const QString& table : connection.GetTableNames()) {
      TDbDataset dataset(&connection);
      dataset.SetTableName(table);
      dataset.Open();
      records += dataset.RecordCount();
    }
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["peak MB"] = PeakMemoryMB();
}
BENCHMARK(BM_ReadAccessFileWhole)->Unit(benchmark::kMillisecond);

} // namespace
