/*
 * Links data files to an open label page and checks what the main window then shows: merge set,
 * record counter, record commands and merge grid. Most tests put a lambda in
 * Window->ShowDataManager before triggering lbtnDataManager; the lambda picks the file on the
 * manager it is handed and then hands over or closes. Messages land in TestPresenter, where
 * answers are queued before the step that asks and texts are checked after it. Two tests also
 * compare the data file's bytes before and after, since linking must not write to it.
 */
#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXRecordGridView.h"
#include "datamerge/UDataManager.h"
#include "datamerge/UDataManagerDialog.h"
#include "platform/sheet/XlsxWriter.h"
#include "shell/KXMergeSet.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LargeGroupFile.h"
#include "support/ModalDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

// Gives each test a page on the address stock and a Clients.sqlite with Kim, Lee and Park in that
// order. Nothing is linked yet, so a test has to go through the manager or LinkDataFile first.
class LinkedRecordsTest : public TMainWindowPage {
protected:
  void SetUp() override
  {
    // The base set-up runs first because the page and the folder used below come from the base
    // fixture.
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    FFile = Folders.Path("Clients.sqlite");
    WriteClientsFile(FFile, {"Name"}, {{"Kim"}, {"Lee"}, {"Park"}});
    // Read after the file is written and before anything is linked, so a later difference can only
    // come from the code under test.
    FBefore = ReadTestFile(FFile);
  }

  // Returns the label's text unchanged, so expected strings must carry its two leading blanks. A
  // hidden label still has text, which is why visibility is checked separately.
  QString Counter() const { return Window->findChild<QLabel*>("stDataCounter")->text(); }
  // Takes the current record number from the merge grid and looks that record up in the data set,
  // not in the grid's own rows. It therefore also works for record 4999 of a grid that holds fewer
  // than 100 rows.
  QString Focused() const
  {
    return Window->MergeSet().dsActiveMember->DisplayText(Window->MergeSet().dgActiveMemberView->CurrentRecord(),
                                                          Window->MergeSet().dsActiveMember->ColumnOfField("Name"));
  }

  QString FFile;
  QByteArray FBefore;
};

} // namespace

TEST_F(LinkedRecordsTest, LabelDesignHandsTheSortedGroupToTheMergeGridAndItsCommands)
{
  Window->ShowDataManager = [this](TfrmDataManager& Manager) {
    Manager.ChangePage(3, FFile);
    // Descending by name turns the file's Kim, Lee, Park into Park, Lee, Kim. The records after
    // the hand-over must follow this order: Park is 1 of 3, Lee 2 and Kim 3.
    Manager.dgMember->sortByColumn(Manager.dsMember->ColumnOfField("Name"), Qt::DescendingOrder);
    Manager.biLabelDesignClick();
  };
  Window->Action("lbtnDataManager")->trigger();

  ASSERT_TRUE(Window->MergeSet().Active());
  EXPECT_EQ(Window->Document().DataTableName(), "Clients");
  EXPECT_EQ(Window->mstrSortOrder, "DESC");
  EXPECT_TRUE(Window->findChild<QDockWidget*>("dpnData")->isVisible());
  EXPECT_EQ(Focused(), "Park") << "the manager's descending sort reaches the merge set";
  EXPECT_EQ(Counter(), "  Data number / total number of data : 1 / 3");
  EXPECT_TRUE(Enabled("lbtnDataNext"));

  // The last record is Kim at 3 of 3, so one step back must land on Lee.
  Window->Action("lbtnDataLast")->trigger();
  EXPECT_EQ(Counter(), "  Data number / total number of data : 3 / 3");
  Window->Action("lbtnDataPre")->trigger();
  EXPECT_EQ(Focused(), "Lee");

  // Counts the prompts: the first looks for "Nobody" and misses, the second looks for "Ki", the
  // beginning of Kim.
  int asked = 0;
  Window->ShowSearchPrompt = [&asked](TfrmDataManagerDialog& Prompt) {
    Prompt.cbFindField->setCurrentText("Name");
    Prompt.txtFindContent->setText(++asked == 1 ? "Nobody" : "Ki");
    // Returning false from a third prompt on ends the search, so a search that kept missing would
    // fail the count below instead of asking for ever.
    return asked <= 2;
  };
  // Clears earlier messages, so that the first one shown below belongs to this search.
  TestPresenter().Reset();
  Window->Action("lbtnDataSearch")->trigger();
  EXPECT_EQ(asked, 2) << "a search without a hit asks again";
  ASSERT_FALSE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(TestPresenter().Shown().first().Text, "'Nobody' Not Found.");
  EXPECT_EQ(Focused(), "Kim") << "the search wraps round";

  EXPECT_EQ(ReadTestFile(FFile), FBefore) << "linking reads the file only";
  Window->Action("lbtnDataClose")->trigger();
  EXPECT_FALSE(Window->MergeSet().Active());
  EXPECT_FALSE(Enabled("lbtnDataNext"));
}

