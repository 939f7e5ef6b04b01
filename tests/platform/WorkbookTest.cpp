/*
 * Tests workbooks at two levels: LoadWorkbook and WriteXlsxWorkbook on files, and TDbConnection,
 * which shows worksheets as tables. The input is a book built in memory and written out, XML parts
 * written to a folder and zipped, or a sample .xls file, whole or cut short. The fixture gives
 * each test a fresh folder and a reset message presenter, so neither files nor answers pass from
 * one test to the next. Refusals are checked by exception: EWorkbookError from the reader,
 * EDatabaseError from the connection.
 */
#include "platform/sheet/Workbook.h"
#include "platform/ZipArchive.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "platform/db/DbError.h"
#include "platform/sheet/CellFormats.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/sheet/XlsxWriter.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Mixes text, number, boolean, date and time cells with gaps: row 2 has no cells, the second sheet
// has none at all, and the third begins in its fourth column. The data layer test counts on these
// gaps as much as the round trip does.
TWorkbook SampleBook()
{
  TWorkbook book;
  TWorksheet people;
  people.Name = QString::fromUtf8("주소록");
  const QVariantList header{"Name", "Count", "Member", "Born", "Seen", "Alarm"};
  for (int c = 0; c < header.size(); ++c)
    people.SetCell(0, c, header[c]);
  people.SetCell(1, 0, QString::fromUtf8("홍길동"));
  people.SetCell(1, 1, 42.0);
  people.SetCell(1, 2, true);
  people.SetCell(1, 3, QDate(2021, 3, 4));
  people.SetCell(1, 4, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
  people.SetCell(1, 5, QTime(6, 30));
  people.SetCell(3, 0, QStringLiteral("Zoë, after an empty row"));
  people.SetCell(3, 1, -0.125);
  people.SetCell(3, 2, false);
  TWorksheet empty;
  empty.Name = QStringLiteral("Empty");
  TWorksheet last;
  last.Name = QStringLiteral("Last");
  last.SetCell(0, 3, QStringLiteral("far right"));
  book.Sheets = {people, empty, last};
  return book;
}

// Compares up to the wider of the two sheets, so a surplus column in Actual fails too. The ASSERT
// on the row count leaves only this helper; the caller goes on with its next sheet.
void ExpectSameCells(const TWorksheet& Expected, const TWorksheet& Actual)
{
  EXPECT_EQ(Actual.Name, Expected.Name);
  ASSERT_EQ(Actual.RowCount(), Expected.RowCount()) << Expected.Name.toStdString();
  for (int row = 0; row < Expected.RowCount(); ++row)
    for (int column = 0; column < std::max(Expected.ColumnCount(), Actual.ColumnCount()); ++column)
      EXPECT_EQ(Actual.Cell(row, column), Expected.Cell(row, column)) << "row " << row << " column " << column;
}

// An .xlsx package written by hand, with what other programs write and our
// writer does not: inline texts, rich and phonetic runs, a custom date format,
// cells without references, a 1904 date system, formulas with cached values.
QString HandMadeXlsx(const QString& Folder)
{
  // The loose parts stay here after zipping: DamagedPartIsAnErrorNotEmptyCells changes one of them
  // and zips the folder again.
  const QString parts = QDir(Folder).filePath("parts");
  WriteTestFile(parts + "/[Content_Types].xml", "<Types/>");
  WriteTestFile(parts + "/xl/workbook.xml",
                R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
                   <workbookPr date1904="1"/><sheets>
                   <sheet name="Data" sheetId="1" r:id="rId7"/><sheet name="More" sheetId="2" r:id="rId8"/>
                   </sheets></workbook>)");
  // The targets take both forms of path: rId7 is relative to xl/, rId8 starts at the package root.
  WriteTestFile(parts + "/xl/_rels/workbook.xml.rels",
                R"(<Relationships><Relationship Id="rId7" Target="worksheets/a.xml"/>
                   <Relationship Id="rId8" Target="/xl/worksheets/b.xml"/></Relationships>)");
  // Entry 1 must read as "rich ": its runs are joined, the preserved trailing space is kept and
  // the phonetic text is left out.
  WriteTestFile(parts + "/xl/sharedStrings.xml",
                R"(<sst><si><t>plain</t></si><si><r><t>ri</t></r><r><t xml:space="preserve">ch </t></r>
                   <rPh><t>phonetic</t></rPh></si></sst>)");
  // A cell's s attribute is an index into cellXfs, not a format number: s="1" leads to format 164,
  // s="2" to 165 and s="3" to 14, a built-in date format that numFmts need not list.
  WriteTestFile(parts + "/xl/styles.xml",
                R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/>
                   <numFmt numFmtId="165" formatCode="&quot;day&quot; 0.00"/></numFmts>
                   <cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="14"/></cellXfs>
                   </styleSheet>)");
  // A cell without a reference takes the column after the one before it, so the five cells of row
  // 3 fall in A to E. The last row has no number either and becomes row 4.
  WriteTestFile(parts + "/xl/worksheets/a.xml",
                R"(<worksheet><sheetData>
                   <row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c>
                     <c r="D1" t="inlineStr"><is><t>inline</t></is></c></row>
                   <row r="3"><c r="A3" s="1"><v>0</v></c><c s="2"><v>1.5</v></c><c t="b"><v>1</v></c>
                     <c t="str"><f>A1&amp;"x"</f><v>plainx</v></c><c s="3"><v>1</v></c></row>
                   <row><c><v>7</v></c></row>
                   </sheetData></worksheet>)");
  WriteTestFile(parts + "/xl/worksheets/b.xml",
                R"(<worksheet><sheetData><row r="2"><c r="B2"><v>3</v></c></row></sheetData></worksheet>)");
  const QString file = QDir(Folder).filePath("handmade.xlsx");
  ZipFolder(parts, file);
  return file;
}

class WorkbookTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    TestPresenter().Reset();
  }
  QString Path(const QString& Name) const { return FFolder.filePath(Name); }
  // A package File of one worksheet Sheet whose part holds Worksheet, with
  // Styles where given.
  QString OneSheetPackage(const QString& File, const QString& Sheet, const QByteArray& Worksheet,
                          const QByteArray& Styles = {}) const
  {
    // Named after the file, so that two packages made by one test do not share parts.
    const QString parts = Path(File + ".parts");
    // Sheet goes into the XML unescaped, so a caller must not pass a name with an ampersand, a
    // less-than sign or a double quote.
    WriteTestFile(parts + "/xl/workbook.xml",
                  QStringLiteral(R"(<workbook xmlns:r="r"><sheets><sheet name="%1" sheetId="1" r:id="rId1"/>)"
                                 R"(</sheets></workbook>)")
                      .arg(Sheet)
                      .toUtf8());
    WriteTestFile(parts + "/xl/_rels/workbook.xml.rels",
                  R"(<Relationships><Relationship Id="rId1" Target="worksheets/a.xml"/></Relationships>)");
    if (!Styles.isEmpty())
      WriteTestFile(parts + "/xl/styles.xml", Styles);
    WriteTestFile(parts + "/xl/worksheets/a.xml", Worksheet);
    ZipFolder(parts, Path(File));
    return Path(File);
  }

  QTemporaryDir FFolder;
};

} // namespace

