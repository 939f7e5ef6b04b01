/*
 * Runs one design session twice, through the main window's commands and through direct calls on a
 * bare document, and compares what comes of both. Step runs the window's side first, then the
 * recorder's, and checks that both sides told their observers the same notices and agree on the
 * modified flag and page count. Between steps the saved files are compared byte for byte. Every
 * step builds on the design the one before left behind, so steps can't be reordered or dropped on
 * one side alone.
 */
#include "MainWindowPage.h"
#include "designer/DocumentWithoutAWindow.h"

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDesignDocument.h"
#include "designer/view/KXDPvSheet.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The main window driven through its commands beside a document without a
// window that a recorder follows in the window's place, given the same
// verbs in the same order.
class DocumentFollowed : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    ASSERT_TRUE(QDir().mkpath(Folders.Path("Window")));
    // Making the pages folder also makes its parent, where the recorder's design files go. Both
    // sides save under the same file names, so each needs a folder of its own.
    ASSERT_TRUE(QDir().mkpath(Folders.Path("Recorder/pages")));
  }

  void TearDown() override
  {
    // The log is a member of this fixture and is destroyed before the base's members, so the
    // window's document must let go of it first. Window is null when the set-up failed early.
    if (Window)
      Window->Document().RemoveObserver(WindowNotices);
    TMainWindowPage::TearDown();
  }

  // The recorder's pages are made as the window makes its own, their label
  // files in a folder of their own.
  void FollowTheWindowsPages()
  {
    const QString Pages = Folders.Path("Recorder/pages/");
    Recorded.SetTempFolder([Pages] { return Pages; });
    // The folder is captured by value because this function has returned by the time a page is
    // made. Pages come from the window itself, so the window has to exist whenever the recorder
    // adds or opens pages.
    Recorded.SetPageMaker([this, Pages](int PageNo) {
      std::unique_ptr<TKXPageModel> Page = Window->NewPageModel(PageNo);
      Page->LabelFiles().StoreIn(Pages);
      return Page;
    });
  }

  void ChooseStock(const QString& Code)
  {
    Window->findChild<QComboBox*>("cmbDBLComp")->setCurrentText("Avery");
    auto* Types = Window->findChild<QListWidget*>("dgTypeName");
    // An entry that isn't found gives a null item and so no choice; the check at the end then
    // reports it. The code is looked up last, in the list as the chosen type left it.
    Types->setCurrentItem(Types->findItems("Address Labels", Qt::MatchExactly).value(0));
    auto* Codes = Window->findChild<QListWidget*>("dgLablName");
    Codes->setCurrentItem(Codes->findItems(Code, Qt::MatchExactly).value(0));
    ASSERT_EQ(Window->SelectSheet()->CurrentLablName(), Code);
  }

  // The stock the stock page shows, as its Confirm hands it to the pages.
  TKXStockChoice ShownStock() const
  {
    TSelectSheetPage& Shown = *Window->SelectSheet();
    // The stock is handed over as portrait whatever the window shows; turning the page is a verb
    // of its own.
    return {Shown.SheetPreview()->SheetInfo(), Shown.CurrentCompName(), Shown.CurrentTypeName(),
            Shown.CurrentLablName(), QPageLayout::Portrait};
  }

  // The window shows page PageNo: the page takes its sheet again as the strip shows it.
  void SheetTakenAgain(int PageNo)
  {
    TKXPageModel& Shown = *Recorded.Page(PageNo);
    // The page's own sheet goes back in as the choice, so its stock stays as it was. An empty
    // string means success, any other text is the reason for a failure.
    ASSERT_EQ(Recorded.StartOnStock(SheetChoiceFor(Shown, Shown.Stock().SheetInfo), PageNo), QString());
  }

  // One step: the window's command and the recorder's verbs, told alike.
  void Step(const char* Name, const std::function<void()>& Command, const std::function<void()>& Verbs)
  {
    SCOPED_TRACE(Name);
    // The command comes first because some verbs read the window afterwards, such as the stock it
    // now shows or its file name.
    Command();
    Verbs();
    const QStringList Told = WindowNotices.Take();
    // Two empty lists would compare equal, so a step in which neither side did anything has to
    // fail here.
    EXPECT_FALSE(Told.isEmpty());
    EXPECT_EQ(Told, RecorderNotices.Take());
    EXPECT_EQ(Window->Document().Modified(), Recorded.Modified());
    EXPECT_EQ(Window->Document().Count(), Recorded.Count());
  }

  // The logs are declared before the recorder's document and so outlive it, as members are
  // destroyed in reverse order.
  TNoticeLog WindowNotices;
  TNoticeLog RecorderNotices;
  TKXDesignDocument Recorded;
};

