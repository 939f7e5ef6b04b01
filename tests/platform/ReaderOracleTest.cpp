#include "platform/db/DbaseImporter.h"
#include "platform/db/ParadoxImporter.h"
#include "platform/sheet/Workbook.h"
#include "support/Oracles.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A cell as the oracle script prints it: its kind and text at its place.
QString CellLine(const TWorksheetCell& Cell)
{
  const QVariant& value = Cell.Value;
  QString kind, text;
  switch (value.typeId()) {
  case QMetaType::Double:
    kind = QStringLiteral("number");
    text = QString::number(value.toDouble(), 'g', 15);
    break;
  case QMetaType::Bool:
    kind = QStringLiteral("bool");
    text = value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    break;
  case QMetaType::QDate:
    kind = QStringLiteral("date");
    text = value.toDate().toString(Qt::ISODate);
    break;
  case QMetaType::QTime:
    kind = QStringLiteral("time");
    text = value.toTime().toString(QStringLiteral("HH:mm:ss"));
    break;
  case QMetaType::QDateTime:
    kind = QStringLiteral("datetime");
    text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    break;
  default:
    kind = QStringLiteral("text");
    text = value.toString();
  }
  return QStringLiteral("%1\t%2\t%3\t%4").arg(Cell.Row).arg(Cell.Column).arg(kind, text);
}

QStringList SheetLines(const QList<TWorksheet>& Sheets)
{
  QStringList lines;
  for (const TWorksheet& sheet : Sheets) {
    lines << QStringLiteral("sheet\t") + sheet.Name;
    for (const TWorksheetCell& cell : sheet.Cells())
      lines << CellLine(cell);
  }
  return lines;
}

void ExpectSameLines(const QStringList& Actual, const QString& Oracle)
{
  const QStringList expected = Oracle.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(Actual.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

class WorkbookOracle : public testing::TestWithParam<const char*> {};
class DbaseOracle : public testing::TestWithParam<const char*> {};

} // namespace

// Workbooks other programs saved (formulas of every result kind, Booleans,
// errors, dates, times, durations, ISO dates, shared texts running over
// CONTINUE records, an Excel 5 workbook in a Cyrillic code page, chart
// sheets, a ZIP written with data descriptors, a compound file ending with
// the workbook's last byte inside a partial sector) read
// cell for cell as Python's xlrd and openpyxl read them.
TEST_P(WorkbookOracle, ReadsCellForCellAsTheOracle)
{
  REQUIRE_ORACLE(PythonModulesInstalled({"xlrd", "openpyxl"}), "python3-xlrd and python3-openpyxl");
  const QString file = TestDataPath(QStringLiteral("platform/workbooks/") + GetParam());
  ExpectSameLines(SheetLines(LoadWorkbook(file).Sheets), RunPythonOracle("platform/oracles/workbook_cells.py", {file}));
}

INSTANTIATE_TEST_SUITE_P(SavedByOtherPrograms, WorkbookOracle,
                         testing::Values("libreoffice-kinds-chartsheet.xls", "libreoffice-long-shared-texts.xls",
                                         "libreoffice-kinds-partial-last-sector.xls", "gnumeric-excel5-cp1251.xls",
                                         "libreoffice-kinds.xlsx", "data-descriptors.xlsx",
                                         "openpyxl-isodates-chartsheet.xlsx"));

// dBase and FoxPro tables in the code page their language driver byte or a
// .cpg file names (the legacy Korean one when neither does), with memos,
// empty memos, FoxPro's binary numbers and Visual FoxPro's types, read
// record for record as Python's dbfread reads them.
TEST_P(DbaseOracle, ReadsRecordForRecordAsTheOracle)
{
  REQUIRE_ORACLE(PythonModulesInstalled({"dbfread"}), "python3-dbfread");
  const QString file = TestDataPath(QStringLiteral("platform/tables/") + GetParam());
  ExpectSameLines(SheetLines({TDbaseImporter::ReadTable(file).Sheet}),
                  RunPythonOracle("platform/oracles/dbase_records.py", {file}));
}

INSTANTIATE_TEST_SUITE_P(SavedByOtherPrograms, DbaseOracle,
                         testing::Values("dbase3-cp437.dbf", "dbase3-cpg-1251.dbf", "dbase3-memo-cp1251.dbf",
                                         "dbase3-nocodepage-korean.dbf", "foxpro2-memo-cp866.dbf",
                                         "visualfoxpro-cp1252.dbf"));

// The same tables' memos copied without their memo file read, field for
// field, as dbfread reads them when told to go on without it, and the table
// tells once what it left out.
TEST(DbaseWithoutMemoFile, ReadsTheOtherFieldsAsTheOracle)
{
  REQUIRE_ORACLE(PythonModulesInstalled({"dbfread"}), "python3-dbfread");
  for (const char* name : {"dbase3-memo-cp1251.dbf", "foxpro2-memo-cp866.dbf", "visualfoxpro-cp1252.dbf"}) {
    SCOPED_TRACE(name);
    QTemporaryDir folder;
    const QString file = folder.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("platform/tables/") + name), file));
    const TDbaseTable table = TDbaseImporter::ReadTable(file);
    ExpectSameLines(SheetLines({table.Sheet}), RunPythonOracle("platform/oracles/dbase_records.py", {file}));
    EXPECT_EQ(table.LeftOut.size(), 1);
  }
}

// Paradox tables written by Gnumeric (through pxlib) with the header's code
// page and texts set by hand to 866 and 1252: each decodes in its own code
// page, and an empty long integer or date is empty, not the smallest number.
TEST(ParadoxCodePages, TextsInTheHeadersCodePageAndEmptyNumbersEmpty)
{
  const struct {
    const char* File;
    const char* First;
    const char* Second;
  } tables[] = {{"gnumeric-cp866.db", "Москва", "Киев"}, {"gnumeric-cp1252.db", "Café", "Zoë"}};
  for (const auto& table : tables) {
    SCOPED_TRACE(table.File);
    const TWorksheet sheet = TParadoxImporter::ReadTable(TestDataPath(QStringLiteral("platform/tables/") + table.File));
    const QStringList expected{QStringLiteral("sheet\t") + table.File,
                               "0\t0\ttext\tName",
                               "0\t1\ttext\tCount",
                               "0\t2\ttext\tPrice",
                               "0\t3\ttext\tDay",
                               QStringLiteral("1\t0\ttext\t") + QString::fromUtf8(table.First),
                               "1\t1\tnumber\t3",
                               "1\t2\tnumber\t1.5",
                               "1\t3\tdate\t2021-03-04",
                               QStringLiteral("2\t0\ttext\t") + QString::fromUtf8(table.Second),
                               "2\t2\tnumber\t2"};
    EXPECT_EQ(SheetLines({sheet}).join('\n').toStdString(), expected.join('\n').toStdString());
  }
}