TEST_F(WorkbookTest, WrittenWorkbookReadsBackCellForCell)
{
  const TWorkbook book = SampleBook();
  WriteXlsxWorkbook(book, Path("book.xlsx"));
  EXPECT_EQ(DetectWorkbookFormat(Path("book.xlsx")), TWorkbookFormat::Xlsx);
  const TWorkbook read = LoadWorkbook(Path("book.xlsx"));
  ASSERT_EQ(read.Sheets.size(), book.Sheets.size());
  for (qsizetype i = 0; i < book.Sheets.size(); ++i)
    ExpectSameCells(book.Sheets[i], read.Sheets[i]);
  EXPECT_FALSE(QFileInfo::exists(Path(".~book.xlsx")));
}

TEST_F(WorkbookTest, HandMadePackageGivesEveryKindOfCell)
{
  const TWorkbook book = LoadWorkbook(HandMadeXlsx(FFolder.path()));
  ASSERT_EQ(book.Sheets.size(), 2);
  const TWorksheet& data = book.Sheets[0];
  EXPECT_EQ(data.Name, "Data");
  EXPECT_EQ(data.Cell(0, 0), QVariant("plain"));
  // B1 is not in the XML: the gap stays an empty cell, and the text of C1 does not move into it.
  EXPECT_EQ(data.Cell(0, 1), QVariant());
  EXPECT_EQ(data.Cell(0, 2), QVariant("rich "));
  EXPECT_EQ(data.Cell(0, 3), QVariant("inline"));
  EXPECT_EQ(data.Cell(2, 0), QVariant(QDate(1904, 1, 1))) << "day 0 of the 1904 system in a custom date format";
  EXPECT_EQ(data.Cell(2, 1), QVariant(1.5)) << "a quoted \"day\" does not make a date format";
  EXPECT_EQ(data.Cell(2, 2), QVariant(true));
  EXPECT_EQ(data.Cell(2, 3), QVariant("plainx"));
  EXPECT_EQ(data.Cell(2, 4), QVariant(QDate(1904, 1, 2)));
  EXPECT_EQ(data.Cell(3, 0), QVariant(7.0)) << "a row without a number follows the previous one";
  EXPECT_EQ(book.Sheets[1].Name, "More");
  EXPECT_EQ(book.Sheets[1].Cell(1, 1), QVariant(3.0));
}