// A tick the user sets in the manager's grid is stored, and handing over
// with "Yes" to working with ticked records merges that record alone.
TEST_F(LinkedRecordsTest, ATickSetInTheGridPassesTheHandOversFilter)
{
  Window->ShowDataManager = [this](TfrmDataManager& Manager) {
    Manager.ChangePage(3, FFile);
    const int name = Manager.dsMember->ColumnOfField("Name");
    int lee = 0;
    // Finds the row by its text instead of assuming an order. The loop stops only at a match, so
    // it relies on SetUp having written Lee.
    while (Manager.dsMember->DisplayText(lee, name) != "Lee")
      ++lee;
    Manager.dgMember->setFocus();
    // The space key acts on the grid's current cell, so the tick column of Lee's row must be
    // current, and the grid focused, before the key is sent.
    Manager.dgMember->setCurrentIndex(Manager.dsMember->index(lee, Manager.dsMember->ColumnOfField("SelectRow")));
    QTest::keyClick(Manager.dgMember, Qt::Key_Space);
    TestPresenter().Reset();
    // Queued before the hand-over because the question is asked, and must be answered, inside
    // biLabelDesignClick.
    TestPresenter().QueueAnswer(TMessageAnswer::Yes);
    Manager.biLabelDesignClick();
  };
  Window->Action("lbtnDataManager")->trigger();

  ASSERT_TRUE(Window->MergeSet().Active());
  ASSERT_FALSE(TestPresenter().Shown().isEmpty()) << "the hand-over asks whether to work with ticked records";
  EXPECT_TRUE(Window->MergeSet().mbisSelDataDB);
  EXPECT_EQ(Window->MergeSet().dsActiveMember->RecordCount(), 1);
  EXPECT_EQ(Focused(), "Lee");
}

// Thousands of linked records in the main window's grid: the record
// commands, the scroll bar and a click on a row reach every record and the
// counter follows, while the grid holds rows only for what it shows.
TEST_F(LinkedRecordsTest, TheMergeGridWalksThousandsOfRecordsWithRowsOnlyForThoseInSight)
{
  const QString Large = Folders.Path("Large.sqlite");
  WriteLargeGroupFile(Large, "People", 5000, 0);
  LinkDataFile(Large);
  TKXRecordGridView& Grid = *Window->MergeSet().dgActiveMemberView;
  // The row count, scrolling and click below depend on the grid's real size on screen, so the
  // window must be exposed first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
  EXPECT_EQ(Counter(), "  Data number / total number of data : 1 / 5000");
  // Far below 5000: the grid's model holds a window of rows, so a row number in it is not a record
  // number in general.
  EXPECT_LT(Grid.model()->rowCount(), 100);

  Window->Action("lbtnDataLast")->trigger();
  EXPECT_EQ(Counter(), "  Data number / total number of data : 5000 / 5000");
  // Names count from 0 like the record numbers, while the counter counts from 1: record 4999 is
  // "Person 004999" and shows as 5000 / 5000.
  EXPECT_EQ(Focused(), "Person 004999");
  ASSERT_TRUE(Grid.currentIndex().isValid()) << "the last record is brought into sight";
  EXPECT_EQ(Grid.RecordOf(Grid.currentIndex()), 4999);

  // Back at the top, the grid's rows start at record 0 again, so row 1 is record 1 and a click on
  // it must show 2 / 5000. Next then moves to record 2, "Person 000002", shown as 3 / 5000.
  Grid.verticalScrollBar()->setValue(0);
  const int Name = Window->MergeSet().dsActiveMember->ColumnOfField("Name");
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.visualRect(Grid.model()->index(1, Name)).center());
  EXPECT_EQ(Counter(), "  Data number / total number of data : 2 / 5000");
  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Focused(), "Person 000002");
  EXPECT_EQ(Counter(), "  Data number / total number of data : 3 / 5000");
}

