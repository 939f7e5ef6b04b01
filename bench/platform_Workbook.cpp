#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"
#include "support/BenchSupport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

namespace {

constexpr int RowCount = 100000;
constexpr int ColumnCount = 10;

// An address list of RowCount rows under a header: texts, repeated texts,
// numbers, dates and Yes/No values, as a label's data is.
TWorkbook AddressList()
{
  TWorksheet sheet;
  sheet.Name = QStringLiteral("Addresses");
  for (int column = 0; column < ColumnCount; ++column)
    sheet.SetCell(0, column, QStringLiteral("Field%1").arg(column + 1));
  for (int row = 1; row <= RowCount; ++row) {
    sheet.SetCell(row, 0, QStringLiteral("Person %1").arg(row));
    sheet.SetCell(row, 1, QStringLiteral("City %1").arg(row % 50));
    sheet.SetCell(row, 2, QStringLiteral("%1 Main Street").arg(row % 997));
    for (int column = 3; column < 7; ++column)
      sheet.SetCell(row, column, row * 0.25 + column);
    sheet.SetCell(row, 7, QDate(1950, 1, 1).addDays(row % 20000));
    sheet.SetCell(row, 8, row % 3 == 0);
    sheet.SetCell(row, 9, QStringLiteral("Note %1").arg(row % 7));
  }
  return {{sheet}};
}

const QString& LargeWorkbook()
{
  static QTemporaryDir folder;
  static const QString file = [] {
    const QString path = folder.filePath("addresses.xlsx");
    ChildPeakMB([&path] { WriteXlsxWorkbook(AddressList(), path); });
    return path;
  }();
  return file;
}

// The inflated size of the workbook's worksheet part.
double SheetMB(const QString& File)
{
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(File).constData(), ZIP_RDONLY, &code);
  zip_stat_t stat;
  zip_stat_init(&stat);
  zip_stat(archive, "xl/worksheets/sheet1.xml", 0, &stat);
  zip_discard(archive);
  return static_cast<double>(stat.size) / (1024.0 * 1024.0);
}

double ResidentMB()
{
  QFile status(QStringLiteral("/proc/self/status"));
  status.open(QIODevice::ReadOnly);
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// The reading must stay under three times the worksheet's inflated size in
// memory: the cells are kept, the XML is not.
void BM_ReadLargeWorkbook(benchmark::State& state)
{
  const QString file = LargeWorkbook();
  const double before = ResidentMB();
  const double readPeak = ChildPeakMB([&file] { benchmark::DoNotOptimize(LoadWorkbook(file)); }) - before;
  qint64 rows = 0;
  for (auto _ : state) {
    const TWorkbook book = LoadWorkbook(file);
    rows += book.Sheets.value(0).RowCount();
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
  state.counters["sheet MB"] = SheetMB(file);
  state.counters["read peak MB"] = readPeak;
  state.counters["peak / sheet"] = readPeak / SheetMB(file);
}
BENCHMARK(BM_ReadLargeWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
