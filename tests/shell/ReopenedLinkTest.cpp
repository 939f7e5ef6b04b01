/*
 * Checks what happens to a design's data link when the design is closed and opened again. SetUp
 * goes the whole way once: it writes the data file, links it through the data manager, places a
 * field, then saves and closes. Each test then changes the files on disk or leaves them alone,
 * opens the design and looks at the link, the field and the messages shown. The data file's and
 * the design's paths are shared through FData and FDesign.
 */
#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXDataGridModel.h"
#include "datamerge/UDataManager.h"
#include "document/KXDData.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// A design whose page is linked to three clients and shows their names in a
// field text, saved and closed: opening it again is what is checked.
class ReopenedLinkTest : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    FData = Folders.Path("Clients.sqlite");
    WriteClientsFile(FData, {"Name"}, {{"Kim"}, {"Lee"}, {"Park"}});
    // Takes the place of showing the data manager: the window hands the manager over, and the file
    // is picked and accepted in code. It must be set before the action below is triggered.
    Window->ShowDataManager = [this](TfrmDataManager& Manager) {
      Manager.ChangePage(3, FData);
      Manager.biLabelDesignClick();
    };
    Window->Action("lbtnDataManager")->trigger();
    ASSERT_TRUE(Window->MergeSet().Active());
    // Queued before the button is pressed, because the press opens the dialog that this answers.
    WhenDialogShows([](QDialog& Dialog) {
      Dialog.findChild<QComboBox*>("cbFields")->setCurrentText("Name");
      QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
    Press("btnData");
    ASSERT_NE(Field(), nullptr);
    FDesign = Folders.Path("Linked.kvf");
    Window->Document().SetFileName(FDesign);
    ASSERT_TRUE(Window->btnFileSaveClick());
    Window->FileCloseCmdExecute();
    // Closing has to drop the link, or an active one seen in a test could be left over from here
    // and not come from opening the design.
    ASSERT_FALSE(Window->MergeSet().Active());
    // Clears what linking and saving may have shown, so the tests count only messages and file
    // dialogs from reopening.
    TestPresenter().Reset();
    TestFileChooser().Reset();
  }

  // Null unless a page is open with exactly one object and that object is a data field, so tests
  // assert it before use. It is looked up on each call because closing and opening replaces the
  // page's objects.
  TKXData* Field() const
  {
    return Page() && Page()->ObjectCount() == 1 ? dynamic_cast<TKXData*>(Page()->Objects().back().get()) : nullptr;
  }
  // Reads the active member without a check, so call it only after MergeSet().Active() has been
  // asserted.
  int Records() const { return Window->MergeSet().dsActiveMember->RecordCount(); }

  QString FData;
  QString FDesign;
};

} // namespace

TEST_F(ReopenedLinkTest, OpeningTheDesignShowsItsRecordsAgain)
{
  ASSERT_TRUE(Window->OpenDesignFile(FDesign));
  ASSERT_TRUE(Window->MergeSet().Active());
  EXPECT_EQ(Records(), 3);
  EXPECT_EQ(Window->Document().DataTableName(), "Clients");
  EXPECT_TRUE(Window->findChild<QDockWidget*>("dpnData")->isVisible());
  EXPECT_TRUE(Enabled("lbtnDataNext"));
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(Field()->Caption(), "Kim");
  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Field()->Caption(), "Lee") << "the field follows the reopened records";
  // Opening the design and stepping from Kim to Lee changes the field's caption, yet neither may
  // count as an edit.
  EXPECT_FALSE(Window->AnyPageModified());
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());

  // Saved again, the link is still there for the next opening.
  Page()->SetModified(true);
  ASSERT_TRUE(Window->btnFileSaveClick());
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(Window->OpenDesignFile(FDesign));
  EXPECT_TRUE(Window->MergeSet().Active());
}

