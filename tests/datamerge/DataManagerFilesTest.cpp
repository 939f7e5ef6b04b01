#include "DataManagerFixture.h"

#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/sheet/XlsxWriter.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabBar>

namespace {

class WorkbookTest : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    TWorkbook book;
    book.Sheets.append(TWorksheet("Members", {{0, 0, "Name"},
                                              {0, 1, "NUM_OF _REPEAT"},
                                              {0, 2, "NUM_OF_REPEAT"},
                                              {0, 3, "Born"},
                                              {1, 0, QString::fromUtf8("홍길동")},
                                              {1, 1, 2.0},
                                              {1, 2, 1.0},
                                              {1, 3, QDate(1990, 5, 17)},
                                              {2, 0, "Kim"},
                                              {2, 1, 0.0},
                                              {2, 2, 3.0},
                                              {2, 3, QDate(2001, 1, 2)}}));
    book.Sheets.append(TWorksheet("Other", {{0, 0, "X"}, {1, 0, 42.0}}));
    FFile = DataPath("list.xlsx");
    WriteXlsxWorkbook(book, FFile);
    FOriginal = ReadTestFile(FFile);
  }

  QString FFile;
  QByteArray FOriginal;
};

} // namespace

TEST_F(WorkbookTest, OpensOnAWorkingCopyWithRepeatHeadersSpelledOutAndWritesEditsBackWhole)
{
  FManager->ChangePage(3, FFile);
  const QString copy = DataPath("list_FD01.XLSX");
  EXPECT_TRUE(Shown("Will be saved as a copy of"));
  EXPECT_EQ(FManager->mstrCurrentMDBFile, copy);
  EXPECT_EQ(FManager->dgMemberTabs->count(), 2);
  EXPECT_EQ(FManager->FieldList(), QStringList({"Name", "NUM_OF_REPEAT", "NUM_OF_REPEAT_1", "Born"}));

  const int name = FManager->dsMember->ColumnOfField("Name");
  EXPECT_TRUE(
      FManager->dsMember->setData(FManager->dsMember->index(1, name), QString::fromUtf8("이순신"), Qt::EditRole));
  FManager->biDataCloseClick();

  EXPECT_EQ(ReadTestFile(FFile), FOriginal) << "the original is never written";
  const TWorkbook back = ReadXlsxWorkbook(copy);
  ASSERT_EQ(back.Sheets.size(), 2);
  const TWorksheet& members = back.Sheets[0];
  EXPECT_EQ(members.Cell(2, 0).toString(), QString::fromUtf8("이순신"));
  EXPECT_EQ(members.Cell(1, 0).toString(), QString::fromUtf8("홍길동"));
  EXPECT_EQ(members.Cell(0, 2).toString(), "NUM_OF_REPEAT_1");
  EXPECT_EQ(members.Cell(1, 1).typeId(), QMetaType::Double);
  EXPECT_EQ(members.Cell(1, 3).toDate(), QDate(1990, 5, 17));
  EXPECT_EQ(back.Sheets[1].Name, "Other");
  EXPECT_EQ(back.Sheets[1].Cell(1, 0).toDouble(), 42.0);
}

// The rows of the working copy the data manager edits lie in the designer's
// folder of working copies, which goes with it however it ends, and go when
// the workbook closes; without a designer they lie in a folder named after
// this process, never loose in the system's temp folder.
TEST_F(WorkbookTest, TheEditedRowsLieInTheDesignersWorkingFolderAndGoWhenTheWorkbookCloses)
{
  const QString Designers = FHost.TempDir + "ImportedData/";
  const auto Unnamed = qScopeGuard([] { TDbConnection::SetImportFolder({}); });
  for (const QString& Named : {Designers, QString()}) {
    SCOPED_TRACE(Named.toStdString());
    TDbConnection::SetImportFolder(Named);
    const QString Folder = TDbConnection::WorkingFolder();
    if (!Named.isEmpty())
      EXPECT_EQ(Folder, Designers);
    else
      EXPECT_TRUE(Folder.contains(QString("/Process-%1-").arg(QCoreApplication::applicationPid())))
          << Folder.toStdString();
    // The second time round the working copy is there and opens itself.
    FManager->ChangePage(3, Named.isEmpty() ? DataPath("list_FD01.XLSX") : FFile);
    const QStringList Scratch = QDir(Folder).entryList({"groups-*"}, QDir::Dirs);
    ASSERT_EQ(Scratch.size(), 1) << Folder.toStdString();
    const QString Rows = Folder + Scratch.front() + "/groups.sqlite";
    EXPECT_TRUE(QFileInfo(Rows).size() > 0);
    FManager->biDataCloseClick();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Rows).path())) << "the rows go when the workbook closes";
  }
}

