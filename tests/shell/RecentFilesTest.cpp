/*
 * Checks the lists of recent design files and recent label stocks, both as rows in the user
 * database and as the main window's backstage shows them. Tests either write rows through
 * TKXRecentLists with dates they choose, or go through the window, which records a file and
 * refreshes its gallery in one call. Both ways meet in the tables of TKXUserDatabase, so a row
 * written by one is read back by the other. The last test leaves the lists alone and checks the
 * ways out of the backstage.
 */
#include "MainWindowPage.h"

#include "common/KXUserDatabase.h"
#include "designer/view/KXDSheet.h"
#include "shell/KXRecentLists.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

class RecentFilesTest : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    TKXUserDatabase::Tables();
  }
  // Builds a new object on each call, so a test that adds through one and reads through the next
  // sees what reached the tables, not something remembered in the object.
  TKXRecentLists Lists() { return TKXRecentLists(TKXUserDatabase::Tables()); }
  // Keeps the order DesignFiles() returns, which the tests rely on: the file used last comes
  // first.
  QStringList Paths()
  {
    QStringList Result;
    for (const TKXRecentFile& Row : Lists().DesignFiles())
      Result << Row.FilePath;
    return Result;
  }
  QListWidget* Gallery() const { return Window->findChild<QListWidget*>("bvgcOpenLatelyFile"); }
  // A fixed starting time. Tests add seconds to it, so the order of the rows doesn't depend on the
  // clock or on how fast the test runs.
  const QDateTime Day{QDate(2026, 3, 1), QTime(9, 0)};
};

TEST_F(RecentFilesTest, SameFileTwiceKeepsOneRowOnTop)
{
  Lists().ClearDesignFiles();
  Lists().AddDesignFile("/designs/a.kvf", Day);
  Lists().AddDesignFile("/designs/b.kvf", Day.addSecs(1));
  // The same path with a later date must move its row, not add one: a is now at two seconds and b
  // at one, so two paths are left with a in front.
  Lists().AddDesignFile("/designs/a.kvf", Day.addSecs(2));
  EXPECT_EQ(Paths(), QStringList({"/designs/a.kvf", "/designs/b.kvf"}));
  // Only the path was passed in; the name is taken from its last part.
  EXPECT_EQ(Lists().DesignFiles().front().FileName, "a.kvf");
}

TEST_F(RecentFilesTest, ANewFileBeyondSixteenPushesOutTheOldest)
{
  Lists().ClearDesignFiles();
  // Fills the list to its limit: 0.kvf is the oldest and 15.kvf the newest.
  for (int i = 0; i < 16; ++i)
    Lists().AddDesignFile(QString("/designs/%1.kvf").arg(i), Day.addSecs(i));
  ASSERT_EQ(Paths().size(), 16);
  // A known file moves up and nothing is lost.
  Lists().AddDesignFile("/designs/0.kvf", Day.addSecs(100));
  EXPECT_EQ(Paths().size(), 16);
  EXPECT_EQ(Paths().front(), "/designs/0.kvf");
  // With 0.kvf moved up to 100 seconds, 1.kvf at one second is the oldest, so this seventeenth
  // file pushes out 1.kvf and not the one that was added first.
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
  // Maker, group and code all match the first call, so that row takes the new date and passes
  // 5163, which was added in between.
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
  // The rows above were written straight to the tables, so the window has to read them before its
  // table can show them.
  Window->LoadRecentLists();
  auto* Stocks = Window->findChild<QTableWidget*>("dgRecentLabel");
  ASSERT_NE(Stocks, nullptr);
  ASSERT_EQ(Stocks->rowCount(), 1);

  auto* Clear = Window->findChild<QAbstractButton*>("btnRecentLabelClear");
  ASSERT_NE(Clear, nullptr);
  EXPECT_EQ(Clear->text(), "Initialize");
  Clear->click();
  // The table on screen and the stored rows are checked separately, since emptying one would not
  // prove the other.
  EXPECT_EQ(Stocks->rowCount(), 0);
  EXPECT_TRUE(Lists().LabelStocks().isEmpty());
  EXPECT_EQ(Paths(), QStringList{"/designs/a.kvf"}) << "recent designs are another list";
}

