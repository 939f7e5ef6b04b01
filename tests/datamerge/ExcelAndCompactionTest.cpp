#include "DataManagerFixture.h"

#include "datamerge/KXDataStatements.h"
#include "platform/sheet/XlsxReader.h"
#include "support/Oracles.h"
#include "support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QProcess>

namespace {

class SaveAndCompactTest : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    FFile =
        MakeDataFile("Data.sqlite",
                     {TKXDataStatements::CreateGroup(QString::fromUtf8("명단")),
                      QString::fromUtf8("ALTER TABLE [명단] ADD [Name] VARCHAR(50), [Price] DOUBLE, [Born] DATETIME"),
                      QString::fromUtf8("INSERT INTO [명단] (Name, Price, Born) VALUES ('홍길동', 12.5, #5/17/1990#)"),
                      QString::fromUtf8("INSERT INTO [명단] (Name, Price) VALUES ('Kim', 3)")});
  }

  QString FFile;
};

} // namespace

TEST_F(SaveAndCompactTest, SaveToExcelWritesTheShownRecordsCellForCellUnderTheNameChosen)
{
  EXPECT_TRUE(FManager->OpenDataFile(FFile, QString()));
  FSaveAnswer = DataPath("my.list.xlsx");
  FManager->ChangePage(8);
  const TWorkbook book = ReadXlsxWorkbook(FSaveAnswer);
  ASSERT_EQ(book.Sheets.size(), 1);
  const TWorksheet& sheet = book.Sheets[0];
  EXPECT_EQ(sheet.Cell(0, 0).toString(), "SelectRow");
  EXPECT_EQ(sheet.Cell(0, 1).toString(), "Name");
  EXPECT_EQ(sheet.Cell(1, 1).toString(), QString::fromUtf8("홍길동"));
  EXPECT_EQ(sheet.Cell(1, 2).toDouble(), 12.5);
  EXPECT_EQ(sheet.Cell(1, 3).toDate(), QDate(1990, 5, 17));
  EXPECT_EQ(sheet.Cell(2, 2).toDouble(), 3.0);

  REQUIRE_PROGRAM("unzip", "unzip");
  QProcess unzip;
  unzip.start("unzip", {"-tq", FSaveAnswer});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
  REQUIRE_PROGRAM("xmllint", "libxml2-utils");
  QProcess list;
  list.start("unzip", {"-Z1", FSaveAnswer});
  ASSERT_TRUE(list.waitForFinished(30000));
  for (const QByteArray& part : list.readAllStandardOutput().split('\n')) {
    if (!part.endsWith(".xml") && !part.endsWith(".rels"))
      continue;
    QProcess extract, lint;
    extract.setStandardOutputProcess(&lint);
    // unzip reads the name as a pattern, in which "[" opens a set.
    extract.start("unzip", {"-p", FSaveAnswer, QString::fromUtf8(part).replace("[", "[[]")});
    lint.start("xmllint", {"--noout", "-"});
    ASSERT_TRUE(extract.waitForFinished(30000) && lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << part.toStdString() << lint.readAllStandardError().toStdString();
  }

  // Another extension, or the one that cannot be written, becomes .xlsx and is told.
  FSaveAnswer = DataPath("old.xls");
  FManager->ChangePage(8);
  EXPECT_TRUE(QFileInfo::exists(DataPath("old.xlsx")));
  EXPECT_TRUE(Shown("old.xlsx"));
}

TEST_F(SaveAndCompactTest, CompactionKeepsEveryRemainingRecordAndTheOpenFileStaysOpen)
{
  {
    TDbConnection connection;
    connection.Open(FFile);
    connection.Execute("CREATE TABLE Big (IMPORTANDINDEX AUTOINCREMENT PRIMARY KEY, Name VARCHAR(50), N LONG)");
    connection.Database().transaction();
    for (int i = 0; i < 10000; ++i)
      connection.Execute("INSERT INTO Big (Name, N) VALUES (:name, :n)",
                         {{"name", QStringLiteral("record %1 ").arg(i).repeated(4)}, {"n", i}});
    connection.Database().commit();
    connection.Execute("DELETE FROM Big WHERE N % 10 < 3");
  }
  const QStringList names = ColumnOf(FFile, "Big", "Name");
  ASSERT_EQ(names.size(), 7000);
  const qint64 before = QFileInfo(FFile).size();
  WriteTestFile(DataPath("NewData.sqlite"), "a leftover of an earlier try");

  EXPECT_TRUE(FManager->OpenDataFile(FFile, QString()));
  FOpenAnswer = FFile;
  FManager->ChangePage(5);
  EXPECT_TRUE(Shown("Compression of DB was successful."));
  EXPECT_LT(QFileInfo(FFile).size(), before);
  EXPECT_EQ(ColumnOf(FFile, "Big", "Name"), names);
  EXPECT_EQ(ColumnOf(FFile, "Big", "IMPORTANDINDEX").first(), "4");
  EXPECT_FALSE(QFileInfo::exists(DataPath("NewData.sqlite")));
  EXPECT_EQ(FManager->mstrCurrentMDBFile, FFile);
  EXPECT_GT(FManager->dsMember->RecordCount(), 0);
}

TEST_F(SaveAndCompactTest, CompactingWhatIsNotADataFileSaysSoAndLeavesItAlone)
{
  FManager->ChangePage(5);
  EXPECT_TRUE(Shown("Data has not been linked")) << "compaction needs open data first";

  EXPECT_TRUE(FManager->OpenDataFile(FFile, QString()));
  const QString other = DataPath("notes.sqlite");
  WriteTestFile(other, "just some notes, not a database at all");
  TestPresenter().Reset();
  FOpenAnswer = other;
  FManager->ChangePage(5);
  EXPECT_TRUE(Shown("An error occurred while compressing the DB."));
  EXPECT_EQ(ReadTestFile(other), "just some notes, not a database at all");
  EXPECT_FALSE(QFileInfo::exists(DataPath("Newnotes.sqlite")));
}
