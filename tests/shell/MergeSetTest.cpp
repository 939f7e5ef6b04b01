/*
 * Exercises the merge set, which opens a table of an address file, narrows it to the records to
 * print and tracks the current one for the counter, search, wheel and grid. The small tests build
 * a four-member book with Make() and compare the names shown after each choice. Choosing works
 * through a filter on the open table, so the file's bytes are compared with a copy taken after
 * set-up. The last two tests use 5000 records to check that opening and scrolling touch only a
 * part of them.
 */
#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXRecordGridView.h"
#include "platform/db/DbConnection.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LargeGroupFile.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// An address book: group 1 with four members (two ticked; counts 2, 0,
// empty and 1) and an empty group 2.
class MergeSetTest : public testing::Test {
protected:
  // Can be called repeatedly in one test, provided the connection is closed first. WithCount
  // decides whether the table has a NUM_OF_REPEAT column, and each variant has its own file name.
  void Make(bool WithCount)
  {
    ASSERT_TRUE(FFolder.isValid());
    FFile = FFolder.filePath(WithCount ? "book.sqlite" : "plain.sqlite");
    // Opening for writing empties an existing file, so a repeated call does not meet the tables of
    // the round before.
    QFile(FFile).open(QIODevice::WriteOnly);
    FData.Open(FFile);
    FData.Execute("CREATE TABLE GROUP_GB (GROUP_SERIAL_NUM AUTOINCREMENT PRIMARY KEY, GROUP_NAME VARCHAR(30))");
    FData.Execute(QString("CREATE TABLE MEMBER (SelectRow LOGICAL DEFAULT FALSE, MEMBER_SERIAL_NUM AUTOINCREMENT "
                          "PRIMARY KEY, GROUP_SERIAL_NUM LONG NOT NULL, Name VARCHAR(50)%1)")
                      .arg(WithCount ? ", NUM_OF_REPEAT LONG" : ""));
    FData.Execute("INSERT INTO GROUP_GB (GROUP_NAME) VALUES ('One')");
    FData.Execute("INSERT INTO GROUP_GB (GROUP_NAME) VALUES ('Two')");
    // The texts are pasted into the statement as they stand, which lets NULL go in as a real null
    // instead of a word. The third one is used only when the table has the count column.
    const char* members[][3] = {
        {"Kim", "True", "2"}, {"Lee", "True", "0"}, {"Park", "False", "NULL"}, {"Choi", "False", "1"}};
    for (const auto& member : members)
      FData.Execute(QString("INSERT INTO MEMBER (GROUP_SERIAL_NUM, Name, SelectRow%1) VALUES (1, '%2', %3%4)")
                        .arg(WithCount ? ", NUM_OF_REPEAT" : "", member[0], member[1],
                             WithCount ? QString(", ") + member[2] : QString()));
    FBefore = ReadTestFile(FFile);
  }

  // Reads the names through the data set the grid shows, in its row order, so the result reflects
  // the filter in force.
  QStringList Shown()
  {
    QStringList names;
    const int name = FSet.dsActiveMember->ColumnOfField("Name");
    for (int row = 0; row < FSet.dsActiveMember->RecordCount(); ++row)
      names << FSet.dsActiveMember->DisplayText(row, name);
    return names;
  }

  QTemporaryDir FFolder;
  QString FFile;
  QByteArray FBefore;
  TDbConnection FData;
  QWidget FOwner;
  // Declared after the connection and the owner widget because it takes their addresses; members
  // are destroyed in reverse order, so it also goes before them.
  TKXMergeSet FSet{&FData, &FOwner};
};

} // namespace