TEST_F(WorkbookTest, ExcelDayNumbersOfThe1900System)
{
  // The 1900 system counts a 29 February 1900 that never was as day 60, so 59 is 28 February and
  // 61 is 1 March. Serials from 61 on are one ahead of a true count of days.
  EXPECT_EQ(ExcelSerialToValue(1, false), QVariant(QDate(1900, 1, 1)));
  EXPECT_EQ(ExcelSerialToValue(59, false), QVariant(QDate(1900, 2, 28)));
  EXPECT_EQ(ExcelSerialToValue(61, false), QVariant(QDate(1900, 3, 1)));
  EXPECT_EQ(ExcelSerialToValue(44259.5, false), QVariant(QDateTime(QDate(2021, 3, 4), QTime(12, 0))));
  EXPECT_EQ(ExcelSerialToValue(0.25, false), QVariant(QTime(6, 0)));
  // Brackets have to be told apart: a locale tag does not hide the date behind it, [h] is an
  // elapsed time, and the d in [Red] belongs to a colour, not to a day.
  EXPECT_TRUE(IsDateNumberFormat(164, "[$-409]mmmm d, yyyy"));
  EXPECT_TRUE(IsDateNumberFormat(164, "[h]:mm"));
  EXPECT_FALSE(IsDateNumberFormat(164, "[Red]0.00"));
  EXPECT_FALSE(IsDateNumberFormat(2, "0.00"));
}

