#include "DataManagerFixture.h"

#include "datamerge/KXDataStatements.h"
#include "datamerge/UDataManagerDialog.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

class GroupsTest : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    FFile = MakeDataFile("Groups.sqlite",
                         {TKXDataStatements::CreateGroup("Friends"), "ALTER TABLE [Friends] ADD [Name] VARCHAR(50)",
                          "INSERT INTO Friends (Name, SelectRow) VALUES ('Kim', True)",
                          "INSERT INTO Friends (Name) VALUES ('Lee')", "INSERT INTO Friends (Name) VALUES ('Park')"});
    FManager->ChangePage(3, FFile);
  }

  // Answers the group prompt with the names given (an empty target keeps the selected group).
  void Answer(const QString& NewName, const QString& Target = QString())
  {
    FManager->RunPrompt = [NewName, Target](TfrmDataManagerDialog& Prompt) {
      Prompt.txtNewTableName->setText(NewName);
      Prompt.txtNewTable->setText(NewName);
      if (!Target.isEmpty())
        Prompt.txtOldTable->setText(Target);
      return true;
    };
  }

  QStringList Tables() const
  {
    TDbConnection connection;
    connection.Open(FFile);
    return connection.GetTableNames();
  }

  QStringList Tabs() const
  {
    QStringList tabs;
    for (int i = 0; i < FManager->dgMemberTabs->count(); ++i)
      tabs << FManager->dgMemberTabs->tabText(i);
    return tabs;
  }

  QString FFile;
};

} // namespace

TEST_F(GroupsTest, AddedCopiedAndMovedGroupsFollowTheFileWithNamesFromUsers)
{
  const QString odd = QString::fromUtf8("a]b 구성원");
  Answer(odd);
  QTest::mouseClick(FManager->btnGroupAdd1_3, Qt::LeftButton);
  EXPECT_EQ(Tables(), QStringList({"Friends", odd}));
  EXPECT_EQ(Tabs(), Tables());
  EXPECT_EQ(FManager->SelectedGroup(), odd);

  FManager->lstGroupName1_3->setCurrentRow(0);
  Answer("Copy [1]", "Friends");
  QTest::mouseClick(FManager->btnGroupCopy1_3, Qt::LeftButton);
  EXPECT_EQ(ColumnOf(FFile, "Copy [1]", "Name"), QStringList({"Kim", "Lee", "Park"}));
  EXPECT_EQ(ColumnOf(FFile, "Copy [1]", "SelectRow"), QStringList({"-1", "0", "0"}));
  // The copy's record number stays its own growing key.
  TDbConnection connection;
  connection.Open(FFile);
  connection.Execute("INSERT INTO [Copy [1]]] (Name) VALUES ('Jung')");
  EXPECT_EQ(ColumnOf(FFile, "Copy [1]", "IMPORTANDINDEX"), QStringList({"1", "2", "3", "4"}));
  connection.Close();

  FManager->lstGroupName1_3->setCurrentRow(0);
  Answer("Moved", "Friends");
  QTest::mouseClick(FManager->btnGroupMove1_3, Qt::LeftButton);
  EXPECT_EQ(Tables(), QStringList({odd, "Copy [1]", "Moved"}));
  EXPECT_EQ(Tabs(), Tables());
}

TEST_F(GroupsTest, EmptyOrTakenNamesAndMissingTargetsChangeNothing)
{
  const QByteArray before = ReadTestFile(FFile);
  struct TCase {
    QPushButton* Button;
    QString Name, Target, Message;
  };
  for (const TCase& c : {TCase{FManager->btnGroupAdd1_3, "", "", "Please enter group name."},
                         TCase{FManager->btnGroupAdd1_3, "friends", "", "already exists"},
                         TCase{FManager->btnGroupCopy1_3, "New", "Nowhere", "The target group does not exist."}}) {
    TestPresenter().Reset();
    Answer(c.Name, c.Target);
    QTest::mouseClick(c.Button, Qt::LeftButton);
    EXPECT_TRUE(Shown(c.Message)) << c.Message.toStdString();
  }
  EXPECT_EQ(ReadTestFile(FFile), before);
  EXPECT_EQ(Tabs(), QStringList({"Friends"}));
}

TEST_F(GroupsTest, DeletingAsksFirstAndNoKeepsTheGroup)
{
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  QTest::mouseClick(FManager->btnGroupDelete1_3, Qt::LeftButton);
  EXPECT_TRUE(Shown("Would you like to delete the target group?"));
  EXPECT_EQ(Tables(), QStringList({"Friends"}));

  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  QTest::mouseClick(FManager->btnGroupDelete1_3, Qt::LeftButton);
  EXPECT_TRUE(Tables().isEmpty());
  EXPECT_TRUE(Tabs().isEmpty());
  EXPECT_EQ(FManager->lstGroupName1_3->count(), 0);
}

TEST_F(GroupsTest, TheRepeatCountGivesEveryRecordOneAndIsRemovedOnlyWhenConfirmed)
{
  FManager->chkRepeatBox1_3->click();
  EXPECT_EQ(ColumnOf(FFile, "Friends", "NUM_OF_REPEAT"), QStringList({"1", "1", "1"}));
  EXPECT_TRUE(FManager->FieldList().contains("NUM_OF_REPEAT"));
  EXPECT_TRUE(FManager->chkRepeatBox1_3->isChecked());

  TestPresenter().QueueAnswer(TMessageAnswer::No);
  FManager->chkRepeatBox1_3->click();
  EXPECT_TRUE(FManager->chkRepeatBox1_3->isChecked());
  EXPECT_TRUE(FManager->FieldList().contains("NUM_OF_REPEAT"));

  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  FManager->chkRepeatBox1_3->click();
  EXPECT_EQ(FManager->FieldList(), QStringList({"Name"}));
  TDbConnection connection;
  connection.Open(FFile);
  EXPECT_EQ(connection.Columns("Friends").size(), 3);
}

TEST_F(GroupsTest, FieldsAreAddedAndDeletedByTheirRules)
{
  struct TCase {
    QString Name, Type, Message;
  };
  for (const TCase& c : {TCase{"NUM_OF_REPEAT", "Integer", "reserved in the system"},
                         TCase{"name", "String", "The same field name"}, TCase{"Price", "", "Select a field type."}}) {
    TestPresenter().Reset();
    FManager->txtFieldName1_3->setText(c.Name);
    FManager->cbFieldType1_3->setCurrentIndex(FManager->cbFieldType1_3->findText(c.Type));
    FManager->btnFieldAdd1_3Click();
    EXPECT_TRUE(Shown(c.Message)) << c.Name.toStdString();
  }
  FManager->txtFieldName1_3->setText("Price");
  FManager->cbFieldType1_3->setCurrentText("Float");
  FManager->btnFieldAdd1_3Click();
  FManager->cbFieldType1_3->setCurrentText("Image");
  FManager->txtFieldName1_3PropertiesChange();
  EXPECT_EQ(FManager->txtFieldName1_3->text(), "Image1");
  FManager->btnFieldAdd1_3Click();
  EXPECT_EQ(FManager->FieldList(), QStringList({"Name", "Price", "Image1"}));
  EXPECT_EQ(FManager->txtFieldName1_3->text(), "Image2");

  FManager->lstAllFields1_3->setCurrentRow(1);
  QTest::mouseClick(FManager->btnFieldDelete1_3, Qt::LeftButton);
  EXPECT_EQ(FManager->FieldList(), QStringList({"Name", "Image1"}));
  EXPECT_EQ(ColumnOf(FFile, "Friends", "Name"), QStringList({"Kim", "Lee", "Park"}));
}
