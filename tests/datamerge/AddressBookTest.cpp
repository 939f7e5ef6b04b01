#include "DataManagerFixture.h"

#include "datamerge/UDataManagerDialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

class AddressBookTest : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    FFile = MakeDataFile(
        "Book.sqlite",
        {"CREATE TABLE GROUP_GB (GROUP_SERIAL_NUM AUTOINCREMENT PRIMARY KEY, GROUP_NAME VARCHAR(30))",
         "CREATE TABLE MEMBER (SelectRow LOGICAL DEFAULT FALSE, MEMBER_SERIAL_NUM AUTOINCREMENT PRIMARY KEY, "
         "GROUP_SERIAL_NUM LONG NOT NULL REFERENCES GROUP_GB(GROUP_SERIAL_NUM), Name VARCHAR(50), Qty LONG, "
         "Price DOUBLE, Amount CURRENCY, Memo1 VARCHAR(50), NUM_OF_REPEAT LONG)",
         "INSERT INTO GROUP_GB (GROUP_NAME) VALUES ('Friends')", "INSERT INTO GROUP_GB (GROUP_NAME) VALUES ('Empty')",
         "INSERT INTO MEMBER (GROUP_SERIAL_NUM, Name, SelectRow, NUM_OF_REPEAT) VALUES (1, 'Kim', True, 2)",
         "INSERT INTO MEMBER (GROUP_SERIAL_NUM, Name, SelectRow, NUM_OF_REPEAT) VALUES (1, 'Lee', True, 0)",
         "INSERT INTO MEMBER (GROUP_SERIAL_NUM, Name) VALUES (1, 'Park')",
         "INSERT INTO MEMBER (GROUP_SERIAL_NUM, Name, NUM_OF_REPEAT) VALUES (1, 'Choi', 1)"});
    FManager->ChangePage(3, FFile);
  }

  QString FFile;
};

} // namespace

TEST_F(AddressBookTest, ShowsATabPerGroupAndItsMembersOnly)
{
  ASSERT_TRUE(FManager->isQuorvelMDB);
  ASSERT_EQ(FManager->dgMemberTabs->count(), 2);
  EXPECT_EQ(FManager->dgMemberTabs->tabText(1), "Empty");
  EXPECT_EQ(FManager->mnGroupID, 1);
  EXPECT_EQ(FManager->dsMember->RecordCount(), 4);
  EXPECT_EQ(FManager->FieldList(), QStringList({"Name", "Qty", "Price", "Amount", "Memo1", "NUM_OF_REPEAT"}));

  FManager->dgMemberTabs->setCurrentIndex(1);
  EXPECT_EQ(FManager->mnGroupID, 2);
  EXPECT_EQ(FManager->dsMember->RecordCount(), 0);
  const int name = FManager->dsMember->ColumnOfField("Name");
  EXPECT_TRUE(FManager->dsMember->setData(FManager->dsMember->index(0, name), "New", Qt::EditRole));
  EXPECT_EQ(ColumnOf(FFile, "MEMBER", "GROUP_SERIAL_NUM"), QStringList({"1", "1", "1", "1", "2"}));
  EXPECT_EQ(ColumnOf(FFile, "MEMBER", "SelectRow").last(), "0");
}

TEST_F(AddressBookTest, NumbersTypedIntoTheGridAreCleanedAndKeptInRange)
{
  struct TCase {
    const char* Field;
    QString Typed;
    QString Stored;
  };
  const TCase cases[] = {
      {"Qty", "1-2.3", "123"},
      {"Qty", "--5", "-5"},
      {"Qty", "-", "0"},
      {"Qty", "12345678901", "999999999"},
      {"Qty", "-12345678901", "-999999999"},
      {"NUM_OF_REPEAT", "-3", "0"},
      {"NUM_OF_REPEAT", "+4", "4"},
      {"NUM_OF_REPEAT", "99999999999", "999999999"},
      {"NUM_OF_REPEAT", "x", "0"},
      {"Price", "1.2.3", "1.23"},
      {"Price", "..5", "5"},
      {"Price", "1e5e", "1e+05"},
      {"Amount", "12.345", "12345"},
      {"Memo1", "1-2.3", "1-2.3"},
  };
  for (const TCase& c : cases) {
    const int column = FManager->dsMember->ColumnOfField(c.Field);
    ASSERT_TRUE(FManager->dsMember->setData(FManager->dsMember->index(0, column), c.Typed, Qt::EditRole))
        << c.Field << " " << c.Typed.toStdString();
    EXPECT_EQ(ColumnOf(FFile, "MEMBER", c.Field).first(), c.Stored) << c.Field << " " << c.Typed.toStdString();
  }
}

TEST_F(AddressBookTest, GroupCommandsWorkOnTheGroupTableAndCopyMembersWithoutTicks)
{
  FManager->RunPrompt = [](TfrmDataManagerDialog& Prompt) {
    Prompt.txtNewTable->setText(QString::fromUtf8("친구 복사"));
    return true;
  };
  QTest::mouseClick(FManager->btnGroupCopy1_3, Qt::LeftButton);
  ASSERT_EQ(FManager->dgMemberTabs->count(), 3);
  EXPECT_EQ(FManager->SelectedGroup(), QString::fromUtf8("친구 복사"));
  EXPECT_EQ(FManager->dsMember->RecordCount(), 4);
  EXPECT_EQ(ColumnOf(FFile, "MEMBER", "GROUP_SERIAL_NUM").count("3"), 4);
  EXPECT_EQ(ColumnOf(FFile, "MEMBER", "SelectRow").mid(4), QStringList({"0", "0", "0", "0"}));
  EXPECT_EQ(ColumnOf(FFile, "MEMBER", "MEMBER_SERIAL_NUM").mid(4), QStringList({"5", "6", "7", "8"}));

  FManager->lstGroupName1_3->setCurrentRow(0);
  FManager->lstGroupName1_3Click();
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  QTest::mouseClick(FManager->btnGroupDelete1_3, Qt::LeftButton);
  EXPECT_EQ(ColumnOf(FFile, "GROUP_GB", "GROUP_NAME"), QStringList({"Empty", QString::fromUtf8("친구 복사")}));
  EXPECT_EQ(ColumnOf(FFile, "MEMBER", "GROUP_SERIAL_NUM"), QStringList({"3", "3", "3", "3"}));
  EXPECT_EQ(FManager->dgMemberTabs->count(), 2);
}