// A date or duration format of several sections shows each number as the
// section that applies does: the first whose condition holds, else those
// for positive numbers, negative ones (their sign only where written) and
// zero; a section of text alone shows its text, an empty one nothing. Elapsed
// units show at least as many digits as their brackets hold letters.
TEST_F(WorkbookTest, NumberFormatSectionsShowTheirOwnNumbers)
{
  // A second is 1 / 86400, about 0.000011574 of a day, so the first section takes what is shorter
  // than that. Half an hour, 0.5 / 24 = 0.0208, fails the condition and goes to the second
  // section.
  const QString blankBelowASecond = QStringLiteral("[<0.000011574]\"\";[hh]:mm:ss");
  // Numbers are in days, and elapsed hours run on past 24: 36.5 / 24 gives 36:30:00. With two
  // equal sections -0.5 loses its sign, as the second one writes none. The semicolon inside the
  // quoted "a;b" must not split the format.
  const struct {
    QString Code;
    double Number;
    QVariant Shown;
  } cases[] = {
      {blankBelowASecond, 0, QVariant()},
      {blankBelowASecond, 0.5 / 24, QStringLiteral("00:30:00")},
      {blankBelowASecond, 36.5 / 24, QStringLiteral("36:30:00")},
      {QStringLiteral("[Red][>=1]\"long\";[h]:mm"), 2, QStringLiteral("long")},
      {QStringLiteral("[Red][>=1]\"long\";[h]:mm"), 0.5, QStringLiteral("12:00")},
      {QStringLiteral("[h]:mm:ss;-[h]:mm:ss"), -36.5 / 24, QStringLiteral("-36:30:00")},
      {QStringLiteral("[h]:mm:ss;[h]:mm:ss"), -0.5, QStringLiteral("12:00:00")},
      {QStringLiteral("[h]:mm:ss;-[h]:mm:ss;\"none\""), 0, QStringLiteral("none")},
      {QStringLiteral("[h]:mm:ss;-[h]:mm:ss;"), 0, QVariant()},
      {QStringLiteral("\"a;b\" [h]:mm"), 0.5, QStringLiteral("12:00")},
      {QStringLiteral("[=0]\"\";yyyy-mm-dd"), 0, QVariant()},
      {QStringLiteral("[=0]\"\";yyyy-mm-dd"), 44259, QDate(2021, 3, 4)},
  };
  for (const auto& shown : cases) {
    SCOPED_TRACE(testing::Message() << shown.Code.toStdString() << " of " << shown.Number);
    EXPECT_EQ(NumberCellValue(shown.Number, NumberKindOfFormat(164, shown.Code), shown.Code, false), shown.Shown);
  }
  // The same format read from a workbook's styles.
  const QString file = OneSheetPackage(
      "times.xlsx", "Times",
      R"(<worksheet><sheetData><row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="1"><v>0.0208333333333333</v></c>
         </row></sheetData></worksheet>)",
      R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="[&lt;0.000011574]&quot;&quot;;[hh]:mm:ss"/>
         </numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)");
  const TWorksheet times = LoadWorkbook(file).Sheets.value(0);
  EXPECT_EQ(times.Cell(0, 0), QVariant());
  // 0.0208333333333333 days is a hair under 1800 seconds, so the seconds must be rounded: cutting
  // them off would show 00:29:59.
  EXPECT_EQ(times.Cell(0, 1), QVariant(QStringLiteral("00:30:00")));
}

TEST_F(WorkbookTest, OldWorkbookIsReadFromItsRecords)
{
  const TWorkbook book = LoadWorkbook(TestDataPath("common/pictures.xls"));
  ASSERT_EQ(book.Sheets.size(), 2);
  const TWorksheet& names = book.Sheets[0];
  EXPECT_EQ(names.Name, "Names");
  EXPECT_EQ(names.Cell(1, 0), QVariant(QString::fromUtf8("홍길동")));
  EXPECT_EQ(names.Cell(1, 1), QVariant(42.0));
  // An .xls file stores a date as a plain number, so a QDate here shows that the cell's number
  // format was read as well.
  EXPECT_EQ(names.Cell(1, 2), QVariant(QDate(2021, 3, 4)));
  EXPECT_EQ(names.Cell(2, 0), QVariant(QString::fromUtf8("Zoë")));
  EXPECT_EQ(names.Cell(2, 1), QVariant(2.5));
  EXPECT_EQ(book.Sheets[1].Name, "Second");
}