TEST_F(DocumentFollowed, TheWindowsCommandsTellWhatTheDocumentsVerbsTellAndSaveTheSameBytes)
{
  StartOnChosenStock("Avery", "Address Labels", "5160");
  FollowTheWindowsPages();
  ASSERT_EQ(Recorded.New(ShownStock(), Window->Document().FileName()), QString());
  // Observers join only after both designs exist, so the notices of the set-up aren't compared.
  Window->Document().AddObserver(WindowNotices);
  Recorded.AddObserver(RecorderNotices);
  // Turn gets the printer margins through this function; both sides thus work with the window's
  // settings.
  const auto Offsets = [this](bool Landscape) {
    return std::pair(Window->Settings.PrinterLeftMargin(Landscape), Window->Settings.PrinterTopMargin(Landscape));
  };
  const QString WindowFile = Folders.Path("Window/Design.kvf");
  const QString RecorderFile = Folders.Path("Recorder/Design.kvf");

  Step(
      "take stock",
      [&] {
        Window->Action("btnChangeSheet")->trigger();
        ChooseStock("5159");
        QTest::mouseClick(Window->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
      },
      [&] { ASSERT_EQ(Recorded.TakeStock(ShownStock(), true), QString()); });
  Step(
      "add page", [&] { Press("btnNewPage"); },
      [&] {
        Recorded.AddPage();
        // The new page starts on the first page's stock whole, its look among it.
        ASSERT_EQ(Recorded.StartOnStock(CopiedStockChoice(*Recorded.Page(0)), 1), QString());
      });
  Step(
      "turn", [&] { Press("btnLandScape"); }, [&] { Recorded.Turn(QPageLayout::Landscape, Offsets); });
  Step(
      "delete page",
      [&] {
        // The answer has to be waiting before the press, since the question comes up while the
        // command runs.
        TestPresenter().QueueAnswer(TMessageAnswer::Yes);
        Press("btnPageDel");
      },
      [&] {
        // Index 1 is the page added above. Page 0 is then the one left to show, and it takes its
        // sheet again.
        Recorded.DeletePage(1);
        SheetTakenAgain(0);
      });
  Step(
      "save as",
      [&] {
        TestFileChooser().QueueChoice(WindowFile, 2);
        Window->Action("btnSaveAs")->trigger();
      },
      [&] {
        Recorded.CopyOwnDataLinkTo(*Recorded.Page(0), false);
        QString Why;
        ASSERT_TRUE(Recorded.SaveAs(RecorderFile, Why)) << Why.toStdString();
      });
  EXPECT_EQ(Window->Document().FileName(), WindowFile);
  // Without this check two empty results would pass as the same bytes.
  ASSERT_FALSE(SavedBytes(WindowFile).isEmpty());
  EXPECT_EQ(SavedBytes(WindowFile), SavedBytes(RecorderFile));

  Step(
      "turn back and save",
      [&] {
        Press("btnLandScape");
        Window->Action("btnFileSave")->trigger();
      },
      [&] {
        Recorded.Turn(QPageLayout::Portrait, Offsets);
        Recorded.CopyOwnDataLinkTo(*Recorded.Page(0), true);
        QString Why;
        ASSERT_TRUE(Recorded.Save(RecorderFile, Why)) << Why.toStdString();
      });
  EXPECT_EQ(SavedBytes(WindowFile), SavedBytes(RecorderFile));

  Step(
      "new",
      [&] {
        Window->Action("btnFileNew")->trigger();
        ChooseStock("5160");
        QTest::mouseClick(Window->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
      },
      [&] {
        ASSERT_EQ(Recorded.New(ShownStock(), Window->Document().FileName()), QString());
        SheetTakenAgain(0);
      });

  // The window lets its design go and the document opens the file; the
  // recorder's document, with nobody to ask, closes its own.
  Step(
      "open over the design",
      [&] {
        TestFileChooser().QueueChoice(WindowFile);
        Window->Action("btnFileOpen")->trigger();
      },
      [&] { ASSERT_TRUE(Recorded.Open(RecorderFile).Opened()); });
  ASSERT_EQ(Window->Document().FileName(), WindowFile);
  // The design just replaced was on 5160, while the file was saved on 5159, so this code can only
  // have come from the file.
  ASSERT_EQ(Window->Document().Page(0)->Stock().CodeName, "5159");
  QString Why;
  ASSERT_TRUE(Window->Document().Save(Folders.Path("Window/Again.kvf"), Why));
  ASSERT_TRUE(Recorded.Save(Folders.Path("Recorder/Again.kvf"), Why));
  EXPECT_EQ(SavedBytes(Folders.Path("Window/Again.kvf")), SavedBytes(Folders.Path("Recorder/Again.kvf")));

  // A design of an older version is saved again as this version's and read back.
  const QString WindowOlder = Folders.Path("Window/Older.kvf");
  const QString RecorderOlder = Folders.Path("Recorder/Older.kvf");
  for (const QString& Older : {WindowOlder, RecorderOlder}) {
    ASSERT_TRUE(QFile::copy(Older == WindowOlder ? WindowFile : RecorderFile, Older));
    QFile File(Older);
    // ReadWrite keeps the copied content, and only the two bytes at offset 48 change. They are
    // stored low byte first: a9 01 is 0x01A9, or 425. The file closes at the end of each round,
    // before anything opens it.
    ASSERT_TRUE(File.open(QIODevice::ReadWrite) && File.seek(48));
    ASSERT_EQ(File.write(QByteArray::fromHex("a901")), 2) << "version 425";
  }
  Step(
      "open an older design",
      [&] {
        TestFileChooser().QueueChoice(WindowOlder);
        Window->Action("btnFileOpen")->trigger();
      },
      [&] { ASSERT_TRUE(Recorded.Open(RecorderOlder).Opened()); });
  EXPECT_TRUE(QFile::exists(Window->Settings.KXTempDir + "Older.KVF"));
  ASSERT_TRUE(Window->Document().Save(Folders.Path("Window/Converted.kvf"), Why));
  ASSERT_TRUE(Recorded.Save(Folders.Path("Recorder/Converted.kvf"), Why));
  EXPECT_EQ(SavedBytes(Folders.Path("Window/Converted.kvf")), SavedBytes(Folders.Path("Recorder/Converted.kvf")));
  // Again.kvf was saved from the same design without the older version number, so equal bytes show
  // that the conversion lost nothing and left no trace of 425.
  EXPECT_EQ(SavedBytes(Folders.Path("Window/Converted.kvf")), SavedBytes(Folders.Path("Window/Again.kvf")));

  Step(
      "close", [&] { Window->FileCloseCmdExecute(); }, [&] { Recorded.Close(); });
  EXPECT_FALSE(Window->Document().IsOpen());
}

} // namespace