TEST_F(WorkbookTest, ReopeningTheOriginalAsksBeforeItReplacesTheWorkingCopysEdits)
{
  FManager->ChangePage(3, FFile);
  const int name = FManager->dsMember->ColumnOfField("Name");
  FManager->dsMember->setData(FManager->dsMember->index(0, name), "Edited", Qt::EditRole);
  FManager->biDataCloseClick();

  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::Ok);
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  FManager->ChangePage(3, FFile);
  EXPECT_TRUE(Shown("already holds earlier changes"));
  EXPECT_EQ(FManager->dsMember->DisplayText(0, name), "Edited");

  FManager->biDataCloseClick();
  TestPresenter().QueueAnswer(TMessageAnswer::Ok);
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  FManager->ChangePage(3, FFile);
  EXPECT_EQ(FManager->dsMember->DisplayText(0, name), QString::fromUtf8("홍길동"));
}

TEST_F(WorkbookTest, TheRepeatCountOfAWorkbookGroupIsAddedIntoTheWorkingCopy)
{
  TWorkbook book;
  book.Sheets.append(TWorksheet("Plain", {{0, 0, "Name"}, {1, 0, "a"}, {2, 0, "b"}, {3, 0, "c"}}));
  const QString plain = DataPath("plain_FD01.xlsx");
  WriteXlsxWorkbook(book, plain);
  FManager->ChangePage(3, plain);
  EXPECT_FALSE(Shown("Will be saved as a copy of")) << "a working copy is opened directly";
  FManager->chkRepeatBox1_3->click();
  const TWorkbook back = ReadXlsxWorkbook(plain);
  EXPECT_EQ(back.Sheets[0].Cell(0, 1).toString(), "NUM_OF_REPEAT");
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(back.Sheets[0].Cell(row, 1).toDouble(), 1.0);
}

TEST_F(DataManagerTest, ADamagedFileGivesItsReasonAndChangesNothing)
{
  QByteArray sqlite;
  {
    const QString good = MakeDataFile("good.sqlite", {"CREATE TABLE T (A VARCHAR(10))", "INSERT INTO T VALUES ('x')"});
    sqlite = ReadTestFile(good);
    QFile::remove(good);
  }
  struct TCase {
    const char* Name;
    QByteArray Bytes;
  };
  const TCase cases[] = {
      {"cut.sqlite", sqlite.left(100)},
      {"garbage.sqlite", QByteArray(3000, 'g')},
      {"garbage.xlsx", QByteArray("PK\x03\x04 not really a workbook")},
      {"empty.xlsx", QByteArray()},
      {"cut.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(200, '\0')},
      {"garbage.mdb", QByteArray(4096, 'm')},
  };
  for (const TCase& c : cases) {
    WriteTestFile(DataPath(c.Name), c.Bytes);
    const QMap<QString, QByteArray> before = TreeOf(FHost.DataDir);
    TestPresenter().Reset();
    EXPECT_FALSE(FManager->OpenDataFile(DataPath(c.Name), QString())) << c.Name;
    ASSERT_FALSE(TestPresenter().Shown().isEmpty()) << c.Name;
    EXPECT_EQ(TestPresenter().Shown().last().Icon, TMessageIcon::Error) << c.Name;
    EXPECT_EQ(TreeOf(FHost.DataDir), before) << c.Name;
    EXPECT_TRUE(FManager->mstrCurrentMDBFile.isEmpty()) << c.Name;
  }
}