TEST_F(WorkbookTest, FilesThatAreNoWorkbooksAreRefusedWithTheirName)
{
  WriteTestFile(Path("text.xlsx"), "Name;Count\n");
  WriteTestFile(Path("parts/readme.txt"), "no workbook here");
  ZipFolder(Path("parts"), Path("other.xlsx"));
  // Starts with the signature of a compound file, but its 108 bytes are fewer than the 512 of that
  // format's header. The last name in the list below, absent.xlsx, is never written.
  WriteTestFile(Path("truncated.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, '\0'));
  for (const char* name : {"text.xlsx", "other.xlsx", "truncated.xls", "absent.xlsx"}) {
    try {
      LoadWorkbook(Path(name));
      ADD_FAILURE() << name << " was read";
    } catch (const EWorkbookError& error) {
      EXPECT_TRUE(error.Message().contains(Path(name))) << error.Message().toStdString();
    }
  }
}

TEST_F(WorkbookTest, DataLayerListsWorksheetsAsTablesAndConvertsOnChange)
{
  WriteXlsxWorkbook(SampleBook(), Path("people.xlsx"));
  const QByteArray original = ReadTestFile(Path("people.xlsx"));
  TDbConnection connection;
  connection.Open(Path("people.xlsx"));
  EXPECT_EQ(connection.Kind(), TDbFileKind::Workbook);
  EXPECT_TRUE(connection.ReadOnly());
  // The sheet without cells is not listed, and each name carries a trailing $.
  EXPECT_EQ(connection.GetTableNames(), QStringList({QString::fromUtf8("주소록$"), "Last$"}));
  // Names come from the first row and types from the values below it: 42 and -0.125 make Count a
  // float.
  const QList<TDbColumnInfo> columns = connection.Columns(QString::fromUtf8("주소록$"));
  ASSERT_EQ(columns.size(), 6);
  EXPECT_EQ(columns[0].Name, "Name");
  EXPECT_EQ(columns[1].DataType, TFieldType::ftFloat);
  EXPECT_EQ(columns[2].DataType, TFieldType::ftBoolean);
  EXPECT_EQ(columns[3].DataType, TFieldType::ftDateTime);

  TDbDataset people(&connection);
  people.SetTableName(QString::fromUtf8("주소록$"));
  people.Open();
  // Four rows less the header: the blank row between the two people counts as a record.
  ASSERT_EQ(people.RecordCount(), 3);
  EXPECT_EQ(people.FieldByName("Name").AsString(), QString::fromUtf8("홍길동"));
  EXPECT_EQ(people.FieldByName("Count").AsFloat(), 42.0);
  EXPECT_TRUE(people.FieldByName("Member").AsBoolean());
  EXPECT_EQ(people.FieldByName("Born").Value().toDateTime(), QDateTime(QDate(2021, 3, 4), QTime(0, 0)));
  people.Close();

  // Queued before Execute, because the question comes up during that call.
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  // The first cell of Last is empty, so its first column has no header text and is addressed as
  // F1. The change moves the connection to people.sqlite, while the workbook must keep its bytes.
  connection.Execute("UPDATE [Last$] SET F1 = 'x'");
  EXPECT_EQ(connection.FileName(), Path("people.sqlite"));
  EXPECT_EQ(connection.Kind(), TDbFileKind::Sqlite);
  EXPECT_EQ(ReadTestFile(Path("people.xlsx")), original);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown()[0].Text.contains("an Excel workbook"));
}

TEST_F(WorkbookTest, DamagedWorkbookIsAnUnreadableDataFile)
{
  // The ZIP signature makes this look like a package, but the filler after it is no archive. The
  // connection must report the failure as its own error kind and stay closed.
  WriteTestFile(Path("damaged.xlsx"), QByteArray("PK\x03\x04", 4) + QByteArray(64, 'x'));
  TDbConnection connection;
  try {
    connection.Open(Path("damaged.xlsx"));
    ADD_FAILURE() << "a damaged workbook was opened";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Kind(), TDbErrorKind::UnreadableFormat);
  }
  EXPECT_FALSE(connection.Connected());
}

// A part that is missing, cut short or broken must stop the reading: read on,
// its texts or dates would come back empty or as numbers, and a workbook that
// is rewritten in place would lose them.
TEST_F(WorkbookTest, DamagedPartIsAnErrorNotEmptyCells)
{
  // Each case damages one part of the package from HandMadeXlsx. Without the shared texts, A1 and
  // C1 hold nothing but an index; the broken styles leave an xf element open.
  const struct {
    const char* Case;
    const char* Part;
    const char* Text; // nullptr removes the part
  } cases[] = {
      {"no shared texts", "xl/sharedStrings.xml", nullptr},
      {"shared texts cut short", "xl/sharedStrings.xml", "<sst><si><t>plain</t></si><si><r><t>ri"},
      {"broken styles", "xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"0\"></cellXfs></styleSheet>"},
      {"workbook cut short", "xl/workbook.xml", "<workbook><sheets><sheet name=\"Data\" sheetId=\"1\" r:id="},
      {"relations cut short", "xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId7\" Tar"},
  };
  for (const auto& damage : cases) {
    SCOPED_TRACE(damage.Case);
    // A new folder for each case, so that the damage of one does not reach the next.
    QTemporaryDir folder;
    HandMadeXlsx(folder.path());
    const QString part = QDir(folder.filePath("parts")).filePath(damage.Part);
    if (damage.Text)
      WriteTestFile(part, damage.Text);
    else
      QFile::remove(part);
    const QString file = folder.filePath("damaged.xlsx");
    ZipFolder(folder.filePath("parts"), file);
    try {
      LoadWorkbook(file);
      ADD_FAILURE() << "the damaged workbook was read";
    } catch (const EWorkbookError& error) {
      EXPECT_TRUE(error.Message().contains(file)) << error.Message().toStdString();
    }
  }
}

