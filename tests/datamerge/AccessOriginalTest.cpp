#include "DataManagerFixture.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTabBar>

namespace {

class AccessOriginalTest : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    const QString source = SharedFixturePath("access/nwind.mdb");
    if (source.isEmpty())
      GTEST_SKIP() << "missing: the Access fixtures (../shared/fixtures/access)";
    FFile = DataPath("nwind.mdb");
    ASSERT_TRUE(QFile::copy(source, FFile));
    QFile::setPermissions(FFile, QFile::ReadOwner | QFile::WriteOwner);
    FBefore = ReadTestFile(FFile);
    ASSERT_TRUE(FManager->OpenDataFile(FFile, QString()));
  }

  QString FFile;
  QByteArray FBefore;
};

} // namespace

TEST_F(AccessOriginalTest, IsShownWithATabPerTableAndConvertedOnlyWhenTheUserAgrees)
{
  EXPECT_GT(FManager->dgMemberTabs->count(), 1);
  ASSERT_EQ(FManager->SelectedGroup(), "Order Details");
  const QModelIndex cell = FManager->dsMember->index(0, FManager->dsMember->ColumnOfField("Quantity"));
  ASSERT_TRUE(cell.isValid());

  TestPresenter().QueueAnswer(TMessageAnswer::No);
  EXPECT_FALSE(FManager->dsMember->setData(cell, "777", Qt::EditRole));
  EXPECT_EQ(ReadTestFile(FFile), FBefore);
  EXPECT_EQ(QDir(FHost.DataDir).entryList(QDir::Files), QStringList({"nwind.mdb"}));
  EXPECT_NE(FManager->dsMember->DisplayText(cell.row(), cell.column()), "777");

  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  EXPECT_TRUE(FManager->dsMember->setData(cell, "777", Qt::EditRole));
  const QString converted = DataPath("nwind.sqlite");
  EXPECT_EQ(FManager->mstrCurrentMDBFile, converted);
  EXPECT_EQ(ReadTestFile(FFile), FBefore) << "the original is never written";
  const QString group = FManager->SelectedGroup();
  EXPECT_EQ(ColumnOf(converted, group, FManager->dsMember->FieldName(cell.column())).first(), "777");
}