TEST_F(MergeSetTest, TicksAndCountsChooseTheRecordsAsAFilter)
{
  struct TCase {
    bool WithCount;
    int Mode;
    bool Ticked;
    TMessageAnswer Answer;
    QString Filter;
    QStringList Names;
    bool SelectedOnly;
  };
  // Each condition comes from one input: mode 2 adds the group, ticks answered with Yes add
  // SelectRow, and a count column adds NUM_OF_REPEAT>0. In the first case Kim and Lee are ticked,
  // but Lee's count is 0, so only Kim stays. With No the ticks are ignored and Choi, count 1,
  // joins Kim, while Park's null count fails the comparison.
  const TCase cases[] = {
      {true, 2, true, TMessageAnswer::Yes, "GROUP_SERIAL_NUM=1 AND SelectRow=True AND NUM_OF_REPEAT>0", {"Kim"}, true},
      {false, 0, true, TMessageAnswer::Yes, "SelectRow=True", {"Kim", "Lee"}, true},
      {true, 2, true, TMessageAnswer::No, "GROUP_SERIAL_NUM=1 AND NUM_OF_REPEAT>0", {"Kim", "Choi"}, false},
      {true, 2, false, TMessageAnswer::Ok, "GROUP_SERIAL_NUM=1 AND NUM_OF_REPEAT>0", {"Kim", "Choi"}, false},
      {false, 0, false, TMessageAnswer::Ok, "", {"Kim", "Lee", "Park", "Choi"}, false},
      {false, 2, false, TMessageAnswer::Ok, "GROUP_SERIAL_NUM=1", {"Kim", "Lee", "Park", "Choi"}, false},
  };
  for (const TCase& c : cases) {
    FData.Close();
    Make(c.WithCount);
    TestPresenter().Reset();
    TestPresenter().QueueAnswer(c.Answer);
    FSet.OpenActiveMember(c.Mode, 1, QString());
    FSet.FieldStatusSet(c.Ticked, true);
    // A filter text counts only while filtering is on; otherwise the case is compared as having no
    // filter.
    EXPECT_EQ(FSet.tbActiveMember()->Filtered() ? FSet.tbActiveMember()->Filter() : QString(), c.Filter) << c.Mode;
    EXPECT_EQ(Shown(), c.Names) << c.Filter.toStdString();
    EXPECT_EQ(FSet.mbisSelDataDB, c.SelectedOnly) << c.Filter.toStdString();
    EXPECT_EQ(ReadTestFile(FFile), FBefore) << "choosing records never writes the file";
  }
}

TEST_F(MergeSetTest, AnEmptyGroupShowsNoneInsteadOfOtherGroupsRecords)
{
  Make(true);
  // Group 2 exists but has no members. If the group condition were dropped for lack of matches,
  // the records of group 1 would appear here.
  FSet.OpenActiveMember(2, 2, QString());
  EXPECT_TRUE(Shown().isEmpty());
  EXPECT_EQ(FSet.CounterText(), "  Data number / total number of data : 0 / 0");
}

TEST_F(MergeSetTest, TablesAreCheckedAgainstTheFileAndSearchWrapsOnce)
{
  Make(true);
  TestPresenter().Reset();
  // No table of the file has this name, so the open must fail with a message and leave the file
  // unchanged.
  EXPECT_FALSE(FSet.OpenActiveMember("[MEMBER]] ; DROP TABLE GROUP_GB]"));
  EXPECT_FALSE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(ReadTestFile(FFile), FBefore);

  ASSERT_TRUE(FSet.OpenActiveMember("[MEMBER]"));
  EXPECT_EQ(Shown(), QStringList({"Kim"})) << "ticks of the file are merged as the table opens";
  // Drops the tick condition but keeps the one on counts, so Choi comes back while Lee and Park
  // stay out.
  FSet.DuplicateFieldStatusSet();
  EXPECT_EQ(Shown(), QStringList({"Kim", "Choi"}));
  FSet.FocusRecord(1);
  // The search starts at position 2, past the last of the two records, so Kim at record 0 can be
  // found only by wrapping. The search for Nobody below must end after that one wrap and return
  // false.
  FSet.mnDataFindWord = 2;
  EXPECT_TRUE(FSet.Search("Name", "Ki"));
  EXPECT_EQ(FSet.FocusedRecord(), 0);
  EXPECT_EQ(FSet.CounterText(), "  Data number / total number of data : 1 / 2");
  EXPECT_FALSE(FSet.Search("Name", "Nobody"));
}

TEST_F(MergeSetTest, TheWheelMovesThreeRecordsOrStraightToTheEnds)
{
  Make(false);
  FSet.OpenActiveMember(0, 0, QString());
  FSet.DuplicateFieldStatusSet();
  ASSERT_EQ(FSet.dsActiveMember->RecordCount(), 4);
  FSet.FocusRecord(2);
  // A positive delta moves up: 2 - 3 would be -1, so the move stops at record 0.
  FSet.WheelStep(120);
  EXPECT_EQ(FSet.FocusedRecord(), 0) << "from record 2 up to record 0";
  FSet.WheelStep(-120);
  EXPECT_EQ(FSet.FocusedRecord(), 3) << "within the last four: straight to the last";
  EXPECT_EQ(FSet.mnWheelDelta, -120);
}

TEST(MergeSetLargeTable, TheMergeGridOpensReadingOnePageAndReachesTheLastTickedRecord)
{
  QTemporaryDir folder;
  const QString file = folder.filePath("large.sqlite");
  WriteLargeGroupFile(file, "People", 5000, 7);
  TDbConnection data;
  data.Open(file);
  QWidget owner;
  TKXMergeSet merge(&data, &owner);
  ASSERT_TRUE(merge.OpenActiveMember("People"));
  EXPECT_TRUE(merge.mbisSelDataDB);
  // Every seventh record is ticked, beginning with record 0, so the division rounds up: 5006 / 7
  // gives 715. The last ticked one is 714 * 7 = 4998, the person expected below.
  ASSERT_EQ(merge.dsActiveMember->RecordCount(), (5000 + 6) / 7);
  EXPECT_EQ(merge.tbActiveMember()->PagesFetched(), 1) << "opening reads the ticks and one page, not every record";

  merge.FocusRecord(merge.dsActiveMember->RecordCount() - 1);
  EXPECT_EQ(merge.tbActiveMember()->FieldByName("Name").AsString(), "Person 004998");
  // Jumping to the last record costs one further page, whatever lies between.
  EXPECT_EQ(merge.tbActiveMember()->PagesFetched(), 2);
}

