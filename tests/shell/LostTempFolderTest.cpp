#include "MainWindowPage.h"

#include "LabelFileWriting.h"

#include "designer/page/KXDPageModel.h"
#include "platform/PrivateTempFolder.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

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

namespace {

// How the shared folder that held the designer's temp folder turned while the
// design was open: gone, or back as what is not the user's own.
struct TTurnedBase {
  const char* Name;
  // Puts the turned folder at Base, where nothing is now.
  std::function<void(const QString& Base)> Turn;
};

} // namespace

// Once the shared temp folder went or turned hostile, Save and Save As to
// another folder still write what the pages hold, from a private folder made
// as at start, never from the folder that took the shared one's place.
TEST_F(LostTempFolderTest, SavesGoOnWhenTheSharedTempFolderTurns)
{
  const QString Elsewhere = Saved("elsewhere");
  std::vector<TTurnedBase> Turns = {
      {"removed", [](const QString&) {}},
      {"a link", [&](const QString& Base) { ASSERT_TRUE(QFile::link(Elsewhere, Base)); }},
      {"a file", [](const QString& Base) { WriteTestFile(Base, "not a folder"); }},
      {"open to others", [](const QString& Base) {
         ASSERT_TRUE(QDir().mkpath(Base));
         QFile::setPermissions(Base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
       }}};
  // Only the superuser can give a folder to another user.
  if (geteuid() == 0)
    Turns.push_back({"another user's", [](const QString& Base) {
                       ASSERT_TRUE(QDir().mkpath(Base));
                       QFile::setPermissions(Base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                       ASSERT_EQ(chown(QFile::encodeName(Base).constData(), 65534, 65534), 0);
                     }});
  ASSERT_TRUE(QDir().mkpath(Elsewhere));
  for (const TTurnedBase& Turned : Turns) {
    for (const bool AsAnother : {false, true}) {
      SCOPED_TRACE(std::string(Turned.Name) + (AsAnother ? ", Save As" : ", Save"));
      Restart();
      TKXDesigner* Designer = AddPage(AddressStock());
      WriteLabelFile(*Designer, 1, 2);
      Window->Document().SetFileName(Saved("One.kvf"));
      ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("One.kvf")));
      Window->Document().SetModified(true);
      const QString Base = QFileInfo(QDir::cleanPath(Window->Settings.KXTempDir)).path();
      ASSERT_TRUE(QDir(Base).removeRecursively());
      Turned.Turn(Base);
      TestPresenter().Reset();

      const QString Target = AsAnother ? Saved("other/Copy.kvf") : Saved("One.kvf");
      QFile::remove(Target);
      if (AsAnother) {
        QDir().mkpath(Saved("other"));
        TestFileChooser().Reset();
        TestFileChooser().QueueChoice(Target, 2);
        Window->Action("btnSaveAs")->trigger();
      } else {
        Window->Action("btnFileSave")->trigger();
      }

      for (const TMessageRequest& Shown : TestPresenter().Shown())
        ADD_FAILURE() << Shown.Text.toStdString();
      EXPECT_FALSE(Window->AnyPageModified());
      EXPECT_TRUE(IsPrivateFolder(Window->Settings.KXTempDir)) << Window->Settings.KXTempDir.toStdString();
      if (QString(Turned.Name) != "removed") {
        EXPECT_FALSE(Window->Settings.KXTempDir.startsWith(Base + "/")) << Window->Settings.KXTempDir.toStdString();
      }
      ASSERT_TRUE(Window->OpenDesignFile(Target));
      EXPECT_EQ(Window->Document().Pages().front()->ObjectCount(), 2);

      Close();
      QFile::remove(Base);
      QDir(Base).removeRecursively();
    }
  }
}
