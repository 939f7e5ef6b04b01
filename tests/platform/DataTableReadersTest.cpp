#include "platform/LegacyCodePage.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/HtmlTableImporter.h"
#include "support/DataTableFiles.h"
#include "support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QList<TTestField> AddressFields{
    {QString::fromUtf8("이름"), 'C', 20}, {"ZIP", 'C', 5}, {"Visits", 'N', 10}, {"Since", 'D', 8}, {"Member", 'L', 1}};
const QList<QStringList> AddressRows{{QString::fromUtf8("김철수"), "01234", "3", "20240131", "T"},
                                     {"Lee", "98765", "", "", "F"}};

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

} // namespace

// A dBase and a Paradox table open as one read-only table named after the
// file's title: Korean names and texts from the legacy code page, leading
// zeros kept, numbers, dates and Yes/No values typed.
TEST(DataTableReaders, DbaseAndParadoxTablesOpenAsOneTypedTable)
{
  QTemporaryDir Folder;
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
    ASSERT_EQ(Rows.size(), 2);
    EXPECT_EQ(Rows[0][0].toString(), QString::fromUtf8("김철수"));
    EXPECT_EQ(Rows[0][1].toString(), "01234");
    EXPECT_DOUBLE_EQ(Rows[0][2].toDouble(), 3);
    EXPECT_EQ(Rows[0][3].toDate(), QDate(2024, 1, 31));
    EXPECT_TRUE(Rows[0][4].toBool());
    EXPECT_EQ(Rows[1][0].toString(), "Lee");
    EXPECT_TRUE(Rows[1][2].isNull());
    EXPECT_FALSE(Rows[1][4].toBool());
  }
}

// The outermost tables of a page, their cells as a reader sees them.
TEST(DataTableReaders, HtmlTablesAreReadCellByCell)
{
  const struct {
    const char* Html;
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
      {"<table><tr><td>cut < short", {{"Table1", {{"cut < short"}}}}},
      {"no tables at all", {}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Html);
    const QList<THtmlTable> Tables = THtmlTableImporter::ParseTables(QString::fromUtf8(Case.Html));
    ASSERT_EQ(Tables.size(), Case.Tables.size());
    for (qsizetype Index = 0; Index < Tables.size(); ++Index) {
      EXPECT_EQ(Tables[Index].Name, Case.Tables[Index].Name);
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
  for (const QByteArray& Bytes : {Page.toUtf8(), EncodeAnsi(Page)}) {
    const QString File = Folder.filePath("page.htm");
    WriteTestFile(File, Bytes);
    TDbConnection Data;
    Data.Open(File);
    EXPECT_TRUE(Data.ReadOnly());
    ASSERT_EQ(Data.GetTableNames(), QStringList({QString::fromUtf8("주소록"), "Table2"}));
    const QList<QVariantList> Rows = RowsOf(Data, QString::fromUtf8("주소록"));
    ASSERT_EQ(Rows.size(), 1);
    EXPECT_EQ(Rows[0], QVariantList({QString::fromUtf8("김철수"), "01234"}));
    EXPECT_EQ(RowsOf(Data, "Table2"), QList<QVariantList>{{"7"}});
  }
}

// Damaged and foreign files: the reason names the file, nothing is written
// and nothing is left beside it.
TEST(DataTableReaders, DamagedTablesAreRefusedWithTheirName)
{
  QTemporaryDir Folder;
  const QString Dbase = Folder.filePath("good.dbf");
  WriteDbaseTable(Dbase, AddressFields, AddressRows);
  const QByteArray Good = ReadTestFile(Dbase);
  const QString Paradox = Folder.filePath("good.db");
  WriteParadoxTable(Paradox, AddressFields, AddressRows);
  const QByteArray GoodParadox = ReadTestFile(Paradox);
  const auto Patched = [](QByteArray Bytes, int At, const QByteArray& With) {
    return Bytes.replace(At, With.size(), With);
  };
  const struct {
    const char* Name;
    QByteArray Bytes;
  } Cases[] = {
      {"empty.dbf", {}},
      {"cut.dbf", Good.left(Good.size() - 40)},
      {"records.dbf", Patched(Good, 4, QByteArray("\xFF\xFF\xFF\xFF", 4))},
      {"header.dbf", Patched(Good, 8, QByteArray("\xFF\xFF", 2))},
      {"widths.dbf", Patched(Good, 32 + 16, QByteArray("\xFF", 1))},
      {"wide.dbf", Patched(Good, 32 + 17, QByteArray("\x01", 1))},
      {"garbage.dbf", QByteArray(300, '\x5A')},
      {"empty.db", {}},
      {"cut.db", GoodParadox.left(200)},
      {"records.db", Patched(GoodParadox, 6, QByteArray("\xFF\xFF\xFF\x7F", 4))},
      {"fields.db", Patched(GoodParadox, 0x21, QByteArray("\xFF\x7F", 2))},
      {"garbage.db", QByteArray(3000, '\x5A')},
      {"empty.htm", {}},
      {"nothing.htm", "<html><body>no table</body></html>"},
      {"wide.htm", "<table><tr>" + QByteArray("<td>x</td>").repeated(300) + "</tr></table>"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString File = Folder.filePath(Case.Name);
    WriteTestFile(File, Case.Bytes);
    const QStringList Before = QDir(Folder.path()).entryList(QDir::Files);
    TDbConnection Data;
    try {
      Data.Open(File);
      ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& Error) {
      EXPECT_EQ(Error.Kind(), TDbErrorKind::UnreadableFormat);
      EXPECT_TRUE(Error.Message().contains(File)) << Error.Message().toStdString();
    }
    EXPECT_FALSE(Data.Connected());
    EXPECT_EQ(ReadTestFile(File), Case.Bytes);
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), Before);
  }
}