// The merge grid holds rows for the records in sight only, yet scrolls,
// steps and selects through every record as a table does: its scroll bar
// counts records, the keys move the current record past what is in sight,
// the current record keeps its number while scrolled away, and a click
// makes the record under it current.
TEST(MergeSetLargeTable, TheGridHoldsTheRowsInSightAndReachesEveryRecord)
{
  QTemporaryDir folder;
  const QString file = folder.filePath("large.sqlite");
  constexpr int Records = 5000;
  // With 0 in place of the 7 above, the merge is not narrowed by ticks and all 5000 records are
  // shown.
  WriteLargeGroupFile(file, "People", Records, 0);
  TDbConnection data;
  data.Open(file);
  QWidget owner;
  owner.resize(600, 300);
  TKXMergeSet merge(&data, &owner);
  TKXRecordGridView& grid = *merge.dgActiveMemberView;
  grid.resize(owner.size());
  ASSERT_TRUE(merge.OpenActiveMember("People"));
  owner.show();
  // The viewport height and the row positions used below are dependable only once the window is
  // laid out on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  ASSERT_EQ(merge.dsActiveMember->RecordCount(), Records);
  EXPECT_TRUE(merge.tbActiveMember()->Windowed()) << "no index of every record";
  const int inSight = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();
  ASSERT_GT(inSight, 3);
  // The integer division counts whole rows; the extra row fills the strip left over at the bottom.
  EXPECT_EQ(grid.model()->rowCount(), inSight + 1) << "rows for the records in sight only";
  EXPECT_EQ(grid.verticalScrollBar()->maximum(), Records - inSight);

  const int name = merge.dsActiveMember->ColumnOfField("Name");
  const auto Shown = [&](int Row) { return grid.model()->index(Row, name).data().toString(); };
  const auto PersonOf = [](int Record) { return QStringLiteral("Person %1").arg(Record, 6, 10, QLatin1Char('0')); };

  grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
  // Read again after scrolling: the bar now stands at Records - inSight, so only inSight records
  // are left and the extra row is gone.
  const int lastRow = grid.model()->rowCount() - 1;
  EXPECT_EQ(Shown(lastRow), PersonOf(Records - 1));
  // Headers count from 1, so record 4999 is labelled 5000.
  EXPECT_EQ(grid.model()->headerData(lastRow, Qt::Vertical).toString(), QString::number(Records));
  EXPECT_EQ(merge.FocusedRecord(), 0) << "scrolling leaves the current record";
  EXPECT_FALSE(grid.currentIndex().isValid()) << "the current record is out of sight";

  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(merge.FocusedRecord(), Records - 1);
  EXPECT_EQ(merge.CounterText(), "  Data number / total number of data : 5000 / 5000");
  QTest::keyClick(&grid, Qt::Key_PageUp);
  // Page Up moves by the whole rows in sight: with 10 of them, from record 4999 to 4989.
  const int pagedUp = Records - 1 - inSight;
  EXPECT_EQ(merge.FocusedRecord(), pagedUp);
  // Scrolls the current record out of sight again, so that the Down key has to start from the
  // remembered record and bring it back into view.
  grid.verticalScrollBar()->setValue(0);
  EXPECT_EQ(Shown(0), PersonOf(0));
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(merge.FocusedRecord(), pagedUp + 1) << "a key steps on from the current record, out of sight or not";
  ASSERT_TRUE(grid.currentIndex().isValid());
  EXPECT_EQ(Shown(grid.currentIndex().row()), PersonOf(pagedUp + 1));
  EXPECT_TRUE(grid.selectionModel()->isRowSelected(grid.currentIndex().row()));

  const QRect third = grid.visualRect(grid.model()->index(2, name));
  // visualRect gives viewport coordinates, so the click goes to the viewport and not to the grid.
  // Row 2 is only a place on screen; its record is the first one shown plus 2.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(merge.FocusedRecord(), grid.FirstShownRecord() + 2);
  // The search position follows the click, so a later search starts from the record chosen here.
  EXPECT_EQ(merge.mnDataFindWord, merge.FocusedRecord());
  EXPECT_EQ(merge.CounterText(),
            QStringLiteral("  Data number / total number of data : %1 / 5000").arg(merge.FocusedRecord() + 1));
}
