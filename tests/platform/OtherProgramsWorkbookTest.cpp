#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/sheet/CellFormats.h"
#include "platform/sheet/Workbook.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/CompoundFiles.h"
#include "support/TestFiles.h"
#include "support/ZipFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

// Workbooks as other programs write them, each made here with the one trait
// that the readers once read differently from those programs.

namespace {

QByteArray U16(quint16 Value)
{
  QByteArray bytes(2, '\0');
  qToLittleEndian(Value, bytes.data());
  return bytes;
}

QByteArray U32(quint32 Value)
{
  QByteArray bytes(4, '\0');
  qToLittleEndian(Value, bytes.data());
  return bytes;
}

QByteArray Double(double Value)
{
  quint64 bits = 0;
  std::memcpy(&bits, &Value, sizeof bits);
  QByteArray bytes(8, '\0');
  qToLittleEndian(bits, bytes.data());
  return bytes;
}

QByteArray Biff(quint16 Type, const QByteArray& Data)
{
  return U16(Type) + U16(quint16(Data.size())) + Data;
}

QByteArray Bof(quint16 Kind)
{
  return Biff(0x0809, U16(0x0600) + U16(Kind) + U16(0x0DBB) + U16(0x07CC) + QByteArray(8, '\0'));
}

// The range of cells a worksheet names: rows First to one before End,
// columns A to C.
QByteArray Dimension(quint32 FirstRow, quint32 EndRow)
{
  return Biff(0x0200, U32(FirstRow) + U32(EndRow) + U16(0) + U16(3) + U16(0));
}

// The compound file of an Excel 97 workbook with one worksheet "Data" that
// holds SheetRecords; Globals go before its sheet list.
QByteArray Excel97Workbook(const QByteArray& SheetRecords, const QByteArray& Globals = {})
{
  const QByteArray eof = Biff(0x000A, {});
  const auto sheetList = [](quint32 Offset) {
    return Biff(0x0085, U32(Offset) + U16(0) + QByteArray(1, '\x04') + QByteArray(1, '\0') + "Data");
  };
  QByteArray styles;
  for (int i = 0; i < 16; ++i)
    styles += Biff(0x00E0, U16(0) + U16(0) + U16(i < 15 ? 0xFFF5 : 0x0001) + QByteArray(14, '\0'));
  const QByteArray head = Bof(0x0005) + Biff(0x0042, U16(1200)) + Globals + styles;
  const quint32 sheetOffset = quint32(head.size() + sheetList(0).size() + eof.size());
  const QByteArray stream = head + sheetList(sheetOffset) + eof + Bof(0x0010) + SheetRecords + eof;
  return CompoundFile({{QStringLiteral("Workbook"), stream}});
}

// A ROW record for row Row whose cells run from column First to one before
// End; a row that is only formatted names none (First == End).
QByteArray RowRecord(quint16 Row, quint16 First, quint16 End)
{
  return Biff(0x0208, U16(Row) + U16(First) + U16(End) + U16(0x0140) + U16(0) + U16(0) + U16(0x01C0) + U16(0x000F));
}

// A comment on the cell at Row, Column by "Ann".
QByteArray NoteRecord(quint16 Row, quint16 Column)
{
  return Biff(0x001C,
              U16(Row) + U16(Column) + U16(0) + U16(1) + U16(3) + QByteArray(1, '\0') + "Ann" + QByteArray(1, '\0'));
}

enum class TFormulaRecord : quint16 { Excel97 = 0x0006, Excel3 = 0x0206, Excel4 = 0x0406 };

// A formula at Row, Column whose saved result is Result (8 bytes) and whose
// tokens are Tokens; Excel 3 and 4 records have no field for shared formulas.
QByteArray FormulaRecord(TFormulaRecord Kind, quint16 Row, quint16 Column, const QByteArray& Result,
                         const QByteArray& Tokens)
{
  const QByteArray head = U16(Row) + U16(Column) + U16(0x000F) + Result + U16(0x0002);
  const QByteArray chain = Kind == TFormulaRecord::Excel97 ? U32(0) : QByteArray();
  return Biff(quint16(Kind), head + chain + U16(quint16(Tokens.size())) + Tokens);
}

QByteArray NumberFormula(TFormulaRecord Kind, quint16 Row, double Number)
{
  return FormulaRecord(Kind, Row, 1, Double(Number), QByteArray(1, '\x1F') + Double(Number));
}

// A formula whose result is Text, given in the STRING record after it.
QByteArray TextFormula(TFormulaRecord Kind, quint16 Row, const QByteArray& Text)
{
  const QByteArray textResult("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
  const QByteArray token = QByteArray(1, '\x17') + char(Text.size()) + QByteArray(1, '\0') + Text;
  return FormulaRecord(Kind, Row, 2, textResult, token) +
         Biff(0x0207, U16(quint16(Text.size())) + QByteArray(1, '\0') + Text);
}

QByteArray TrueFormula(TFormulaRecord Kind, quint16 Row)
{
  return FormulaRecord(Kind, Row, 0, QByteArray("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8), QByteArray("\x1D\x01", 2));
}

const QString ContentTypes = QStringLiteral(
    R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/)"
    R"(vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/)"
    R"(vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)");

constexpr char Relationships[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char SpreadsheetMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The parts of an .xlsx of one worksheet "Data" holding Rows, by the names
// given (the part names the relationships give in other capitals where the
// caller asks), with Styles and SharedTexts where given.
QList<TCraftedEntry> OneSheetParts(const QByteArray& Rows, const QByteArray& Styles = {},
                                   const QByteArray& SharedTexts = {})
{
  const QByteArray relationship =
      QByteArray("<Relationship Id=\"%1\" Type=\"") + Relationships + "/%2\" Target=\"%3\"/>";
  const auto relation = [&](const char* Id, const char* Type, const char* Target) {
    return QString::fromUtf8(relationship)
        .arg(QString::fromUtf8(Id), QString::fromUtf8(Type), QString::fromUtf8(Target))
        .toUtf8();
  };
  QByteArray workbookRelations =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
      relation("rId1", "worksheet", "worksheets/sheet1.xml");
  if (!Styles.isEmpty())
    workbookRelations += relation("rId2", "styles", "styles.xml");
  if (!SharedTexts.isEmpty())
    workbookRelations += relation("rId3", "sharedStrings", "sharedStrings.xml");
  QList<TCraftedEntry> parts = {
      {"[Content_Types].xml", ContentTypes.toUtf8()},
      {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                          relation("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
      {"xl/workbook.xml", QByteArray("<workbook xmlns=\"") + SpreadsheetMain + "\" xmlns:r=\"" + Relationships +
                              "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", workbookRelations + "</Relationships>"},
      {"xl/worksheets/sheet1.xml",
       QByteArray("<worksheet xmlns=\"") + SpreadsheetMain + "\"><sheetData>" + Rows + "</sheetData></worksheet>"}};
  if (!Styles.isEmpty())
    parts << TCraftedEntry{"xl/styles.xml",
                           QByteArray("<styleSheet xmlns=\"") + SpreadsheetMain + "\">" + Styles + "</styleSheet>"};
  if (!SharedTexts.isEmpty())
    parts << TCraftedEntry{"xl/sharedStrings.xml",
                           QByteArray("<sst xmlns=\"") + SpreadsheetMain + "\">" + SharedTexts + "</sst>"};
  return parts;
}

class OtherProgramsWorkbook : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    TestPresenter().Reset();
  }

  QString Write(const QString& Name, const QByteArray& Bytes)
  {
    const QString file = FFolder.filePath(Name);
    WriteTestFile(file, Bytes);
    return file;
  }

  QString WritePackage(const QString& Name, const QList<TCraftedEntry>& Parts)
  {
    const QString file = FFolder.filePath(Name);
    WriteCraftedArchive(file, Parts);
    return file;
  }

  // The workbook's tables as the data layer lists them when the user opens
  // it; ShownBoxes counts the message boxes that opening showed.
  QStringList DataTables(const QString& File, qsizetype& ShownBoxes)
  {
    TestPresenter().Reset();
    TDbConnection connection;
    connection.Open(File);
    ShownBoxes = TestPresenter().Shown().size();
    return connection.GetTableNames();
  }

  QTemporaryDir FFolder;
};

} // namespace

// Excel writes the range of a sheet to span its formatted rows and its
// comments too: such a sheet without a value is empty, read whole for
// rewriting and opened as a data file without a warning. Row records that
// name cells the sheet does not hold still tell of lost cells.
TEST_F(OtherProgramsWorkbook, SheetOfFormattedRowsOrCommentsAloneIsEmptyNotDamaged)
{
  const struct {
    const char* Case;
    QByteArray Records;
    bool Damaged;
  } cases[] = {
      {"rows given a height and a format", Dimension(0, 5) + RowRecord(0, 0, 0) + RowRecord(4, 0, 0), false},
      {"comments on cells without values", Dimension(1, 4) + NoteRecord(1, 0) + NoteRecord(3, 2), false},
      {"a row naming three cells that are gone", Dimension(0, 5) + RowRecord(0, 0, 3), true},
  };
  for (const auto& sheet : cases) {
    SCOPED_TRACE(sheet.Case);
    const QString file = Write(QStringLiteral("formats.xls"), Excel97Workbook(sheet.Records));
    if (sheet.Damaged) {
      EXPECT_THROW(LoadWorkbook(file), EWorkbookError);
      continue;
    }
    const TWorkbook book = LoadWorkbook(file);
    ASSERT_EQ(book.Sheets.size(), 1);
    EXPECT_EQ(book.Sheets[0].Name, QStringLiteral("Data"));
    EXPECT_TRUE(book.Sheets[0].Cells().isEmpty());
    EXPECT_TRUE(book.LeftOut.isEmpty()) << book.LeftOut.join('\n').toStdString();
    qsizetype shown = 0;
    DataTables(file, shown);
    EXPECT_EQ(shown, 0);
  }
}

// The formula records of Excel 3 and 4, which some programs write into
// Excel 97 workbooks, give their saved results as Excel 97's do; xlrd reads
// the same values from this workbook (checked once).
TEST_F(OtherProgramsWorkbook, OldStyleFormulaRecordsGiveTheirSavedResults)
{
  QByteArray records = Dimension(0, 3);
  const TFormulaRecord kinds[] = {TFormulaRecord::Excel97, TFormulaRecord::Excel3, TFormulaRecord::Excel4};
  for (quint16 row = 0; row < 3; ++row)
    records += TrueFormula(kinds[row], row) + NumberFormula(kinds[row], row, 2.5 + row) +
               TextFormula(kinds[row], row, "row " + QByteArray::number(row + 1));
  const TWorkbook book = LoadWorkbook(Write(QStringLiteral("formulas.xls"), Excel97Workbook(records)));
  ASSERT_EQ(book.Sheets.size(), 1);
  const TWorksheet& sheet = book.Sheets[0];
  EXPECT_EQ(sheet.Cells().size(), 9);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(sheet.Cell(row, 0), QVariant(true));
    EXPECT_EQ(sheet.Cell(row, 1), QVariant(2.5 + row));
    EXPECT_EQ(sheet.Cell(row, 2), QVariant(QStringLiteral("row %1").arg(row + 1)));
  }
}

// A workbook a password locks, encrypted whole (an .xlsx kept in a compound
// file of its key and its encrypted package) or an .xls marked so in its
// records, gets the message for protected files, and the data layer calls it
// protected instead of unreadable.
TEST_F(OtherProgramsWorkbook, PasswordLockedWorkbookGetsTheMessageForProtectedFiles)
{
  const QByteArray filePass = Biff(0x002F, U16(1) + U16(1) + U16(1) + QByteArray(48, '\0'));
  const struct {
    const char* Case;
    QString Name;
    QByteArray Bytes;
  } cases[] = {
      {"an encrypted .xlsx", QStringLiteral("locked.xlsx"), EncryptedWorkbook()},
      {"an .xls with a password", QStringLiteral("locked.xls"),
       Excel97Workbook(Dimension(0, 1) + NumberFormula(TFormulaRecord::Excel97, 0, 1), filePass)},
  };
  for (const auto& locked : cases) {
    SCOPED_TRACE(locked.Case);
    const QString file = Write(locked.Name, locked.Bytes);
    try {
      LoadWorkbook(file);
      ADD_FAILURE() << "the workbook was read";
    } catch (const EWorkbookPasswordError& error) {
      EXPECT_EQ(error.Message(), QStringLiteral("The original file has a password or cannot be converted."));
    }
    try {
      TDbConnection connection;
      connection.Open(file);
      ADD_FAILURE() << "the data file was opened";
    } catch (const EDatabaseError& error) {
      EXPECT_EQ(error.Kind(), TDbErrorKind::PasswordProtected);
    }
  }
}

// Part names in a package are the same whatever their capitals, as the
// package standard has it: a workbook whose parts are stored in other
// capitals than its relationships name them reads whole. (LibreOffice finds
// shared texts so stored too, checked once.)
TEST_F(OtherProgramsWorkbook, PartsAreFoundWhateverTheirCapitals)
{
  QList<TCraftedEntry> parts = OneSheetParts(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>7</v></c></row>)",
                                             {}, "<si><t>shared</t></si>");
  for (TCraftedEntry& part : parts) {
    if (part.Name == "xl/workbook.xml")
      part.Name = "xl/Workbook.xml";
    else if (part.Name == "xl/_rels/workbook.xml.rels")
      part.Name = "XL/_rels/Workbook.xml.rels";
    else if (part.Name == "xl/worksheets/sheet1.xml")
      part.Name = "xl/Worksheets/Sheet1.XML";
    else if (part.Name == "xl/sharedStrings.xml")
      part.Name = "xl/SharedStrings.xml";
  }
  const TWorkbook book = LoadWorkbook(WritePackage(QStringLiteral("capitals.xlsx"), parts));
  ASSERT_EQ(book.Sheets.size(), 1);
  EXPECT_EQ(book.Sheets[0].Cell(0, 0), QVariant(QStringLiteral("shared")));
  EXPECT_EQ(book.Sheets[0].Cell(0, 1), QVariant(7.0));
  EXPECT_TRUE(book.LeftOut.isEmpty());
}

// A shared-text cell with an empty value is an empty cell, as other programs
// read it: no part is left out and nothing is told.
TEST_F(OtherProgramsWorkbook, EmptySharedTextCellIsEmptyWithoutAWarning)
{
  const QString file = WritePackage(
      QStringLiteral("empty-texts.xlsx"),
      OneSheetParts(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v/></c><c r="C1" t="s"><v></v></c>)"
                    R"(<c r="D1" t="s"><v> </v></c><c r="E1"><v>5</v></c></row>)",
                    {}, "<si><t>name</t></si>"));
  const TWorkbook book = LoadWorkbook(file);
  ASSERT_EQ(book.Sheets.size(), 1);
  EXPECT_EQ(book.Sheets[0].Cells().size(), 2);
  EXPECT_EQ(book.Sheets[0].Cell(0, 4), QVariant(5.0));
  EXPECT_TRUE(book.LeftOut.isEmpty());
  qsizetype shown = 0;
  EXPECT_EQ(DataTables(file, shown), QStringList{QStringLiteral("Data$")});
  EXPECT_EQ(shown, 0);
}

