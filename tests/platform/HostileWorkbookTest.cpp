/*
 * Feeds damaged or extreme workbooks and Access files to the readers and checks that each ends in
 * its data or in an error naming the file. Helpers build an .xlsx from XML parts through libzip,
 * or patch bytes of a stored .xls or .mdb, and return the path of the new file. The table Cases
 * joins such a maker with the route that opens the file and the message expected, and the first
 * test runs through it. The later tests look at the cells read, at a workbook written again, and
 * at what a data connection keeps of a damaged one.
 */
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/sheet/XlsxWriter.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>
#include <iostream>

namespace {

struct TPart {
  QString Name;
  QByteArray Bytes;
};

// A ZIP package with the parts in the order given, stored or deflated.
void WritePackage(const QString& File, const QList<TPart>& Parts, bool Stored = false)
{
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(File).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const TPart& part : Parts) {
    // The last argument 0 leaves the bytes with the caller, and libzip reads them only in
    // zip_close, so Parts must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, part.Bytes.constData(), part.Bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, part.Name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    if (Stored)
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // The package is written here, not by the calls before. An ASSERT that fails leaves only this
  // helper: the caller goes on, perhaps without a file, in a test already marked as failed.
  ASSERT_EQ(zip_close(archive), 0);
}

// Sheets are named S1, S2 and so on. With SamePart every sheet points at rId1, so that several
// sheets share one part; otherwise sheet 2 points at rId2 and needs a matching entry from
// RelationsPart.
QByteArray WorkbookPart(int Sheets, bool SamePart)
{
  QByteArray xml = R"(<workbook xmlns:r="r"><sheets>)";
  for (int i = 1; i <= Sheets; ++i)
    xml += QStringLiteral(R"(<sheet name="S%1" sheetId="%1" r:id="rId%2"/>)").arg(i).arg(SamePart ? 1 : i).toUtf8();
  return xml + "</sheets></workbook>";
}

// Targets are relative to the xl folder: rId2 leads to xl/worksheets/s2.xml. Nothing here requires
// that part to be in the package, and some cases leave it out.
QByteArray RelationsPart(int Sheets)
{
  QByteArray xml = "<Relationships>";
  for (int i = 1; i <= Sheets; ++i)
    xml += QStringLiteral(R"(<Relationship Id="rId%1" Target="worksheets/s%1.xml"/>)").arg(i).toUtf8();
  return xml + "</Relationships>";
}

// A workbook of one sheet "S1" whose <sheetData> holds Rows; styles make
// style 1 a date.
QList<TPart> OneSheet(const QByteArray& Rows)
{
  // The worksheet has to stay last in the list, since a case replaces it through parts.last().
  // There is no part for shared texts until a case adds one.
  return {{"xl/workbook.xml", WorkbookPart(1, false)},
          {"xl/_rels/workbook.xml.rels", RelationsPart(1)},
          {"xl/styles.xml", R"(<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
          {"xl/worksheets/s1.xml", "<worksheet><sheetData>" + Rows + "</sheetData></worksheet>"}};
}

QByteArray Repeated(const QByteArray& Pattern, int Count)
{
  QByteArray rows;
  // arg() puts the same number in place of every %1 of the pattern, so a row and the references of
  // its cells stay in step: XFD%1 gives XFD1 in row 1 and XFD2 in row 2.
  for (int i = 1; i <= Count; ++i)
    rows += QString::fromUtf8(Pattern).arg(i).toUtf8();
  return rows;
}

QString Package(const QString& Folder, const QList<TPart>& Parts)
{
  const QString file = QDir(Folder).filePath("hostile.xlsx");
  WritePackage(file, Parts);
  return file;
}

QString SheetsOnOnePart(const QString& Folder, int Sheets)
{
  return Package(Folder, {{"xl/workbook.xml", WorkbookPart(Sheets, true)},
                          {"xl/_rels/workbook.xml.rels", RelationsPart(1)},
                          {"xl/worksheets/s1.xml", "<worksheet><sheetData/></worksheet>"}});
}

// An .xlsx whose worksheet is stored, not deflated, with one digit of a value
// altered afterwards: only the part's checksum tells.
QString AlteredStoredPart(const QString& Folder)
{
  const QString file = QDir(Folder).filePath("altered.xlsx");
  WritePackage(file, OneSheet(R"(<row r="1"><c r="A1"><v>4711</v></c></row>)"), true);
  QByteArray bytes = ReadTestFile(file);
  // The new text has the same length, so no offset in the ZIP moves and the archive still opens,
  // while the checksum recorded for 4711 no longer fits.
  bytes.replace("<v>4711</v>", "<v>4712</v>");
  WriteTestFile(file, bytes);
  return file;
}

// Byte counts from the start of the file, unlike the places given to ChangedOldWorkbook, which
// count from the start of the workbook stream. The XOR turns over a single bit: Bit 3 changes the
// byte by 8.
QString FlippedOldWorkbook(const QString& Folder, int Byte, int Bit)
{
  QByteArray bytes = ReadTestFile(TestDataPath("common/pictures.xls"));
  bytes[Byte] = static_cast<char>(bytes[Byte] ^ (1 << Bit));
  const QString file = QDir(Folder).filePath("flipped.xls");
  WriteTestFile(file, bytes);
  return file;
}

// pictures.xls (or Source, whose workbook stream starts at byte StreamStart)
// with 16-bit values at the given places of its workbook stream (which
// starts at byte 512) replaced.
QString ChangedOldWorkbook(const QString& Folder, const QList<std::pair<int, quint16>>& Changes,
                           const QString& Source = QStringLiteral("common/pictures.xls"), int StreamStart = 512)
{
  QByteArray bytes = ReadTestFile(TestDataPath(Source));
  // Each change overwrites two bytes, low byte first, and leaves the length of the file as it was.
  for (const auto& [at, value] : Changes)
    qToLittleEndian(value, bytes.data() + StreamStart + at);
  const QString file = QDir(Folder).filePath("changed.xls");
  WriteTestFile(file, bytes);
  return file;
}

// Places in the second sheet ("Second") of pictures.xls: the length of the
// record after its DIMENSION, and the types of its two text cells.
constexpr int SecondSheetRecordLength = 1758;
constexpr int SecondSheetTexts[] = {1952, 1986};
constexpr quint16 BlankCell = 0x0201;
// The length of the text of its second number format ("yyyy-mm-dd", ten
// characters of a byte each).
constexpr int SecondFormatLength = 494;
// The kind byte of the result of the formula "=1>0" in cell B4 of
// LibreOffice's workbook of every kind, whose stream starts at byte 1536.
constexpr int KindsTrueFormulaResult = 2723;

// nwind.mdb with its table list's next-page pointer set to Page, or cut to
// Bytes; empty when the fixture is not on this machine.
QString DamagedAccessFile(const QString& Folder, qint64 Bytes, quint32 NextPage)
{
  const QString source = SharedFixturePath("access/nwind.mdb");
  if (source.isEmpty())
    return {};
  QByteArray bytes = ReadTestFile(source).left(Bytes);
  // With pages of 2048 bytes this is byte 4 of page 2, at 4100 in the file. A NextPage of 0 leaves
  // the pointer alone, and a Bytes beyond the end of the file leaves its length alone.
  if (NextPage != 0)
    qToLittleEndian(NextPage, bytes.data() + 2 * 2048 + 4);
  const QString file = QDir(Folder).filePath("damaged.mdb");
  WriteTestFile(file, bytes);
  return file;
}

enum class TThrough {
  Workbook,    // LoadWorkbook, as rewriting picture paths reads it
  SmallBounds, // the .xlsx reader with bounds small enough for a test
  DataFile     // the data layer, as the user opens a data file
};

// Make gets an empty folder and returns the path of the file it wrote there, or an empty string
// when the case cannot run on this machine.
struct THostileCase {
  const char* Case;
  std::function<QString(const QString& Folder)> Make;
  TThrough Through;
  const char* Reason; // part of the message; nullptr when the file reads
};

// What is read is thrown away: the test needs to know only whether the call throws and with which
// message.
void Open(const QString& File, TThrough Through)
{
  switch (Through) {
  case TThrough::Workbook:
    LoadWorkbook(File);
    break;
  case TThrough::SmallBounds: {
    // The bounds sit just below what the cases bring: 1001 cells or shared texts, 4 sheets, and
    // 1200 KB of filler against 1024 KB.
    TXlsxLimits limits;
    limits.CellsPerSheet = 1000;
    limits.SharedTexts = 1000;
    limits.Sheets = 3;
    limits.PartBytes = 1024 * 1024;
    limits.PackageBytes = 1024 * 1024;
    ReadXlsxWorkbook(File, limits);
    break;
  }
  case TThrough::DataFile: {
    TDbConnection connection;
    connection.Open(File);
    break;
  }
  }
}

// Spaces between elements keep the XML well formed and deflate to almost nothing, so only a count
// of the inflated bytes can notice them. One Filler is 600 KB and fits a part of 1 MB; two do not.
const QByteArray Filler(600 * 1024, ' ');

// A worksheet of about 5 KB whose one cell would expand to 10^40 characters
// through forty levels of entities, each naming the one before ten times.
QByteArray EntityBomb()
{
  QByteArray dtd = R"(<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY e0 "lol">)";
  // Level 1 names e0 ten times, level 2 names e1 ten times and so stands for a hundred e0. Nothing
  // is expanded while this text is built, which keeps it small.
  for (int level = 1; level <= 40; ++level) {
    dtd += "<!ENTITY e" + QByteArray::number(level) + " \"";
    for (int i = 0; i < 10; ++i)
      dtd += "&e" + QByteArray::number(level - 1) + ";";
    dtd += "\">";
  }
  return dtd + R"(]><worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&e40;</t></is></c></row>)"
               "</sheetData></worksheet>";
}

// A case with nullptr as Reason has to be read; the others must fail with a message containing the
// text given. Where a file breaks more than one rule, the text also fixes which one is reported:
// 2,000 sheets on one part must be refused for their number, not for the shared part.
const THostileCase Cases[] = {
    {"row two thousand million",
     [](const QString& F) { return Package(F, OneSheet(R"(<row r="2000000000"><c><v>1</v></c></row>)")); },
     TThrough::Workbook, "the row number \"2000000000\" lies outside a worksheet"},
    {"row after the largest int",
     [](const QString& F) { return Package(F, OneSheet(R"(<row r="2147483647"/><row><c><v>1</v></c></row>)")); },
     TThrough::Workbook, "the row number \"2147483647\""},
    {"row after the last row",
     [](const QString& F) { return Package(F, OneSheet(R"(<row r="1048576"/><row><c><v>1</v></c></row>)")); },
     TThrough::Workbook, "lies beyond the last row"},
    {"column XFD on 40,000 rows, read",
     [](const QString& F) {
       // XFD is column 16384, so a full grid would have 40,000 * 16,384 = 655,360,000 places for
       // 40,000 values. This case has to be read, so the cost must follow the cells given and not
       // the area they span.
       return Package(F, OneSheet(Repeated(R"(<row r="%1"><c r="XFD%1"><v>1</v></c></row>)", 40000)));
     },
     TThrough::Workbook, nullptr},
    {"column XFD on 40,000 rows, as a data file",
     [](const QString& F) {
       // The same package that reads as a workbook is refused as a data file, on account of its
       // columns.
       return Package(F, OneSheet(Repeated(R"(<row r="%1"><c r="XFD%1"><v>1</v></c></row>)", 40000)));
     },
     TThrough::DataFile, "has 16384 columns"},
    {"one far cell below a wide header, as a data file",
     [](const QString& F) {
       // IU is column 9 * 26 + 21 = 255, and 1,048,576 * 255 = 267,386,880 places pass the bound
       // although the sheet holds just three cells.
       return Package(F, OneSheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="IU1"><v>2</v></c></row>)"
                                  R"(<row r="1048576"><c r="IU1048576"><v>3</v></c></row>)"));
     },
     TThrough::DataFile, "spans 1048576 rows and 255 columns, more than the 25000000 cells a data table may hold"},
    {"2,000 sheets on one part", [](const QString& F) { return SheetsOnOnePart(F, 2000); }, TThrough::Workbook,
     "it holds more than 1000 worksheets, the most a workbook may hold"},
    {"two sheets on one part", [](const QString& F) { return SheetsOnOnePart(F, 2); }, TThrough::Workbook,
     "worksheet \"S2\": the part xl/worksheets/s1.xml is used twice"},
    {"a sheet on the shared texts' part",
     [](const QString& F) {
       // The sheet's relation leads to the part that also holds the shared texts, so one part
       // would be read in two roles.
       return Package(F, {{"xl/workbook.xml", WorkbookPart(1, false)},
                          {"xl/_rels/workbook.xml.rels",
                           R"(<Relationships><Relationship Id="rId1" Target="sharedStrings.xml"/></Relationships>)"},
                          {"xl/sharedStrings.xml", "<sst><si><t>a</t></si></sst>"}});
     },
     TThrough::Workbook, "is used twice"},
    {"a sheet without its part",
     [](const QString& F) {
       // The relation is in order here, but the worksheet it leads to is not in the package.
       return Package(F,
                      {{"xl/workbook.xml", WorkbookPart(1, false)}, {"xl/_rels/workbook.xml.rels", RelationsPart(1)}});
     },
     TThrough::Workbook, "worksheet \"S1\": its part xl/worksheets/s1.xml is missing"},
    {"malformed cell references",
     [](const QString& F) {
       // 1B, C0, ÄD1 and E1x are all malformed; the message has to name the first of them.
       return Package(F, OneSheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="1B"><v>2</v></c><c r="C0"><v>3</v></c>)"
                                  R"(<c r="ÄD1"><v>4</v></c><c r="E1x"><v>5</v></c><c r="F1"><v>6</v></c></row>)"));
     },
     TThrough::Workbook, "worksheet \"S1\": the cell reference \"1B\" is malformed"},
    {"column beyond XFD",
     [](const QString& F) { return Package(F, OneSheet(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")); },
     TThrough::Workbook, "the cell reference \"XFE1\" is malformed"},
    {"a cell given twice",
     [](const QString& F) {
       // The second B2 comes after another row has been opened in between, so comparing a cell
       // with the one just before it, or within one row element, would not find the repetition.
       return Package(
           F,
           OneSheet(R"(<row r="2"><c r="B2"><v>1</v></c></row><row r="1"/><row r="2"><c r="B2"><v>2</v></c></row>)"));
     },
     TThrough::Workbook, "the cell B2 is given twice"},
    {"a cell outside a row", [](const QString& F) { return Package(F, OneSheet(R"(<c r="A1"><v>1</v></c>)")); },
     TThrough::Workbook, "a cell stands outside a row"},
    {"a 5 KB worksheet of nested entities",
     [](const QString& F) {
       QList<TPart> parts = OneSheet({});
       // Takes the place of the worksheet, the last part from OneSheet. The message wanted speaks
       // of the declaration, not of the size the entities would reach.
       parts.last().Bytes = EntityBomb();
       return Package(F, parts);
     },
     TThrough::Workbook, "worksheet \"S1\": the part xl/worksheets/s1.xml declares a document type"},
    {"a sheet whose relation is not listed",
     [](const QString& F) {
       // Two sheets but one relation: S2 names rId2, which is defined nowhere.
       return Package(F, {{"xl/workbook.xml", WorkbookPart(2, false)},
                          {"xl/_rels/workbook.xml.rels", RelationsPart(1)},
                          {"xl/worksheets/s1.xml", "<worksheet/>"}});
     },
     TThrough::Workbook, "worksheet \"S2\": its relation \"rId2\" names no part"},
    {"a shared text cell naming no number",
     [](const QString& F) {
       // A cell of type s holds the index of a shared text, and the word "first" is no index. The
       // list itself is present, so the fault can lie only in the cell.
       QList<TPart> parts = OneSheet(R"(<row r="1"><c r="C1" t="s"><v>first</v></c></row>)");
       parts << TPart{"xl/sharedStrings.xml", "<sst><si><t>a</t></si></sst>"};
       return Package(F, parts);
     },
     TThrough::Workbook, "the cell C1 names no shared text"},
    {"a stored part altered", AlteredStoredPart, TThrough::Workbook, "the part xl/worksheets/s1.xml is damaged"},
    {"cells beyond the bound",
     [](const QString& F) { return Package(F, OneSheet("<row>" + Repeated("<c><v>%1</v></c>", 1001) + "</row>")); },
     TThrough::SmallBounds, "it holds more than 1000 cells, the most a worksheet may hold"},
    {"shared texts beyond the bound",
     [](const QString& F) {
       QList<TPart> parts = OneSheet({});
       parts << TPart{"xl/sharedStrings.xml", "<sst>" + Repeated("<si><t>%1</t></si>", 1001) + "</sst>"};
       return Package(F, parts);
     },
     TThrough::SmallBounds, "more than 1000 shared texts"},
    {"sheets beyond the bound",
     [](const QString& F) {
       // No worksheet part is in the package at all, so the number of sheets has to be checked
       // before their parts are looked up.
       return Package(F,
                      {{"xl/workbook.xml", WorkbookPart(4, false)}, {"xl/_rels/workbook.xml.rels", RelationsPart(4)}});
     },
     TThrough::SmallBounds, "more than 3 worksheets"},
    {"a part inflating beyond the bound",
     [](const QString& F) { return Package(F, OneSheet("<row><c><v>1</v></c></row>" + Filler + Filler)); },
     TThrough::SmallBounds, "the part xl/worksheets/s1.xml holds more than 1 MB, the most one part may hold"},
    {"parts inflating beyond the package bound",
     [](const QString& F) {
       // Each part is about 600 KB and keeps within PartBytes; only the sum of about 1200 KB
       // passes PackageBytes.
       QList<TPart> parts = OneSheet(Filler);
       parts << TPart{"xl/sharedStrings.xml", "<sst>" + Filler + "</sst>"};
       return Package(F, parts);
     },
     TThrough::SmallBounds, "its parts hold more than 1 MB together"},
    {"an old workbook with a text moved to another row",
     [](const QString& F) { return FlippedOldWorkbook(F, 1926, 3); }, TThrough::Workbook, nullptr},
    {"an old workbook whose second sheet's cells are swallowed by the record before them",
     [](const QString& F) {
       // A length of 258 makes this record reach over the cell records after it, so DIMENSION
       // still promises cells that can no longer be found.
       return ChangedOldWorkbook(F, {{SecondSheetRecordLength, 258}});
     },
     TThrough::Workbook, "worksheet \"Second\": the sheet is damaged: it names a range of cells but none can be found"},
    {"an old workbook whose second sheet holds only blank cells",
     [](const QString& F) {
       // Both text cells become blank ones. This sheet yields no values either, but its cell
       // records are still there, so it must be read and not be taken for damaged like the case
       // before.
       return ChangedOldWorkbook(F, {{SecondSheetTexts[0], BlankCell}, {SecondSheetTexts[1], BlankCell}});
     },
     TThrough::Workbook, nullptr},
    {"an old workbook whose records lose their order", [](const QString& F) { return FlippedOldWorkbook(F, 2014, 0); },
     TThrough::Workbook, "its records run past the end of the workbook"},
    {"Access file cut at 1,507,328 bytes", [](const QString& F) { return DamagedAccessFile(F, 1507328, 0); },
     TThrough::DataFile, "is damaged"},
    {"Access table list pointing at itself", [](const QString& F) { return DamagedAccessFile(F, 1 << 30, 2); },
     TThrough::DataFile, "its table list points at page 2"},
    {"Access table list pointing beyond the file",
     [](const QString& F) { return DamagedAccessFile(F, 1 << 30, 99999); }, TThrough::DataFile,
     "page 99999, which lies beyond its end"},
};

} // namespace

// Each file opens through the routines the user's commands use and ends in
// its data or in a message that names the file; nothing beside it changes.
TEST(HostileWorkbook, EachCaseEndsInItsDataOrAMessageNamingTheFile)
{
  for (const THostileCase& hostile : Cases) {
    SCOPED_TRACE(hostile.Case);
    QTemporaryDir folder;
    const QString file = hostile.Make(folder.path());
    if (file.isEmpty()) {
      std::cout << "  " << hostile.Case << ": skipped, the Access fixtures are not on this machine\n";
      continue;
    }
    // Taken after Make, so that the hostile file itself is part of what must not change; a
    // temporary file left behind by a reader would show as well.
    const QMap<QString, QByteArray> before = TreeOf(folder.path());
    try {
      Open(file, hostile.Through);
      // Getting here means that the file was read, which is right only for a case without a
      // Reason.
      EXPECT_EQ(hostile.Reason, nullptr) << "the file was read";
    } catch (const EKXError& error) {
      EXPECT_TRUE(error.Message().contains(file)) << error.Message().toStdString();
      // A case that should have been read has no Reason and fails here. An exception that is not
      // an EKXError is not caught above and fails the test as well.
      EXPECT_TRUE(hostile.Reason && error.Message().contains(QString::fromUtf8(hostile.Reason)))
          << error.Message().toStdString();
    }
    EXPECT_EQ(TreeOf(folder.path()), before);
  }
}

TEST(HostileWorkbook, NumbersOutsideExcelsDatesStayNumbersOrText)
{
  QTemporaryDir folder;
  // The cells carry no reference, so they take columns 0 to 3 in turn. Style 1 is the date format
  // of OneSheet, so each value is offered as a date and only the last one can become one.
  const QString file = Package(folder.path(), OneSheet(R"(<row r="1"><c s="1"><v>1e300</v></c><c s="1"><v>inf</v></c>)"
                                                       R"(<c s="1"><v>-1</v></c><c s="1"><v>2958465</v></c></row>)"));
  const TWorksheet sheet = LoadWorkbook(file).Sheets.value(0);
  EXPECT_EQ(sheet.Cell(0, 0), QVariant(1e300));
  EXPECT_EQ(sheet.Cell(0, 1), QVariant("inf"));
  EXPECT_EQ(sheet.Cell(0, 2), QVariant(-1.0));
  // 2958465 is Excel's serial number for the last day it can show, so this is the upper edge of
  // the range.
  EXPECT_EQ(sheet.Cell(0, 3), QVariant(QDate(9999, 12, 31)));
}

TEST(HostileWorkbook, FarCellsAreKeptWithoutTheEmptyPlacesBeforeThem)
{
  QTemporaryDir folder;
  const QString file = Package(folder.path(), OneSheet(R"(<row r="1048576"><c r="XFD1048576"><v>7</v></c></row>)"));
  const TWorksheet sheet = LoadWorkbook(file).Sheets.value(0);
  // The counts reach out to the far cell while Cells() holds that cell alone. Indexes start at
  // zero, so XFD1048576 is row 1048575 and column 16383.
  EXPECT_EQ(sheet.RowCount(), 1048576);
  EXPECT_EQ(sheet.ColumnCount(), 16384);
  EXPECT_EQ(sheet.Cells().size(), 1);
  EXPECT_EQ(sheet.Cell(1048575, 16383), QVariant(7.0));
}

TEST(HostileWorkbook, SparseSheetWritesBackOnlyItsCells)
{
  QTemporaryDir folder;
  const QString file = Package(
      folder.path(),
      OneSheet(Repeated(R"(<row r="%1"><c r="A%1" t="inlineStr"><is><t>x</t></is></c><c r="XFD%1"><v>1</v></c></row>)",
                        40000)));
  const TWorkbook book = LoadWorkbook(file);
  WriteXlsxWorkbook(book, folder.filePath("again.xlsx"));
  const TWorksheet again = LoadWorkbook(folder.filePath("again.xlsx")).Sheets.value(0);
  // 40,000 rows with one cell in column A and one in XFD make 80,000. A larger number would mean
  // that the empty places between them had been written as cells.
  EXPECT_EQ(again.Cells().size(), 80000);
  EXPECT_EQ(again.Cell(39999, 16383), QVariant(1.0));
}

// A data file keeps what can be read of a workbook with a damaged cell (a
// formula's result among them), worksheet or number format, and one warning
// names the parts left out;
// read for rewriting (above) the same workbooks are refused whole.
TEST(HostileWorkbook, ADataFileLeavesOutTheDamagedPartsAndNamesThem)
{
  // Within this test the table hides the one of the same name above. Tables must be listed in
  // sorted order, since the names found are sorted before they are compared, and LeftOut is the
  // part of the warning that names what is missing.
  const struct {
    const char* Case;
    std::function<QString(const QString& Folder)> Make;
    QStringList Tables;
    const char* LeftOut;
  } Cases[] = {
      {"a shared text cell naming no number",
       [](const QString& F) {
         // B1 stands between two readable cells, and C1 uses the same list of shared texts with
         // the valid index 0, so the table S1$ has to survive the loss of B1.
         QList<TPart> parts = OneSheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="s"><v>first</v></c>)"
                                       R"(<c r="C1" t="s"><v>0</v></c></row>)");
         parts << TPart{"xl/sharedStrings.xml", "<sst><si><t>a</t></si></sst>"};
         return Package(F, parts);
       },
       {"S1$"},
       "worksheet \"S1\": the cell B1 names no shared text"},
      {"a sheet whose relation id is empty",
       [](const QString& F) {
         // Written out in full because WorkbookPart gives each sheet a relation id, and here that
         // of S2 has to be empty.
         return Package(F, {{"xl/workbook.xml", R"(<workbook xmlns:r="r"><sheets><sheet name="S1" sheetId="1" )"
                                                R"(r:id="rId1"/><sheet name="S2" sheetId="2" r:id=""/></sheets>)"
                                                R"(</workbook>)"},
                            {"xl/_rels/workbook.xml.rels", RelationsPart(1)},
                            {"xl/worksheets/s1.xml", R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c>)"
                                                     R"(</row></sheetData></worksheet>)"}});
       },
       {"S1$"},
       "worksheet \"S2\": it names no part"},
      {"an old workbook whose second sheet names cells it has lost",
       [](const QString& F) {
         // The same change as in the table above, where it refuses the workbook; here the first
         // sheet remains as a table.
         return ChangedOldWorkbook(F, {{SecondSheetRecordLength, 258}});
       },
       {"Names$"},
       "worksheet \"Second\": the sheet is damaged: it names a range of cells but none can be found"},
      {"an old workbook whose number format is one byte short",
       [](const QString& F) {
         // The length is raised to 11 while only ten characters are there. Both sheets stay, since
         // only the number format is lost.
         return ChangedOldWorkbook(F, {{SecondFormatLength, 11}});
       },
       {"Names$", "Second$"},
       "the number format at byte 488 is damaged"},
      {"an old workbook whose formula gives a result of no known kind",
       [](const QString& F) {
         // The value is written as two bytes, so the byte after the kind byte becomes 0. The last
         // argument takes the place of the default 512, because this workbook's stream starts
         // elsewhere.
         return ChangedOldWorkbook(F, {{KindsTrueFormulaResult, 5}},
                                   QStringLiteral("platform/workbooks/libreoffice-kinds-chartsheet.xls"), 1536);
       },
       {"Kinds$", "Numbers$"},
       "worksheet \"Kinds\": the cell B4 holds a formula result of an unknown kind (5)"},
  };
  for (const auto& damaged : Cases) {
    SCOPED_TRACE(damaged.Case);
    QTemporaryDir folder;
    const QString file = damaged.Make(folder.path());
    EXPECT_THROW(LoadWorkbook(file), EWorkbookError);
    // Has to stand between LoadWorkbook and Open, so that the count below takes in only what
    // opening the data file shows.
    TestPresenter().Reset();
    TDbConnection connection;
    connection.Open(file);
    QStringList tables = connection.GetTableNames();
    tables.sort();
    EXPECT_EQ(tables, damaged.Tables);
    // Fatal on purpose: first() must not be called on an empty list. More than one message fails
    // too, as all the damage belongs in a single warning.
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    const QString told = TestPresenter().Shown().first().Text;
    EXPECT_TRUE(told.contains(file) && told.contains(QString::fromUtf8(damaged.LeftOut))) << told.toStdString();
  }
}