TEST_F(ReopenedLinkTest, AMovedDataFileIsReportedAndTheDesignOpensUnlinked)
{
  const QString Moved = Folders.Path("Moved.sqlite");
  // Only the path goes missing; the records stay intact for the second half of the test.
  ASSERT_TRUE(QFile::rename(FData, Moved));

  ASSERT_TRUE(Window->OpenDesignFile(FDesign));
  ASSERT_FALSE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(TestPresenter().Shown().first().Text,
            "Cannot open connected file 'Clients.sqlite' due to change in location. Select data file again.\r\n"
            "Location of original DB : " +
                FData);
  // No choice is queued, so the file dialog appears once and gives back no file.
  ASSERT_EQ(TestFileChooser().Shown().size(), 1) << "the user may choose the data file again";
  EXPECT_FALSE(Window->MergeSet().Active());
  EXPECT_FALSE(Enabled("lbtnDataNext"));
  ASSERT_NE(Field(), nullptr) << "the design is kept";
  EXPECT_EQ(Field()->DataField(), "Name");
  // The page keeps the old path and the field its column name though no records are linked, so the
  // design is unchanged and not marked modified.
  EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, FData);
  EXPECT_FALSE(Window->AnyPageModified());

  // Chosen again, the moved file is linked and the design asks to be saved.
  Window->FileCloseCmdExecute();
  TestFileChooser().QueueChoice(Moved);
  ASSERT_TRUE(Window->OpenDesignFile(FDesign));
  ASSERT_TRUE(Window->MergeSet().Active());
  EXPECT_EQ(Records(), 3);
  // The new path replaces the old one in the page's link, and that change is what marks the design
  // modified.
  EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, Moved);
  EXPECT_TRUE(Window->AnyPageModified());
}

TEST_F(ReopenedLinkTest, ADamagedDataFileIsReportedAndLeftAsItIs)
{
  const QByteArray Garbage("this is no database at all, only some text standing in its place");
  {
    // The inner block closes the file, so the text is on disk before the design is opened.
    QFile File(FData);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(Garbage);
  }
  ASSERT_TRUE(Window->OpenDesignFile(FDesign));
  EXPECT_FALSE(TestPresenter().Shown().isEmpty()) << "the reason is shown";
  EXPECT_FALSE(Window->MergeSet().Active());
  ASSERT_NE(Field(), nullptr) << "the design is kept";
  // Compared byte for byte: a failed opening must not repair, empty or replace the user's file.
  EXPECT_EQ(ReadTestFile(FData), Garbage);
}

TEST_F(ReopenedLinkTest, APackageOpensItsRecordsFromTheDataItCarries)
{
  ASSERT_TRUE(Window->OpenDesignFile(FDesign));
  const QString Package = Folders.Path("Carried.kvz");
  TestFileChooser().QueueChoice(Package, 1);
  ASSERT_TRUE(Window->FileSaveAsCmdExecute());
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(QFile::remove(FData));
  // With the original data file and the folder named after the package both gone, the records can
  // only come from the package itself.
  ASSERT_TRUE(QDir(Window->Settings.KXTempDir + "Carried").removeRecursively());
  // Renamed, it unpacks into another folder than the one its design names.
  const QString Renamed = Folders.Path("Renamed.kvz");
  ASSERT_TRUE(QFile::rename(Package, Renamed));
  TestPresenter().Reset();

  ASSERT_TRUE(Window->OpenDesignFile(Renamed));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  ASSERT_TRUE(Window->MergeSet().Active());
  EXPECT_EQ(Records(), 3);
  // The folder takes the package's present name, so Renamed.kvz gives Renamed/ and the link must
  // point there, not to the path saved in the design.
  EXPECT_TRUE(Page()->Page().DataLink().CurrentMDBFile.startsWith(Window->Settings.KXTempDir + "Renamed/"))
      << Page()->Page().DataLink().CurrentMDBFile.toStdString();
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(Field()->Caption(), "Kim");
}