// A zero in a column of dates shows as the section of the number format
// that applies to it: nothing where that section shows no digit of a zero,
// a date where the format's sections for numbers end before a section for
// texts. The expected values are what LibreOffice Calc 7.4 shows for this
// workbook (saved as text "as shown"), checked once and written here, as no
// test depends on LibreOffice; a date here is the reader's day 0, the time
// 00:00.
TEST_F(OtherProgramsWorkbook, ZeroInADateColumnShowsAsItsFormatSectionSays)
{
  const QVariant day0(QTime(0, 0));
  const struct {
    const char* Code;
    double Number;
    QVariant Shown;
  } cases[] = {
      {"dd/mm/yyyy;;", 0, {}},
      {"dd/mm/yyyy;;#", 0, {}},
      {"dd/mm/yyyy;;?", 0, {}},
      {"dd/mm/yyyy;;[Red]", 0, {}},
      {"dd/mm/yyyy;;@;@", 0, {}},
      {"[h]:mm;;", 0, {}},
      {"[=0]\"\";dd/mm/yyyy", 0, {}},
      {"[<1]\"\";yyyy-mm-dd", 0.5, {}},
      {"dd/mm/yyyy;;-", 0, QStringLiteral("-")},
      {"dd/mm/yyyy;;\\-", 0, QStringLiteral("-")},
      {"dd/mm/yyyy;;_-* \"-\"??_-", 0, QStringLiteral("-")},
      {"[>0]dd/mm/yyyy;[<0]\"neg\";\"zero\"", 0, QStringLiteral("zero")},
      {"dd/mm/yyyy;;General", 0, 0.0},
      {"yyyy-mm-dd;;0", 0, 0.0},
      {"dd/mm/yyyy;;0;@", 0, 0.0},
      {"dd/mm/yyyy;;@", 0, day0},
      {"dd/mm/yyyy;;@", -1, {}},
      {"dd/mm/yyyy;@;", 0, day0},
      {"yyyy-mm-dd;", 0, day0},
      {"yyyy-mm-dd;", -1, {}},
      {"dd/mm/yyyy;;", 44000, QDate(2020, 6, 18)},
  };
  QByteArray formats, styles = R"(<xf numFmtId="0"/>)", rows;
  for (int i = 0; i < int(std::size(cases)); ++i) {
    formats += QStringLiteral(R"(<numFmt numFmtId="%1" formatCode="%2"/>)")
                   .arg(164 + i)
                   .arg(QString::fromUtf8(cases[i].Code).toHtmlEscaped())
                   .toUtf8();
    styles += QStringLiteral(R"(<xf numFmtId="%1" applyNumberFormat="1"/>)").arg(164 + i).toUtf8();
    rows += QStringLiteral(R"(<row r="%1"><c r="A%1" s="%2"><v>%3</v></c></row>)")
                .arg(i + 1)
                .arg(i + 1)
                .arg(cases[i].Number)
                .toUtf8();
  }
  const TWorkbook book = LoadWorkbook(
      WritePackage(QStringLiteral("zeros.xlsx"),
                   OneSheetParts(rows, "<numFmts>" + formats + "</numFmts><cellXfs>" + styles + "</cellXfs>")));
  ASSERT_EQ(book.Sheets.size(), 1);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(testing::Message() << cases[i].Code << " of " << cases[i].Number);
    EXPECT_EQ(book.Sheets[0].Cell(i, 0), cases[i].Shown);
    EXPECT_EQ(NumberCellValue(cases[i].Number, NumberKindOfFormat(164, QString::fromUtf8(cases[i].Code)),
                              QString::fromUtf8(cases[i].Code), false),
              cases[i].Shown);
  }
}
