#include "MainWindowPage.h"

#include "LabelFileWriting.h"

#include "designer/page/KXDPageModel.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class LostTempFolderTest : public TMainWindowPage {
protected:
  QString Saved(const QString& Name) const { return Folders.Path(Name); }

  // Three pages per label, saved as Three.kvf: each page holds the master
  // layer and label 1 while label 5 lives in its file alone. Then another
  // program removes the temp folder, lock file and all.
  void SaveThreePagesAndLoseTheTempFolder()
  {
    for (int Page = 0; Page < 3; ++Page) {
      TKXDesigner* PerLabel = AddPage(AddressStock());
      PerLabel->SetDesignType(TDesignType::dtKVF);
      WriteLabelFile(*PerLabel, 0, 2);
      WriteLabelFile(*PerLabel, 5, 2 + Page);
      WriteLabelFile(*PerLabel, 1, 1 + Page);
      ASSERT_EQ(PerLabel->Page().CurrentLabel(), 1);
    }
    Window->Document().SetFileName(Saved("Three.kvf"));
    ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Three.kvf")));
    for (TKXPageModel* Page : Window->Document().Pages())
      Page->SetModified(true);
    Window->SetFileMenuEnabled();
    const QString Temp = QDir::cleanPath(Window->Settings.KXTempDir);
    ASSERT_TRUE(QDir(Temp).removeRecursively());
    QFile::remove(Temp + ".lock");
    TestPresenter().Reset();
  }

  // What the saved file holds, read back: on each of the three pages the
  // master layer and label 1, and label 5 no more.
  void ExpectEverythingButLabel5(const QString& FileName)
  {
    Window->Document().SetModified(false);
    ASSERT_TRUE(Window->OpenDesignFile(FileName));
    ASSERT_EQ(Window->Document().Count(), 3);
    int Page = 0;
    for (const TKXPageModel* Opened : Window->Document().Pages()) {
      SCOPED_TRACE(Page);
      EXPECT_TRUE(Opened->LabelHasContent(0));
      EXPECT_TRUE(Opened->LabelHasContent(1));
      EXPECT_FALSE(Opened->LabelHasContent(5));
      EXPECT_EQ(Opened->ObjectCount(), 2 + 1 + Page) << "the master layer's objects and label 1's";
      ++Page;
    }
  }

  // The message after a save without label 5 names it on every page and why.
  static void ExpectLostLabelsNamed(const QString& Text)
  {
    for (const char* Named : {"1 Page: label 5", "2 Page: label 5", "3 Page: label 5", "removed the temporary folder"})
      EXPECT_TRUE(Text.contains(Named)) << Named << " in " << Text.toStdString();
  }
};

} // namespace

// Save asks before the design without label 5 replaces the file that holds
// it: No leaves the file byte for byte and the design modified, Yes writes
// everything the pages still hold.
TEST_F(LostTempFolderTest, SaveAsksBeforeReplacingTheFileWithLess)
{
  SaveThreePagesAndLoseTheTempFolder();
  const QByteArray Before = ReadTestFile(Saved("Three.kvf"));

  TestPresenter().QueueAnswer(TMessageAnswer::No);
  Window->Action("btnFileSave")->trigger();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  ExpectLostLabelsNamed(TestPresenter().Shown().front().Text);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("\"Three.kvf\" still holds them"));
  EXPECT_EQ(ReadTestFile(Saved("Three.kvf")), Before);
  EXPECT_TRUE(Window->AnyPageModified());

  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Window->Action("btnFileSave")->trigger();
  EXPECT_EQ(TestPresenter().Shown().size(), 1) << "asked, and nothing more told";
  EXPECT_FALSE(Window->AnyPageModified());
  EXPECT_TRUE(QFileInfo(Window->Settings.KXTempDir).isDir());
  ExpectEverythingButLabel5(Saved("Three.kvf"));
}

// Save As to a new design or package writes what the pages still hold and
// then names what it could not keep and why.
TEST_F(LostTempFolderTest, SaveAsWritesWhatIsHeldAndNamesWhatIsLost)
{
  for (const auto& [Name, Filter] : {std::pair<const char*, int>{"Copy.kvf", 2}, {"Copy.kvz", 1}}) {
    SCOPED_TRACE(Name);
    Restart();
    SaveThreePagesAndLoseTheTempFolder();
    TestFileChooser().Reset();
    TestFileChooser().QueueChoice(Saved(Name), Filter);
    Window->Action("btnSaveAs")->trigger();
    ASSERT_TRUE(QFileInfo::exists(Saved(Name)));
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith(QString("\"%1\" was saved").arg(Name)));
    ExpectLostLabelsNamed(TestPresenter().Shown().front().Text);
    EXPECT_FALSE(Window->AnyPageModified());
    ExpectEverythingButLabel5(Saved(Name));
  }
}