TEST_F(LinkedRecordsTest, ClosingTheManagerWithoutApplyingLinksNothing)
{
  Window->ShowDataManager = [this](TfrmDataManager& Manager) {
    Manager.ChangePage(3, FFile);
    // The answer has to be waiting before close(), so that a question asked while closing gets
    // Cancel.
    TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
    Manager.close();
  };
  Window->Action("lbtnDataManager")->trigger();
  EXPECT_FALSE(Window->MergeSet().Active());
  EXPECT_TRUE(Window->MergeData().mstrCurrentMDBFile.isEmpty());
}

TEST_F(LinkedRecordsTest, AWorkbookGroupHandsOverOnlyTheRecordsWhoseCountIsMerged)
{
  TWorkbook book;
  // Each cell is row, column and value, with the field names in row 0. The five records have the
  // counts 2, 0, no cell at all, -1 and the text "x"; only the positive number may be handed over.
  book.Sheets.append(TWorksheet("Sheet1", {{0, 0, "Name"},
                                           {0, 1, "NUM_OF_REPEAT"},
                                           {1, 0, "two"},
                                           {1, 1, 2.0},
                                           {2, 0, "zero"},
                                           {2, 1, 0.0},
                                           {3, 0, "none"},
                                           {4, 0, "minus"},
                                           {4, 1, -1.0},
                                           {5, 0, "text"},
                                           {5, 1, "x"}}));
  const QString file = Folders.Path("counts.xlsx");
  WriteXlsxWorkbook(book, file);
  const QByteArray before = ReadTestFile(file);
  Window->ShowDataManager = [&file](TfrmDataManager& Manager) {
    Manager.ChangePage(3, file);
    Manager.biLabelDesignClick();
  };
  Window->Action("lbtnDataManager")->trigger();
  ASSERT_TRUE(Window->MergeSet().Active());
  EXPECT_EQ(Window->Document().DataTableName(), "[Sheet1$]");
  // A count of 2 still makes one record here: the count decides whether "two" is taken and does
  // not multiply it in the data set.
  EXPECT_EQ(Window->MergeSet().dsActiveMember->RecordCount(), 1);
  EXPECT_EQ(Focused(), "two");
  EXPECT_EQ(ReadTestFile(file), before);
}

TEST_F(LinkedRecordsTest, SeveralPagesOrLabelsWithContentRefuseTheDataWindows)
{
  // Stays false only if both refusals come before the manager would be shown.
  bool shown = false;
  Window->ShowDataManager = [&shown](TfrmDataManager&) { shown = true; };
  for (int LabelNo : {1, 2})
    Page()->Page().MarkLabelContent(LabelNo, true);
  Window->Action("lbtnDataManager")->trigger();
  EXPECT_EQ(TestPresenter().Shown().last().Text,
            "When editing multiple labels, it does not provide data functionality.");
  // Leaves one label with content, so the second refusal can only come from the page added next.
  // Messages are not reset in between, hence last() in both checks.
  Page()->Page().MarkLabelContent(2, false);
  AddPage(AddressStock());
  Window->Action("lbtnDataManager")->trigger();
  EXPECT_EQ(TestPresenter().Shown().last().Text,
            "When editing labels using multiple pages, it does not provide data functionality.");
  EXPECT_FALSE(shown);
}

