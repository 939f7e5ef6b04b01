#include "MainWindowPage.h"

#include "shell/KXRecentLists.h"
#include "support/AnsweringMessagePresenter.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

class RecentFilesTest : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    DataModule.CreateRecentDataTable();
  }
  TKXRecentLists Lists() { return TKXRecentLists(DataModule.connQuorvel); }
  QStringList Paths()
  {
    QStringList Result;
    for (const TKXRecentFile& Row : Lists().DesignFiles())
      Result << Row.FilePath;
    return Result;
  }
  QListWidget* Gallery() const { return Window->findChild<QListWidget*>("bvgcOpenLatelyFile"); }
  const QDateTime Day{QDate(2026, 3, 1), QTime(9, 0)};
};

TEST_F(RecentFilesTest, SameFileTwiceKeepsOneRowOnTop)
{
  Lists().ClearDesignFiles();
  Lists().AddDesignFile("/designs/a.kvf", Day);
  Lists().AddDesignFile("/designs/b.kvf", Day.addSecs(1));
  Lists().AddDesignFile("/designs/a.kvf", Day.addSecs(2));
  EXPECT_EQ(Paths(), QStringList({"/designs/a.kvf", "/designs/b.kvf"}));
  EXPECT_EQ(Lists().DesignFiles().front().FileName, "a.kvf");
}

TEST_F(RecentFilesTest, ANewFileBeyondSixteenPushesOutTheOldest)
{
  Lists().ClearDesignFiles();
  for (int i = 0; i < 16; ++i)
    Lists().AddDesignFile(QString("/designs/%1.kvf").arg(i), Day.addSecs(i));
  ASSERT_EQ(Paths().size(), 16);
  // A known file moves up and nothing is lost.
  Lists().AddDesignFile("/designs/0.kvf", Day.addSecs(100));
  EXPECT_EQ(Paths().size(), 16);
  EXPECT_EQ(Paths().front(), "/designs/0.kvf");
  Lists().AddDesignFile("/designs/new.kvf", Day.addSecs(200));
  const QStringList After = Paths();
  EXPECT_EQ(After.size(), 16);
  EXPECT_EQ(After.front(), "/designs/new.kvf");
  EXPECT_FALSE(After.contains("/designs/1.kvf")) << "the oldest is gone";
  EXPECT_TRUE(After.contains("/designs/0.kvf"));
}

TEST_F(RecentFilesTest, SameStockOnlyGetsANewDate)
{
  Lists().ClearLabelStocks();
  Lists().AddLabelStock("Avery", "Address Labels", "5160", Day);
  Lists().AddLabelStock("Avery", "Shipping", "5163", Day.addSecs(1));
  Lists().AddLabelStock("Avery", "Address Labels", "5160", Day.addSecs(2));
  const QList<TKXRecentStock> Stocks = Lists().LabelStocks();
  ASSERT_EQ(Stocks.size(), 2);
  EXPECT_EQ(Stocks.front().Code, "5160");
  EXPECT_EQ(Stocks.front().RegiDate, Day.addSecs(2));
}

TEST_F(RecentFilesTest, InitializeUnderRecentLabelsEmptiesOnlyTheStocks)
{
  Lists().ClearDesignFiles();
  Lists().ClearLabelStocks();
  Lists().AddDesignFile("/designs/a.kvf", Day);
  Lists().AddLabelStock("Avery", "Address Labels", "5160", Day);
  Window->LoadRecentLists();
  auto* Stocks = Window->findChild<QTableWidget*>("dgRecentLabel");
  ASSERT_NE(Stocks, nullptr);
  ASSERT_EQ(Stocks->rowCount(), 1);

  auto* Clear = Window->findChild<QAbstractButton*>("btnRecentLabelClear");
  ASSERT_NE(Clear, nullptr);
  EXPECT_EQ(Clear->text(), "Initialize");
  Clear->click();
  EXPECT_EQ(Stocks->rowCount(), 0);
  EXPECT_TRUE(Lists().LabelStocks().isEmpty());
  EXPECT_EQ(Paths(), QStringList{"/designs/a.kvf"}) << "recent designs are another list";
}

TEST_F(RecentFilesTest, MissingFileIsReportedAndStaysInTheList)
{
  Lists().ClearDesignFiles();
  Window->AddRecentDesignFile(Folders.Path("Gone.kvf"));
  ASSERT_EQ(Gallery()->count(), 1);
  EXPECT_TRUE(Gallery()->item(0)->text().startsWith("File name : Gone.kvf   Save date : "));
  Window->ShowBackstage();
  Window->findChild<QTabWidget*>("rbBackView")->setCurrentWidget(Window->findChild<QWidget*>("bvsOpen"));
  QTest::qWait(1);
  const QPoint Item = Gallery()->visualItemRect(Gallery()->item(0)).center();
  QTest::mouseClick(Gallery()->viewport(), Qt::LeftButton, {}, Item);
  QTest::mouseDClick(Gallery()->viewport(), Qt::LeftButton, {}, Item);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Text, "The file has been moved or does not exist.");
  EXPECT_EQ(Window->mstrRecent, Folders.Path("Gone.kvf"));
  EXPECT_EQ(Paths(), QStringList{Folders.Path("Gone.kvf")});

  auto* Clear = Window->findChild<QAbstractButton*>("btnRecentFileClear");
  ASSERT_NE(Clear, nullptr);
  EXPECT_EQ(Clear->text(), "Initialize");
  Clear->click();
  EXPECT_EQ(Gallery()->count(), 0);
  EXPECT_TRUE(Paths().isEmpty());
}

} // namespace
