/*
 * Checks how dBase, Paradox and HTML files open as read-only tables. Most tests write a file into
 * a temporary folder with the table writers or from literal bytes, sometimes damage it or its memo
 * file, then open it through TDbConnection and compare what RowsOf reads back. Files that must not
 * open go through ExpectRefused, which also compares the file and its folder before and after. The
 * cell rules of HTML are tested on the parser alone, without a connection. The legacy code page
 * and the message presenter are shared by the tests, so the code sets or resets them around their
 * use.
 */
#include "platform/LegacyCodePage.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/HtmlTableImporter.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/DataTableFiles.h"
#include "support/ScopedState.h"
#include "support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each field is a name, a dBase type letter and a width: C is text, N a number, D a date and L a
// logical value. Both the dBase and the Paradox writer take this same list.
const QList<TTestField> AddressFields{
    {QString::fromUtf8("이름"), 'C', 20}, {"ZIP", 'C', 5}, {"Visits", 'N', 10}, {"Since", 'D', 8}, {"Member", 'L', 1}};
// Values are given as texts in the order of AddressFields, dates as year, month and day without
// separators. Lee's empty visits and date stand for fields without a value.
const QList<QStringList> AddressRows{{QString::fromUtf8("김철수"), "01234", "3", "20240131", "T"},
                                     {"Lee", "98765", "", "", "F"}};

// Reads the whole table in the order the query returns it, one list of values per record. The
// values stay QVariants, so a caller can tell a null from an empty text. Table goes between
// brackets unescaped and so must not contain a closing bracket.
QList<QVariantList> RowsOf(TDbConnection& Data, const QString& Table)
{
  QList<QVariantList> Rows;
  QSqlQuery Query = Data.Select(QStringLiteral("SELECT * FROM [%1]").arg(Table));
  while (Query.next()) {
    QVariantList Row;
    for (int Column = 0; Column < Query.record().count(); ++Column)
      Row << Query.value(Column);
    Rows << Row;
  }
  return Rows;
}

// Opening File fails with a reason that names it and says Reason; the file
// stays as it was and nothing is left beside it.
void ExpectRefused(const QString& File, const QString& Reason = {})
{
  // The bytes and the folder listing are taken before the open, so damage must be done before this
  // function is called; a file removed later would count as a change.
  const QByteArray Bytes = ReadTestFile(File);
  const QDir Folder = QFileInfo(File).dir();
  const QStringList Before = Folder.entryList(QDir::Files);
  TDbConnection Data;
  try {
    Data.Open(File);
    // Unlike FAIL, this does not return, so the checks after the try block still run when the file
    // opens by mistake.
    ADD_FAILURE() << "opened";
  } catch (const EDatabaseError& Error) {
    EXPECT_EQ(Error.Kind(), TDbErrorKind::UnreadableFormat);
    EXPECT_TRUE(Error.Message().contains(File)) << Error.Message().toStdString();
    // With the default Reason this check holds for any message, as every string contains the empty
    // one; such callers test only the kind and the file name.
    EXPECT_TRUE(Error.Message().contains(Reason)) << Error.Message().toStdString();
  }
  EXPECT_FALSE(Data.Connected());
  EXPECT_EQ(ReadTestFile(File), Bytes);
  EXPECT_EQ(Folder.entryList(QDir::Files), Before);
}

} // namespace

