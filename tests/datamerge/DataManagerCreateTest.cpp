#include "DataManagerFixture.h"

#include "support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

namespace {

class DataCreationTest : public DataManagerTest {
protected:
  // Chooses the example table "Address" and adds its first field (Name) Times times.
  void AddExampleName(int Times)
  {
    FManager->ChangePage(2);
    FManager->dlbSampleTable1_2->setCurrentRow(1);
    FManager->dlbSampleTable1_2Click();
    for (int i = 0; i < Times; ++i) {
      FManager->dlbSampleField1_2->setCurrentRow(0);
      QTest::mouseClick(FManager->btnOneAdd1_2, Qt::LeftButton);
    }
  }

  void Create(const QString& Group, const QString& File)
  {
    FManager->txtGroupName1_2->setText(Group);
    FManager->beDBSavePath1_2->setText(FHost.DataDir);
    FManager->txtDBFileName1_2->setText(File);
    QTest::mouseClick(FManager->btnCreateDB1_2, Qt::LeftButton);
  }
};

} // namespace

TEST_F(DataCreationTest, CreatedFileHoldsTheGroupWithItsSystemColumnsAndOpensOnIt)
{
  AddExampleName(3);
  ASSERT_EQ(FManager->lstNewTable1_2->count(), 3);
  EXPECT_EQ(FManager->lstNewTable1_2->item(1)->text(), "Name1");
  EXPECT_EQ(FManager->lstNewTable1_2->item(2)->text(), "Name2");
  Create(QString::fromUtf8("Clients 구성원"), "Clients");

  const QString file = DataPath("Clients.sqlite");
  TDbConnection connection;
  connection.Open(file);
  QStringList columns;
  for (const TDbColumnInfo& column : connection.Columns(QString::fromUtf8("Clients 구성원")))
    columns << column.Name;
  EXPECT_EQ(columns, QStringList({"IMPORTANDINDEX", "SelectRow", "Name", "Name1", "Name2"}));
  EXPECT_EQ(FManager->pgControl->currentWidget(), FManager->tbData1_3);
  EXPECT_EQ(FManager->mstrCurrentMDBFile, file);
  EXPECT_EQ(FManager->dgMemberTabs->count(), 1);
  EXPECT_EQ(FManager->FieldList(), QStringList({"Name", "Name1", "Name2"}));
  // Nothing is written until something is typed.
  EXPECT_EQ(FManager->dsMember->RecordCount(), 0);
  EXPECT_EQ(FManager->dsMember->rowCount(), 1);
}

TEST_F(DataCreationTest, CreatingOverAnExistingFileKeepsATimestampedCopyOnlyWhenAgreed)
{
  const QString file = MakeDataFile("Old.sqlite", {"CREATE TABLE Before (A VARCHAR(10))"});
  const QByteArray before = ReadTestFile(file);

  AddExampleName(1);
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  Create("Group", "Old");
  EXPECT_EQ(ReadTestFile(file), before);
  EXPECT_EQ(QDir(FHost.DataDir).entryList(QDir::Files), QStringList({"Old.sqlite"}));
  EXPECT_EQ(FManager->lstNewTable1_2->count(), 1) << "the page is left as it was";

  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Create("Group", "Old");
  const QStringList files = QDir(FHost.DataDir).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
  const QString copy = files.filter(QRegularExpression("^Old_\\d{14}\\.sqlite$")).value(0);
  ASSERT_FALSE(copy.isEmpty()) << files.join(", ").toStdString();
  EXPECT_EQ(ReadTestFile(DataPath(copy)), before);
  TDbConnection connection;
  connection.Open(file);
  EXPECT_EQ(connection.GetTableNames(), QStringList({"Group"}));
}

TEST_F(DataCreationTest, BadNamesAreRefusedWithTheirMessageAndNothingIsWritten)
{
  AddExampleName(1);
  struct TCase {
    const char* Group;
    const char* File;
    const char* Message;
  };
  for (const TCase& c :
       {TCase{"", "A", "Please enter group name."}, TCase{"2024", "A", "Group name cannot consist of numbers only."},
        TCase{"G", "", "Please enter name of data file"}, TCase{"G", "../escape", "may not name a folder"}}) {
    TestPresenter().Reset();
    Create(c.Group, c.File);
    EXPECT_TRUE(Shown(c.Message)) << c.Group << "/" << c.File;
  }
  EXPECT_TRUE(QDir(FHost.DataDir).entryList(QDir::Files).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(FFolder.filePath("escape.sqlite")));
  EXPECT_TRUE(FManager->mstrCurrentMDBFile.isEmpty());
}

TEST_F(DataCreationTest, TypedAndRenamedFieldsMayNotTakeReservedOrTakenNames)
{
  FManager->ChangePage(2);
  FManager->txtFieldName1_2->setText("SelectRow");
  QTest::mouseClick(FManager->btnUserAdd1_2, Qt::LeftButton);
  EXPECT_TRUE(Shown("reserved in the system"));
  EXPECT_EQ(FManager->lstNewTable1_2->count(), 0);

  for (const char* name : {"Code", "Label"}) {
    FManager->txtFieldName1_2->setText(name);
    QTest::mouseClick(FManager->btnUserAdd1_2, Qt::LeftButton);
  }
  FManager->lstNewTable1_2->setCurrentRow(1);
  TestPresenter().Reset();
  FManager->txtRealfieldName1_2->setText("code");
  QTest::mouseClick(FManager->btnRenFieldName1_2, Qt::LeftButton);
  EXPECT_TRUE(Shown("The same field name"));
  FManager->txtRealfieldName1_2->setText("NUM_OF_REPEAT");
  QTest::mouseClick(FManager->btnRenFieldName1_2, Qt::LeftButton);
  EXPECT_TRUE(Shown("reserved in the system"));
  EXPECT_EQ(FManager->lstNewTable1_2->item(1)->text(), "Label");
  EXPECT_EQ(FManager->CreateNewTable.FieldName(1), "Label");
}