// The search prompt as the user meets it: Enter in the text box searches,
// Enter in the field box does nothing, and Cancel changes nothing.
TEST_F(LinkedRecordsTest, TheSearchPromptTakesEnterInItsTextAndCancel)
{
  Window->ShowDataManager = [this](TfrmDataManager& Manager) {
    Manager.ChangePage(3, FFile);
    Manager.biLabelDesignClick();
  };
  Window->Action("lbtnDataManager")->trigger();
  ASSERT_TRUE(Window->MergeSet().Active());
  ASSERT_EQ(Focused(), "Kim");

  // Set up before the command is triggered, because the prompt is already open and waiting while
  // trigger() runs. ShowSearchPrompt is left alone here, so the real dialog is tested.
  WhenDialogShows([](QDialog& Shown) {
    auto& Prompt = dynamic_cast<TfrmDataManagerDialog&>(Shown);
    Prompt.cbFindField->setCurrentText("Name");
    QTest::keyClicks(Prompt.txtFindContent, "Par");
    QTest::keyClick(Prompt.txtFindContent, Qt::Key_Return);
  });
  Window->Action("lbtnDataSearch")->trigger();
  EXPECT_EQ(Focused(), "Park");

  bool StayedOpen = false;
  TestPresenter().Reset();
  WhenDialogShows([&StayedOpen](QDialog& Shown) {
    auto& Prompt = dynamic_cast<TfrmDataManagerDialog&>(Shown);
    QTest::keyClicks(Prompt.txtFindContent, "Lee");
    QTest::keyClick(Prompt.cbFindField, Qt::Key_Return);
    // Read between the Enter key and the click on Cancel, since after the click the prompt would
    // be closed in either case.
    StayedOpen = Prompt.isVisible();
    QTest::mouseClick(Prompt.cxButton2, Qt::LeftButton);
  });
  Window->Action("lbtnDataSearch")->trigger();
  ForgetPendingDialogActions();
  EXPECT_TRUE(StayedOpen) << "Enter in the field box does not close the prompt";
  // "Lee" was typed before Cancel, so a search that ran anyway would have moved the focus away
  // from Park.
  EXPECT_EQ(Focused(), "Park") << "Cancel searches nothing";
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

// File, New starts a design on the chosen stock without the previous design's
// records: the merge grid is empty, the counter and the record commands gone.
TEST_F(LinkedRecordsTest, ANewDesignStartsWithoutThePreviousDesignsRecords)
{
  LinkDataFile(FFile);
  ASSERT_EQ(Window->MergeSet().dsActiveMember->rowCount(), 3);
  // Shown while records are linked, so finding it hidden at the end proves a change.
  ASSERT_FALSE(Window->findChild<QLabel*>("stDataCounter")->isHidden());
  // Clears the modified mark, so that starting a new design meets no unsaved changes on this page.
  Page()->SetModified(false);

  QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(Window->BackstageVisible());
  // The stock must be chosen before btnOK is clicked, as the new design starts on the sheet
  // selected here.
  ASSERT_TRUE(Window->SelectSheet()->LocateSheet("Avery", "Address Labels", "5160"));
  QTest::mouseClick(Window->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  ASSERT_FALSE(Window->BackstageVisible());

  // The link leaves traces in several places, and each is checked: the merge set, its rows, the
  // counter, the file name, the page's own data link and the record commands. The manager command
  // must stay enabled, so that the new design can be linked afresh.
  EXPECT_FALSE(Window->MergeSet().Active());
  EXPECT_EQ(Window->MergeSet().dsActiveMember->rowCount(), 0);
  EXPECT_TRUE(Window->findChild<QLabel*>("stDataCounter")->isHidden());
  EXPECT_TRUE(Window->MergeData().mstrCurrentMDBFile.isEmpty());
  EXPECT_FALSE(Page()->Page().DataLink().UsedDB);
  EXPECT_FALSE(Window->Action("lbtnDataNext")->isEnabled());
  EXPECT_TRUE(Window->Action("lbtnDataManager")->isEnabled());
}