// A dBase and a Paradox table open as one read-only table named after the
// file's title: Korean names and texts from the legacy code page, leading
// zeros kept, numbers, dates and Yes/No values typed.
TEST(DataTableReaders, DbaseAndParadoxTablesOpenAsOneTypedTable)
{
  QTemporaryDir Folder;
  // The second dot in each name shows that the table is named by what stands before the first dot:
  // "list.v1.dbf" gives "list", not "list.v1".
  const struct {
    const char* Name;
    std::function<void(const QString&)> Write;
  } Kinds[] = {{"list.v1.dbf", [](const QString& File) { WriteDbaseTable(File, AddressFields, AddressRows); }},
               {"list.v1.db", [](const QString& File) { WriteParadoxTable(File, AddressFields, AddressRows); }}};
  for (const auto& Kind : Kinds) {
    SCOPED_TRACE(Kind.Name);
    const QString File = Folder.filePath(Kind.Name);
    Kind.Write(File);
    TDbConnection Data;
    Data.Open(File);
    EXPECT_TRUE(Data.ReadOnly());
    ASSERT_EQ(Data.GetTableNames(), QStringList{"list"});
    QStringList Names;
    for (const TDbColumnInfo& Column : Data.Columns("list"))
      Names << Column.Name;
    EXPECT_EQ(Names, QStringList({QString::fromUtf8("이름"), "ZIP", "Visits", "Since", "Member"}));
    const QList<QVariantList> Rows = RowsOf(Data, "list");
    // The size is asserted, not just expected, because the lines below index into both rows and
    // would read out of range on a shorter result.
    ASSERT_EQ(Rows.size(), 2);
    EXPECT_EQ(Rows[0][0].toString(), QString::fromUtf8("김철수"));
    EXPECT_EQ(Rows[0][1].toString(), "01234");
    EXPECT_DOUBLE_EQ(Rows[0][2].toDouble(), 3);
    EXPECT_EQ(Rows[0][3].toDate(), QDate(2024, 1, 31));
    EXPECT_TRUE(Rows[0][4].toBool());
    EXPECT_EQ(Rows[1][0].toString(), "Lee");
    // An empty number must come back as null; a reader that turned it into 0 would fail here.
    EXPECT_TRUE(Rows[1][2].isNull());
    EXPECT_FALSE(Rows[1][4].toBool());
  }
}

// Memo fields show their texts, read from the memo file beside the table
// whatever the case of its name: long Korean texts, line breaks, a text two
// records share, an empty memo; a short Paradox memo stays in the record.
TEST(DataTableReaders, MemoFieldsShowTheirTexts)
{
  QTemporaryDir Folder;
  // 300 repeats of five characters and "end" make 1503 characters, more than one 512-byte block of
  // a dBase III memo file holds. The closing "end" shows that the text was read to its last
  // character.
  const QString Long = QString::fromUtf8("긴 메모 ").repeated(300) + QStringLiteral("end");
  const QList<QStringList> Rows{
      {"Kim", Long}, {"Lee", "line one\r\nline two"}, {"Park", ""}, {"Choi", Long}, {"Jung", "abc"}};
  const QList<TTestField> Fields{{"Name", 'C', 10}, {"Note", 'M', 14}};
  const struct {
    const char* Name;
    std::function<void(const QString&)> Write;
    const char* MemoFile;
    // A null leaves the memo file under the name its writer gave it. Otherwise the file is renamed
    // to capitals after writing, which matters where file names are case-sensitive.
    const char* RenamedTo;
  } Kinds[] = {
      {"memo3.dbf", [&](const QString& File) { WriteDbaseTable(File, Fields, Rows); }, "memo3.dbt", "MEMO3.DBT"},
      {"memo4.dbf", [&](const QString& File) { WriteDbaseTable(File, Fields, Rows, TDbaseMemoStyle::Dbase4); },
       "memo4.dbt", nullptr},
      {"memofox.dbf", [&](const QString& File) { WriteDbaseTable(File, Fields, Rows, TDbaseMemoStyle::FoxPro); },
       "memofox.fpt", nullptr},
      {"memo.db", [&](const QString& File) { WriteParadoxTable(File, Fields, Rows); }, "memo.mb", "MEMO.MB"},
  };
  for (const auto& Kind : Kinds) {
    SCOPED_TRACE(Kind.Name);
    const QString File = Folder.filePath(Kind.Name);
    Kind.Write(File);
    if (Kind.RenamedTo != nullptr) {
      ASSERT_TRUE(QFile::rename(Folder.filePath(Kind.MemoFile), Folder.filePath(Kind.RenamedTo)));
    }
    TDbConnection Data;
    Data.Open(File);
    // The expected table name is the part before the first dot, so "memo3.dbf" is read as "memo3".
    const QString Table = QString::fromLatin1(Kind.Name).section(QLatin1Char('.'), 0, 0);
    const QList<QVariantList> Read = RowsOf(Data, Table);
    ASSERT_EQ(Read.size(), Rows.size());
    for (qsizetype Row = 0; Row < Rows.size(); ++Row) {
      EXPECT_EQ(Read[Row][0].toString(), Rows[Row][0]);
      EXPECT_EQ(Read[Row][1].toString(), Rows[Row][1]);
    }
    // Row 2 is Park, whose memo is empty. The comparison above would accept an empty text as well
    // as a null, since a null also converts to an empty string; this line insists on the null.
    EXPECT_TRUE(Read[2][1].isNull());
  }
}

