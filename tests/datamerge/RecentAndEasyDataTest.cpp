/*
 * Drives the data window through its pages and buttons to check the list of recent files, the grid
 * for typing data by hand, and the tasks that refuse to run without data. The tests switch pages
 * with ChangePage, act on the widgets there, and then read the manager's own fields. Answers to
 * questions and the name to save under are set before the click that needs them.
 */
#include "DataManagerFixture.h"

#include "datamerge/KXDataStatements.h"
#include "platform/sheet/XlsxReader.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

TEST_F(DataManagerTest, TheRecentListKeepsTheLatestSixteenFilesAndOpensAndForgetsThem)
{
  // Eighteen files, d0 to d17, are opened for a list that holds sixteen, so d0 and d1 drop out.
  // The newest comes first: row 0 is d17, and row 3, opened below, is d14.
  for (int i = 0; i < 18; ++i) {
    const QString file = MakeDataFile(QStringLiteral("d%1.sqlite").arg(i), {TKXDataStatements::CreateGroup("G")});
    ASSERT_TRUE(FManager->OpenDataFile(file, QString()));
  }
  FManager->ChangePage(4);
  ASSERT_EQ(FManager->dgRecent->rowCount(), 16);
  EXPECT_EQ(FManager->dgRecent->item(0, 1)->text(), DataPath("d17.sqlite"));

  FManager->dgRecent->setCurrentCell(3, 0);
  QTest::mouseClick(FManager->btnSelectOpen1_4, Qt::LeftButton);
  EXPECT_EQ(FManager->mstrCurrentMDBFile, DataPath("d14.sqlite"));
  EXPECT_EQ(FManager->pgControl->currentWidget(), FManager->tbData1_3);

  FManager->ChangePage(4);
  FManager->dgRecent->setCurrentCell(0, 0);
  QTest::mouseClick(FManager->btnSelectDelete1_4, Qt::LeftButton);
  EXPECT_EQ(FManager->dgRecent->rowCount(), 15);

  // The answer has to be queued before the click, because the question comes up while the click is
  // handled. No keeps the fifteen rows; Yes empties the list.
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  QTest::mouseClick(FManager->btnAllDelete1_4, Qt::LeftButton);
  EXPECT_EQ(FManager->dgRecent->rowCount(), 15);
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  QTest::mouseClick(FManager->btnAllDelete1_4, Qt::LeftButton);
  EXPECT_EQ(FManager->dgRecent->rowCount(), 0);
}

TEST_F(DataManagerTest, EasyDataIsSavedAsAWorkbookAndOpensOnItsWorkingCopy)
{
  FManager->ChangePage(1);
  FManager->rbExTable->setCurrentText("Name badge");
  FManager->rbExTableClick(FManager->rbExTable->currentIndex());
  ASSERT_EQ(FManager->sbXLS->columnCount(), 4);
  EXPECT_EQ(FManager->sbXLS->horizontalHeaderItem(0)->text(), "Name");
  FManager->sbXLS->setItem(0, 0, new QTableWidgetItem(QString::fromUtf8("김철수")));
  FManager->sbXLS->setItem(0, 1, new QTableWidgetItem("Sales"));
  // Grid row 1 stays blank. The headings take sheet row 0 and the first person row 1, so with the
  // blank row left out Lee lands in sheet row 2 instead of 3.
  FManager->sbXLS->setItem(2, 0, new QTableWidgetItem("Lee"));

  FSaveAnswer = DataPath("badges.xls");
  QTest::mouseClick(FManager->btnEasyCreateSave, Qt::LeftButton);
  EXPECT_TRUE(Shown("badges.xlsx")) << "an .xls name is written as .xlsx and told";
  EXPECT_TRUE(Shown("File has been saved in the path."));
  const TWorkbook book = ReadXlsxWorkbook(DataPath("badges.xlsx"));
  ASSERT_EQ(book.Sheets.size(), 1);
  EXPECT_EQ(book.Sheets[0].Cell(1, 0).toString(), QString::fromUtf8("김철수"));
  EXPECT_EQ(book.Sheets[0].Cell(2, 0).toString(), "Lee") << "empty rows are left out";
  EXPECT_EQ(FManager->mstrCurrentMDBFile, DataPath("badges_FD01.XLSX"));
  EXPECT_EQ(FManager->dsMember->RecordCount(), 2);

  // Close data empties the rows just saved, so that they are not saved a
  // second time; rows typed since the last save stay.
  FManager->biDataClose->trigger();
  EXPECT_EQ(FManager->pgControl->currentWidget(), FManager->tbData1_1);
  ASSERT_EQ(FManager->sbXLS->columnCount(), 4);
  EXPECT_EQ(FManager->sbXLS->horizontalHeaderItem(0)->text(), "Name");
  for (const int row : {0, 2})
    EXPECT_EQ(FManager->sbXLS->item(row, 0), nullptr) << row;
  FManager->sbXLS->setItem(0, 0, new QTableWidgetItem("Park"));
  FManager->biDataClose->trigger();
  ASSERT_NE(FManager->sbXLS->item(0, 0), nullptr);
  EXPECT_EQ(FManager->sbXLS->item(0, 0)->text(), "Park");
}

TEST_F(DataManagerTest, TasksThatNeedOpenDataSaySoFirst)
{
  for (int page : {5, 8}) {
    TestPresenter().Reset();
    FManager->ChangePage(page);
    EXPECT_TRUE(Shown("Data has not been linked")) << page;
  }
  TestPresenter().Reset();
  FManager->ChangePage(1);
  FManager->biLabelDesignClick();
  EXPECT_TRUE(Shown("Save data first for easy data creation."));
  // A refused label design must not leave a file behind in the data folder.
  EXPECT_TRUE(QDir(FHost.DataDir).entryList(QDir::Files).isEmpty());
}