TEST_F(RecentFilesTest, MissingFileIsReportedAndStaysInTheList)
{
  Lists().ClearDesignFiles();
  // Nothing was written at this path, so the file is missing from the start. No reload is needed
  // here: the window's own call fills the gallery too.
  Window->AddRecentDesignFile(Folders.Path("Gone.kvf"));
  ASSERT_EQ(Gallery()->count(), 1);
  EXPECT_TRUE(Gallery()->item(0)->text().startsWith("File name : Gone.kvf   Save date : "));
  Window->ShowBackstage();
  // The gallery's page must be in front and laid out before the item's rectangle is asked for, or
  // the clicks could miss it.
  Window->findChild<QTabWidget*>("rbBackView")->setCurrentWidget(Window->findChild<QWidget*>("bvsOpen"));
  QCoreApplication::processEvents();
  const QPoint Item = Gallery()->visualItemRect(Gallery()->item(0)).center();
  // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and not to
  // the list itself. The click and the double click together may report the missing file only
  // once.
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

// Two designs of one name in different folders: each item names its folder,
// and its date is when the file was written, not when it was opened.
TEST_F(RecentFilesTest, TheListShowsEachFilesFolderAndItsSaveDate)
{
  Lists().ClearDesignFiles();
  const QString First = Folders.Path("Shop/Labels.kvf");
  const QString Second = Folders.Path("Home/Labels.kvf");
  const QDateTime Written(QDate(2025, 7, 4), QTime(15, 30));
  for (const QString& File : {First, Second}) {
    WriteTestFile(File, "design");
    // setFileTime needs an open file. The time is set after the content is written, because
    // writing would replace it with the current time.
    QFile Design(File);
    ASSERT_TRUE(Design.open(QIODevice::ReadWrite));
    ASSERT_TRUE(Design.setFileTime(Written, QFileDevice::FileModificationTime));
  }
  Window->AddRecentDesignFile(First);
  Window->AddRecentDesignFile(Second);
  ASSERT_EQ(Gallery()->count(), 2);
  // Formatted with the current locale, as the gallery does, so the expected text holds on machines
  // with other date formats.
  const QString Date = QLocale().toString(Written, QLocale::ShortFormat);
  // Both were recorded within one second: their order is not the point here.
  QStringList Shown{Gallery()->item(0)->text(), Gallery()->item(1)->text()};
  // The texts are equal up to the folder, so sorting puts Home before Shop.
  Shown.sort();
  EXPECT_EQ(Shown, QStringList({"File name : Labels.kvf   Save date : " + Date + "\n" +
                                    QDir::toNativeSeparators(Folders.Path("Home")),
                                "File name : Labels.kvf   Save date : " + Date + "\n" +
                                    QDir::toNativeSeparators(Folders.Path("Shop"))}));
}

// The user's lists are the user's own: the catalogue beside the program is
// never written.
TEST_F(RecentFilesTest, TheListsLiveInTheUsersDatabaseNotInTheCatalogue)
{
  const QString Catalogue = DataModule.connQuorvel.FileName();
  // The catalogue's bytes are taken before both lists are written to and compared at the end, so a
  // write by either would show.
  const QByteArray Before = ReadTestFile(Catalogue);
  Window->AddRecentDesignFile(Folders.Path("a.kvf"));
  Lists().AddLabelStock("Avery", "Address Labels", "5160", Day);
  EXPECT_EQ(TKXUserDatabase::Tables().FileName(), TKXUserDatabase::FileName());
  EXPECT_TRUE(TKXUserDatabase::FileName().startsWith(Window->Settings.KXBaseDir));
  EXPECT_EQ(Paths(), QStringList{Folders.Path("a.kvf")});
  EXPECT_EQ(ReadTestFile(Catalogue), Before);
}

// The backstage has its own way back to the design: the File button again, and Esc.
TEST_F(RecentFilesTest, TheBackstageGoesBackByItsButtonAndByEsc)
{
  // A design page has to be open, since the end of the test checks that its sheet is visible
  // again.
  AddPage(AddressStock());
  Window->ShowBackstage();
  auto* Back = Window->findChild<QAbstractButton*>("rbApplicationButton");
  ASSERT_NE(Back, nullptr);
  EXPECT_TRUE(Back->isVisible());
  QTest::mouseClick(Back, Qt::LeftButton);
  EXPECT_FALSE(Window->BackstageVisible());

  Window->ShowBackstage();
  Window->findChild<QTabWidget*>("rbBackView")->setFocus();
  // Sent to whichever widget holds the focus, as a real key press would be, so Esc must work from
  // inside the backstage's tabs.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(Window->BackstageVisible());
  EXPECT_TRUE(Page()->Sheet().Visible()) << "the design is as it was";
}

} // namespace