// A memo file that is damaged, or a Paradox table's that is missing, is told
// with the table's name; nothing is written and nothing is left beside the
// files.
TEST(DataTableReaders, MissingOrDamagedMemoFilesAreTold)
{
  const QList<TTestField> Fields{{"Name", 'C', 10}, {"Note", 'M', 14}};
  // The text is 33 characters and so at least 33 bytes, more than the 20 bytes that two of the
  // cuts below leave after byte 64 and byte 4096.
  const QList<QStringList> Rows{{"Kim", QString::fromUtf8("주소가 긴 메모입니다").repeated(3)}};
  // Returns a function that shortens a memo file to the given size. The inner lambda holds Bytes
  // by value because it is called after Cut has returned. A failed ASSERT inside it leaves only
  // that lambda, not the test.
  const auto Cut = [](qint64 Bytes) {
    return [Bytes](const QString& MemoFile) {
      QFile File(MemoFile);
      ASSERT_TRUE(File.resize(Bytes));
    };
  };
  const auto Removed = [](const QString& MemoFile) { ASSERT_TRUE(QFile::remove(MemoFile)); };
  const struct {
    const char* Name;
    // Used for the dBase cases only; the Paradox writer takes no style, so the value in those rows
    // has no effect.
    TDbaseMemoStyle Style;
    std::function<void(const QString&)> Damage;
    const char* Reason;
  } Cases[] = {
      {"header.dbf", TDbaseMemoStyle::Dbase3, Cut(512), "past its end"},
      {"cut4.dbf", TDbaseMemoStyle::Dbase4, Cut(64 + 20), "runs past its end"},
      {"gone.db", TDbaseMemoStyle::Dbase3, Removed, "is missing"},
      {"cut.db", TDbaseMemoStyle::Dbase3, Cut(4096 + 20), "runs past its end"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Folder;
    const QString File = Folder.filePath(Case.Name);
    // The match includes the dot and needs the name to end there, so "header.dbf" is not taken for
    // a Paradox table.
    const bool Paradox = QString::fromLatin1(Case.Name).endsWith(QLatin1String(".db"));
    if (Paradox)
      WriteParadoxTable(File, Fields, Rows);
    else
      WriteDbaseTable(File, Fields, Rows, Case.Style);
    // The memo file has the table's name with another extension: "gone.db" has "gone.mb" and
    // "cut4.dbf" has "cut4.dbt". A FoxPro case would need ".fpt" here, as its memo file is named
    // differently.
    const QString MemoFile = File.left(File.lastIndexOf(QLatin1Char('.'))) + (Paradox ? ".mb" : ".dbt");
    // The damage comes before ExpectRefused takes its listing, so a removed memo file is already
    // absent from the state that must stay unchanged.
    Case.Damage(MemoFile);
    ExpectRefused(File, QString::fromLatin1(Case.Reason));
  }
}

// A dBase table whose memo file is missing is read with its memos empty, and
// the user is told once, whatever the memos' style and however many records
// hold one.
TEST(DataTableReaders, ADbaseTableWithoutItsMemoFileReadsWithEmptyMemos)
{
  const QList<TTestField> Fields{{"Name", 'C', 10}, {"Note", 'M', 10}};
  const QList<QStringList> Rows{{"Kim", "first memo"}, {"Lee", "second memo"}, {"Park", ""}};
  for (const auto& [Style, Memo] :
       {std::pair(TDbaseMemoStyle::Dbase3, ".dbt"), std::pair(TDbaseMemoStyle::Dbase4, ".dbt"),
        std::pair(TDbaseMemoStyle::FoxPro, ".fpt")}) {
    SCOPED_TRACE(Memo);
    QTemporaryDir Folder;
    const QString File = Folder.filePath("list.dbf");
    WriteDbaseTable(File, Fields, Rows, Style);
    const QString MemoFile = Folder.filePath(QStringLiteral("list") + Memo);
    ASSERT_TRUE(QFile::remove(MemoFile));
    // The presenter keeps its messages from one pass to the next, so without the reset the count
    // of one below would include those of the style tested before.
    TestPresenter().Reset();
    TDbConnection Data;
    Data.Open(File);
    const QList<QVariantList> Read = RowsOf(Data, "list");
    ASSERT_EQ(Read.size(), Rows.size());
    for (qsizetype Row = 0; Row < Rows.size(); ++Row) {
      EXPECT_EQ(Read[Row][0].toString(), Rows[Row][0]);
      // Accepts a null as well as an empty text, so it does not settle which of the two a lost
      // memo becomes.
      EXPECT_TRUE(Read[Row][1].toString().isEmpty());
    }
    // Kim and Lee both have a memo that cannot be read, yet one message is expected for the whole
    // table. The assertion also guards the call to first() below.
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    const QString Told = TestPresenter().Shown().first().Text;
    EXPECT_TRUE(Told.contains(File) && Told.contains(MemoFile + "' is missing")) << Told.toStdString();
  }
}

// A dBase table that names no code page is read as UTF-8 where all its
// texts are UTF-8 and not all ASCII, else in the legacy code page, however
// its first records read.
TEST(DataTableReaders, ATableNamingNoCodePageIsUtf8WhereAllItsTextsAre)
{
  const QList<TTestField> Fields{{"Name", 'C', 20}};
  const struct {
    const char* Case;
    // The code page in force while the table is written: 65001 is UTF-8 and 949 is Korean.
    int WrittenIn;
    QList<QStringList> Rows;
    QByteArray LaterBytes; // replacing the last record's text after writing
    QStringList Read;
  } Cases[] = {
      {"UTF-8 beyond ASCII",
       65001,
       {{QString::fromUtf8("Привет")}, {QString::fromUtf8("홍길동")}},
       {},
       {QString::fromUtf8("Привет"), QString::fromUtf8("홍길동")}},
      {"the legacy code page",
       949,
       {{QString::fromUtf8("홍길동")}, {QString::fromUtf8("김철수")}},
       {},
       {QString::fromUtf8("홍길동"), QString::fromUtf8("김철수")}},
      {"plain ASCII", 65001, {{"Kim"}, {"Lee"}}, {}, {"Kim", "Lee"}},
      {"UTF-8 records before one in the legacy code page",
       949,
       {{"Kim"}, {"XXXXXX"}},
       EncodeCodePage(QString::fromUtf8("홍길동"), 949),
       {"Kim", QString::fromUtf8("홍길동")}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    QTemporaryDir Folder;
    const QString File = Folder.filePath("names.dbf");
    {
      // The block ends this object's life before the file is opened. The table is therefore not
      // read under the code page chosen for writing, and UTF-8 has to be recognised from the texts
      // themselves.
      const TScopedLegacyCodePage Writing(Case.WrittenIn);
      WriteDbaseTable(File, Fields, Case.Rows);
    }
    if (!Case.LaterBytes.isEmpty()) {
      QByteArray Bytes = ReadTestFile(File);
      // The six X bytes give way to three Korean syllables of two bytes each in code page 949, so
      // the record keeps its length and the rest of the file its place. This puts a text that is
      // not UTF-8 after a first record that reads as either.
      Bytes.replace("XXXXXX", Case.LaterBytes);
      WriteTestFile(File, Bytes);
    }
    TDbConnection Data;
    Data.Open(File);
    QStringList Read;
    for (const QVariantList& Row : RowsOf(Data, "names"))
      Read << Row[0].toString();
    EXPECT_EQ(Read, Case.Read);
  }
}

// The outermost tables of a page, their cells as a reader sees them.
TEST(DataTableReaders, HtmlTablesAreReadCellByCell)
{
  const struct {
    const char* Html;
    // Expected names and rows, spans already spread out: a cell with colspan 2 appears twice in
    // its row, and one with rowspan 2 appears again in the row below. Where the lower row is too
    // short to reach that column, the gap is filled with an empty text, as in "d", "", "c".
    QList<THtmlTable> Tables;
  } Cases[] = {
      {"<table><tr><th>Name</th><th>Zip</th></tr><tr><td>Kim</td><td>01234</td></tr></table>",
       {{"Table1", {{"Name", "Zip"}, {"Kim", "01234"}}}}},
      {"<TABLE border=1><CAPTION> People </CAPTION><TR><TD>A &amp; B<TD>x&lt;y&#44;&#xAC00;&bogus;<TR><TD>  two\n"
       "  lines<br>here </TABLE>",
       {{"People", {{"A & B", QString::fromUtf8("x<y,가&bogus;")}, {"two lines here"}}}}},
      {"<p>before</p><table><tr><td>1</td></tr></table><!-- <table><tr><td>no</td></tr></table> -->"
       "<script>var t = '<table><tr><td>no</td>';</script><table><caption>People</caption><tr><td>2</td></tr></table>"
       "<table><caption>people</caption><tr><td>3</td></tr></table>",
       {{"Table1", {{"1"}}}, {"People", {{"2"}}}, {"Table3", {{"3"}}}}},
      {"<table><tr><td>outer<table><tr><td>inner</td></tr></table></td></tr></table>", {{"Table1", {{"outer inner"}}}}},
      {"<table><tr></tr><tr><td></td></tr></table><table></table>", {{"Table1", {{""}}}}},
      {"<table><tr><th colspan=2>Name</th><th>Zip</th></tr><tr><td rowspan=\"2\">Seoul</td><td>Kim</td><td>1</td>"
       "</tr><tr><td>Lee</td><td>2</td></tr></table>",
       {{"Table1", {{"Name", "Name", "Zip"}, {"Seoul", "Kim", "1"}, {"Seoul", "Lee", "2"}}}}},
      {"<table><tr><td>a</td><td rowspan=2>b</td></tr><tr><td>c</td></tr></table>",
       {{"Table1", {{"a", "b"}, {"c", "b"}}}}},
      {"<table><tr><td>a</td><td>b</td><td rowspan=2>c</td></tr><tr><td>d</td></tr></table>",
       {{"Table1", {{"a", "b", "c"}, {"d", "", "c"}}}}},
      {"<table><tr><td rowspan=0>g</td><td>1</td></tr><tr><td>2</td></tr><tr><td>3</td></tr></table>"
       "<table><tr><td rowspan=5>x</td></tr></table><table><tr><td>y</td></tr></table>",
       {{"Table1", {{"g", "1"}, {"g", "2"}, {"g", "3"}}}, {"Table2", {{"x"}}}, {"Table3", {{"y"}}}}},
      {"<table><tr><td colspan=abc>a</td><td COLSPAN = '3'>b</td></tr></table>", {{"Table1", {{"a", "b", "b", "b"}}}}},
      {"no tables at all", {}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Html);
    const QList<THtmlTable> Tables = THtmlTableImporter::ParseTables(QString::fromUtf8(Case.Html));
    // Tables without rows are not counted, nor is markup inside comments and scripts. A table
    // within a cell adds its text to that cell, so "outer" and "inner" become the single cell
    // "outer inner".
    ASSERT_EQ(Tables.size(), Case.Tables.size());
    for (qsizetype Index = 0; Index < Tables.size(); ++Index) {
      // A caption serves as the name unless an earlier table has it, ignoring case: "people" after
      // "People" becomes "Table3". The number is the table's place on the page, not a count of the
      // unnamed ones.
      EXPECT_EQ(Tables[Index].Name, Case.Tables[Index].Name);
      // A rowspan of 0 runs to the table's last row, and one of 5 in a table of one row ends with
      // that table and adds nothing to the next. A colspan that is no number counts as 1. Rows
      // without cells are dropped, and an unknown entity stays as written.
      EXPECT_EQ(Tables[Index].Rows, Case.Tables[Index].Rows);
    }
  }
}

// An HTML page opens with a table per table of the page, in UTF-8 or in the
// legacy code page, its first row naming the columns.
TEST(DataTableReaders, AnHtmlPageOpensWithItsTables)
{
  QTemporaryDir Folder;
  const QString Page =
      QString::fromUtf8("<html><body><table><caption>주소록</caption><tr><td>이름</td><td>Zip</td></tr>"
                        "<tr><td>김철수</td><td>01234</td></tr></table>"
                        "<table><tr><td>Code</td></tr><tr><td>7</td></tr></table></body></html>");
  // Both passes write the same path, and the connection of the first is destroyed at the end of
  // its pass, before the file is written again.
  for (const QByteArray& Bytes : {Page.toUtf8(), EncodeAnsi(Page)}) {
    const QString File = Folder.filePath("page.htm");
    WriteTestFile(File, Bytes);
    TDbConnection Data;
    Data.Open(File);
    EXPECT_TRUE(Data.ReadOnly());
    ASSERT_EQ(Data.GetTableNames(), QStringList({QString::fromUtf8("주소록"), "Table2"}));
    const QList<QVariantList> Rows = RowsOf(Data, QString::fromUtf8("주소록"));
    // The page's table has two rows, but the first became the column names, which leaves one
    // record.
    ASSERT_EQ(Rows.size(), 1);
    EXPECT_EQ(Rows[0], QVariantList({QString::fromUtf8("김철수"), "01234"}));
    // The expected values are texts: cells of a page are not turned into numbers, which would also
    // cost "01234" its leading zero.
    EXPECT_EQ(RowsOf(Data, "Table2"), QList<QVariantList>{{"7"}});
  }
}

// A page is read in the character set its byte-order mark or its head
// names, whatever the legacy code page; a name no one knows leaves the
// usual guess.
TEST(DataTableReaders, AnHtmlPageIsReadInItsCharacterSet)
{
  // Builds a page whose only table has the heading Name and one cell below it, so each case reads
  // back as a single value in Table1.
  const auto Page = [](const QByteArray& Head, const QByteArray& Cell) {
    return "<html><head>" + Head + "</head><body><table><tr><td>Name</td></tr><tr><td>" + Cell +
           "</td></tr></table></body></html>";
  };
  const QString Korean = QString::fromUtf8("김철수");
  const struct {
    const char* Name;
    // The UTF-16 page is first built with "@" in its cell, because the Korean text would not
    // survive the conversion from Latin-1; the sign is then replaced in the QString, and the
    // encoder adds the byte-order mark.
    QByteArray Bytes;
    QString Cell;
  } Cases[] = {
      {"latin.htm", Page("<meta charset=\"windows-1252\">", "Caf\xE9"), QString::fromUtf8("Café")},
      {"japanese.htm",
       Page("<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=Shift_JIS'>",
            EncodeCodePage(QString::fromUtf8("東京"), 932)),
       QString::fromUtf8("東京")},
      {"korean.htm", Page("<meta charset=ks_c_5601-1987>", EncodeCodePage(Korean, 949)), Korean},
      {"utf8.htm", Page("<meta charset='UTF-8'>", Korean.toUtf8()), Korean},
      {"unknown.htm", Page("<meta charset=\"x-nothing\">", Korean.toUtf8()), Korean},
      {"utf16.htm",
       QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(
           QString::fromLatin1(Page({}, "@")).replace(QLatin1Char('@'), Korean)),
       Korean},
  };
  QTemporaryDir Folder;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString File = Folder.filePath(Case.Name);
    WriteTestFile(File, Case.Bytes);
    TDbConnection Data;
    Data.Open(File);
    EXPECT_EQ(RowsOf(Data, "Table1"), QList<QVariantList>{{Case.Cell}});
  }
}

// Damaged and foreign files: the reason names the file, nothing is written
// and nothing is left beside it.
TEST(DataTableReaders, DamagedTablesAreRefusedWithTheirName)
{
  QTemporaryDir Folder;
  const QString Dbase = Folder.filePath("good.dbf");
  WriteDbaseTable(Dbase, AddressFields, AddressRows);
  // The intact files serve as templates for the damaged ones and stay in the same folder, so
  // ExpectRefused also finds them in both of its listings.
  const QByteArray Good = ReadTestFile(Dbase);
  const QString Paradox = Folder.filePath("good.db");
  WriteParadoxTable(Paradox, AddressFields, AddressRows);
  const QByteArray GoodParadox = ReadTestFile(Paradox);
  // Overwrites as many bytes as With has, starting at At, so the size stays the same and only the
  // patched value is wrong. Bytes is taken by value, which leaves the template intact for the next
  // case.
  const auto Patched = [](QByteArray Bytes, int At, const QByteArray& With) {
    return Bytes.replace(At, With.size(), With);
  };
  const struct {
    const char* Name;
    // A dBase record here takes 45 bytes, a deletion mark and 44 bytes of fields, so cutting 40
    // bytes breaks into the last record. The patches at 4, 8 and 48 overstate the record count,
    // the header length and the first field's width. The page of spans has rows of 250 columns,
    // fewer than the 300 of the wide page, but its 2000 rows of 21 bytes each would unfold into
    // 500,000 cells.
    QByteArray Bytes;
  } Cases[] = {
      {"empty.dbf", {}},
      {"cut.dbf", Good.left(Good.size() - 40)},
      {"records.dbf", Patched(Good, 4, QByteArray("\xFF\xFF\xFF\xFF", 4))},
      {"header.dbf", Patched(Good, 8, QByteArray("\xFF\xFF", 2))},
      {"widths.dbf", Patched(Good, 32 + 16, QByteArray("\xFF", 1))},
      {"garbage.dbf", QByteArray(300, '\x5A')},
      {"empty.db", {}},
      {"cut.db", GoodParadox.left(200)},
      {"records.db", Patched(GoodParadox, 6, QByteArray("\xFF\xFF\xFF\x7F", 4))},
      {"fields.db", Patched(GoodParadox, 0x21, QByteArray("\xFF\x7F", 2))},
      {"garbage.db", QByteArray(3000, '\x5A')},
      {"empty.htm", {}},
      {"nothing.htm", "<html><body>no table</body></html>"},
      {"wide.htm", "<table><tr>" + QByteArray("<td>x</td>").repeated(300) + "</tr></table>"},
      {"spans.htm", "<table>" + QByteArray("<tr><td colspan=250>x").repeated(2000) + "</table>"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString File = Folder.filePath(Case.Name);
    WriteTestFile(File, Case.Bytes);
    // No reason is passed, so the wording for each kind of damage is left open; the message must
    // still name the file.
    ExpectRefused(File);
  }
}