TEST_F(WorkbookTest, EmptyFileWithAnAccessOrExcelNameIsDamagedNotNew)
{
  for (const char* name : {"empty.xlsx", "empty.xls", "empty.mdb", "empty.accdb"}) {
    WriteTestFile(Path(name), {});
    TDbConnection connection;
    try {
      connection.Open(Path(name));
      ADD_FAILURE() << name << " was opened as a new data file";
    } catch (const EDatabaseError& error) {
      EXPECT_EQ(error.Kind(), TDbErrorKind::UnreadableFormat) << name;
    }
    // A refused open must not write to the file either, such as by starting a new database in it.
    EXPECT_EQ(QFileInfo(Path(name)).size(), 0) << name;
  }
}

// One stray value far down and to the right must not make opening the
// workbook run for minutes before the table is refused anyway.
TEST_F(WorkbookTest, SheetWiderThanATableIsRefusedAtOnce)
{
  // BXX is column 2 * 676 + 24 * 26 + 24 = 2000, and 1048576 is the last row Excel allows. Two
  // filled cells thus span over two billion positions, too many to walk before the width is
  // judged.
  OneSheetPackage("stray.xlsx", "Data",
                  R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Name</t></is></c></row>
                     <row r="1048576"><c r="BXX1048576"><v>1</v></c></row></sheetData></worksheet>)");
  TDbConnection connection;
  try {
    connection.Open(Path("stray.xlsx"));
    ADD_FAILURE() << "a sheet of 2000 columns was opened";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Kind(), TDbErrorKind::UnreadableFormat);
    EXPECT_TRUE(error.Message().contains("\"Data\" has 2000 columns")) << error.Message().toStdString();
  }
}

// Gnumeric's workbook whose last sector, its allocation table, is cut after
// the last entry in use reads as the whole file does.
TEST_F(WorkbookTest, AnAllocationTableCutAfterItsLastEntryInUseReadsWhole)
{
  const QString whole = TestDataPath("platform/workbooks/gnumeric-excel5-cp1251.xls");
  // The header takes 512 bytes and the sectors follow it, numbered from 0, so sector 13 starts at
  // byte 7168.
  constexpr int TableSectorAt = 512 + 13 * 512;
  // One 4-byte entry for each of the sectors 0 to 13, the last being the table itself: the file is
  // cut at 7168 + 56 = 7224 bytes.
  constexpr int EntriesInUse = 14;
  WriteTestFile(Path("cut.xls"), ReadTestFile(whole).left(TableSectorAt + 4 * EntriesInUse));
  const TWorkbook expected = LoadWorkbook(whole);
  const TWorkbook read = LoadWorkbook(Path("cut.xls"));
  ASSERT_EQ(read.Sheets.size(), expected.Sheets.size());
  for (qsizetype i = 0; i < expected.Sheets.size(); ++i)
    ExpectSameCells(expected.Sheets[i], read.Sheets[i]);
}

// A file cut inside its workbook's bytes is refused, down to the last byte
// of a workbook that ends inside the file's partial last sector.
TEST_F(WorkbookTest, CutOldWorkbookSaysSoInsteadOfAnErrorNumber)
{
  const QByteArray pictures = ReadTestFile(TestDataPath("common/pictures.xls"));
  const QByteArray partial = ReadTestFile(TestDataPath("platform/workbooks/libreoffice-kinds-partial-last-sector.xls"));
  // The first cut drops half the file; the second drops a single byte, which a reader that
  // silently padded the last sector would miss.
  for (const QByteArray& cut : {pictures.left(pictures.size() / 2), partial.chopped(1)}) {
    WriteTestFile(Path("cut.xls"), cut);
    try {
      LoadWorkbook(Path("cut.xls"));
      ADD_FAILURE() << "a workbook cut to " << cut.size() << " bytes was read";
    } catch (const EWorkbookError& error) {
      EXPECT_TRUE(error.Message().endsWith("the file was cut short")) << error.Message().toStdString();
    }
  }
}
