#include "DataManagerFixture.h"

#include "support/LargeGroupFile.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {

constexpr int Records = 5000;

} // namespace

TEST_F(DataManagerTest, ALargeGroupOpensReadingOnePageAndScrollsToItsEnd)
{
  const QString file = DataPath("Large.sqlite");
  WriteLargeGroupFile(file, "People", Records, 7);
  FManager->ChangePage(3, file);
  FManager->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FManager.get()));
  QCoreApplication::processEvents();

  const TDbDataset& people = *FManager->Dataset();
  ASSERT_EQ(FManager->dsMember->RecordCount(), Records);
  EXPECT_EQ(people.PagesFetched(), 1) << "the first view reads one page, not every record";
  const int name = FManager->dsMember->ColumnOfField("Name");
  EXPECT_GE(FManager->dgMember->columnWidth(name),
            FManager->dgMember->fontMetrics().horizontalAdvance("Person 000000"));

  FManager->dgMember->scrollToBottom();
  QCoreApplication::processEvents();
  const QModelIndex last = FManager->dsMember->index(Records - 1, name);
  EXPECT_TRUE(FManager->dgMember->viewport()->rect().intersects(FManager->dgMember->visualRect(last)));
  EXPECT_EQ(FManager->dsMember->DisplayText(Records - 1, name), "Person 004999");
  EXPECT_LE(people.PagesFetched(), 3) << "scrolling to the end reads the pages shown there";
}
