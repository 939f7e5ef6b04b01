/*
 * Starts the main window inside a set of test folders and checks what it does to the settings, its
 * temp folder, its commands and the document between start and close. Settings a test wants to
 * influence go into the registry before Start() runs, and stored ones are read back from there.
 * Questions the window asks are answered by the test presenter, so an answer has to be queued
 * before the call that raises the question. What must outlive or vanish with the window is checked
 * on disk after close().
 */
#include "ShellTestFolders.h"

#include "designer/view/KXDesigner.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Registry.h"
#include "shell/uMain.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainWindow : public testing::Test {
protected:
  // Arguments holds just what the user passes, without a program name. The caller owns the window,
  // so a test can close it, look at what is left on disk and start another one on the same
  // folders.
  std::unique_ptr<TfrmMain> Start(const QStringList& Arguments = {})
  {
    auto Window = std::make_unique<TfrmMain>(Arguments);
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    // Delivers the pending show and activation events. The direct open of a file argument runs at
    // the first activation, and the tests look at its result as soon as Start() returns.
    QCoreApplication::processEvents();
    return Window;
  }

  // A fixture member outlives the windows held in the test bodies, so the folders are still there
  // while a window closes and is destroyed.
  TShellTestFolders Folders;
};

TEST_F(MainWindow, FirstStartWritesTheSettingsAndOpensTheStockSelection)
{
  auto Window = Start();
  TRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey(DesignerSettingsKey, false));
  // A lower bound: new settings can be added without touching this test, while fewer than 46
  // written values fail it.
  EXPECT_GE(Registry.GetValueNames().size(), 46);
  EXPECT_EQ(StoredSetting("DefaultDesignPath"), Folders.Documents() + "/Quorvel/AppData/Design");
  EXPECT_TRUE(QFileInfo(Window->Settings.KXTempDir).isDir());
  EXPECT_TRUE(Window->Settings.KXTempDir.startsWith(Folders.Documents() + "/Quorvel/VantaMark9_ENG/"));
  EXPECT_TRUE(QFileInfo(Window->Settings.KXDesignDir).isDir());
  EXPECT_TRUE(QFileInfo::exists(Folders.DataHome() + "/mime/packages/quorvel-vantamark.xml"));

  EXPECT_EQ(Window->windowTitle(), "Quorvel Vanta Mark 9");
  EXPECT_TRUE(Window->BackstageVisible());
  EXPECT_FALSE(Window->mbFirstActive);
  EXPECT_TRUE(Window->Document().FileName().isEmpty());
}

TEST_F(MainWindow, TheRibbonSpeaksEnglishAndHidesWhatIsNeverShown)
{
  auto Window = Start();
  const struct {
    const char* Name;
    const char* Text;
  } Captions[] = {
      {"btnFileSave", "Save"},    {"lbtnPrint", "Print Preview"}, {"btnChangeSheet", "Change Sheet"},
      {"lbtnViewZin", "Enlarge"}, {"btnRect", "Rectangle"},       {"lbtnVantaMarkInfo", "Information on VantaMark9"}};
  for (const auto& Caption : Captions)
    EXPECT_EQ(Window->Action(Caption.Name)->text(), Caption.Text) << Caption.Name;
  auto* Tabs = Window->findChild<QTabWidget*>("rbMain");
  ASSERT_NE(Tabs, nullptr);
  QStringList TabTexts;
  for (int Index = 0; Index < Tabs->count(); ++Index)
    TabTexts << Tabs->tabText(Index);
  // Comparing whole lists checks the number and the order of the tabs along with their captions.
  EXPECT_EQ(TabTexts, QStringList({"Home", "Data", "Insert", "Image", "View", "Help"}));
  EXPECT_EQ(Tabs->currentWidget()->objectName(), "rtHome");

  for (const char* Hidden :
       {"lbtnSelect", "lbtnZipBarCode", "lbtnMP3", "lbtnSpecialCharacter", "lbtnDataCurrent", "lbtnDataPostZip",
        "lbtnNotice", "lbtnMoveHelp", "lbtnRemote", "lbtnBuyPlace", "lbtnBeginnerGuide"})
    EXPECT_FALSE(Window->Action(Hidden)->isVisible()) << Hidden;
  EXPECT_EQ(Window->Action("btnFileNew")->shortcut(), QKeySequence("Ctrl+N"));
  EXPECT_EQ(Window->Action("btnSaveAs")->shortcut(), QKeySequence("Ctrl+B"));
  EXPECT_EQ(Window->Action("btnUndo")->shortcut(), QKeySequence("Ctrl+Z"));
}

TEST_F(MainWindow, WithoutADocumentTheFileAndDrawingCommandsAreOff)
{
  auto Window = Start();
  for (const char* Command : {"btnFileSave", "lbtnSave", "btnChangeSheet", "btnLandScape", "lbtnPrint", "lbtnLabel",
                              "btnLabel", "miRect", "btnArrow", "lbtnPaste", "btnCut", "btnBold", "cbFont"}) {
    // A command may be an action or a plain control, so both are looked up under the same name and
    // the action decides when there is one. The assertion catches a name that is neither, which
    // would otherwise be dereferenced as null.
    QAction* Action = Window->Action(Command);
    QWidget* Control = Window->findChild<QWidget*>(Command);
    ASSERT_TRUE(Action || Control) << Command;
    const bool Enabled = Action ? Action->isEnabled() : Control->isEnabled();
    EXPECT_FALSE(Enabled) << Command;
  }
}

TEST_F(MainWindow, ViewSettingsAreAppliedAtStartAndWrittenAtClose)
{
  {
    // The block ends the registry object before the window starts and reads the same key.
    TRegistry Registry;
    Registry.OpenKey(DesignerSettingsKey, true);
    Registry.WriteBool("ShowViewInsert", false);
    Registry.WriteBool("ClippingScreenEnabled", false);
    Registry.WriteBool("ClippingEnabled", true);
  }
  auto Window = Start();
  EXPECT_FALSE(Window->Action("lbtnViewInsert")->isChecked());
  EXPECT_FALSE(Window->findChild<QDockWidget*>("dpnInsert")->isVisible());
  EXPECT_TRUE(Window->findChild<QDockWidget*>("dpnLabelObjEdit")->isVisible());
  EXPECT_FALSE(Window->Action("lbtnClipping")->isChecked());

  Window->Action("lbtnViewRuler")->setChecked(false);
  // This was stored as false above, so the 1 expected after the close can only come from the state
  // of the action, not from the old value left in place.
  Window->Action("lbtnViewInsert")->setChecked(true);
  EXPECT_TRUE(Window->close());
  EXPECT_EQ(StoredSetting("ShowRuler"), "0");
  EXPECT_EQ(StoredSetting("ShowViewInsert"), "1");
  EXPECT_EQ(StoredSetting("ClippingScreenEnabled"), "1");
  // The print window's clipping choice is its own.
  EXPECT_EQ(StoredSetting("ClippingEnabled"), "1");
}

TEST_F(MainWindow, YesToTheSaveQuestionKeepsTheWindowWhenTheSaveDidNotHappen)
{
  auto Window = Start();
  const QString Temp = Window->Settings.KXTempDir;
  // A file in the temp folder shows which way the close went: it must survive a refused close and
  // disappear with the folder after an accepted one.
  WriteTestFile(Temp + "01_001.$$$", "label");
  Window->Document().SetFileName(Window->Settings.KXDesignDir + "New Design.kvz");
  Window->CurrentDesigner()->SetModified(true);

  // Saving is not possible yet, so Yes keeps the window as a failed save does.
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  EXPECT_FALSE(Window->close());
  EXPECT_TRUE(QFileInfo::exists(Temp + "01_001.$$$"));

  // The refused close left the document modified, so the second close asks again and needs an
  // answer of its own.
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(QFileInfo::exists(Temp));
}

// The document has a name, as in the test before, but is not marked modified. The empty list of
// messages shows that the name alone does not raise the save question.
TEST_F(MainWindow, AnUnmodifiedDocumentClosesWithoutAQuestion)
{
  auto Window = Start();
  Window->Document().SetFileName(Window->Settings.KXDesignDir + "New Design.kvz");
  EXPECT_TRUE(Window->close());
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

TEST_F(MainWindow, ATempFolderTheUserAlreadyHadIsNeverDeleted)
{
  const QString Mine = Folders.Path("MyWork/");
  WriteTestFile(Mine + "notes.txt", "keep me");
  {
    TRegistry Registry;
    Registry.OpenKey(DesignerSettingsKey, true);
    Registry.WriteString("9TempDir", Mine);
  }
  // Open to others, it is passed over for a fresh private folder.
  QFile::setPermissions(Mine, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadOther | QFileDevice::ExeOther);
  auto Window = Start();
  EXPECT_FALSE(Window->Settings.KXTempDir.startsWith(Mine));
  EXPECT_TRUE(IsPrivateFolder(Window->Settings.KXTempDir));
  // The page's label files must follow the folder really in use, not the one named in the
  // settings, or they would land in the user's folder.
  EXPECT_EQ(Window->CurrentDesigner()->Page().LabelFiles().Folder(), Window->Settings.KXTempDir);
  const QString Fresh = Window->Settings.KXTempDir;
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(QFileInfo::exists(Fresh));
  // Destroys the first window now. Otherwise the assignment below would build the second one while
  // the first still exists, because the old pointer is released only after Start() has returned.
  Window.reset();

  // Kept, it holds the window's own folder, which goes at the end; the rest stays.
  QFile::setPermissions(Mine, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  Window = Start();
  const QString Own = Window->Settings.KXTempDir;
  // The paths are cleaned because of their trailing slash: QFileInfo::path() of "MyWork/x/" gives
  // "MyWork/x", the folder itself, and only without the slash gives its parent.
  EXPECT_EQ(QFileInfo(QDir::cleanPath(Own)).path(), QDir::cleanPath(Mine));
  EXPECT_TRUE(IsPrivateFolder(Own));
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(QFileInfo::exists(Own));
  // Hidden entries are listed too, so a leftover dot file would also fail the comparison.
  EXPECT_EQ(QDir(Mine).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"notes.txt"});
  EXPECT_EQ(ReadTestFile(Mine + "notes.txt"), "keep me");
}

TEST_F(MainWindow, AFileArgumentIsOpenedDirectlyExceptVez)
{
  // The direct open runs at the first activation; a file that is gone is
  // reported as missing, whatever its kind, not as damaged, and leaves no
  // document name behind.
  for (const char* Missing : {"Missing.kvf", "Missing.kvz", "Missing.kvn", "Missing.kvt"}) {
    SCOPED_TRACE(Missing);
    // The presenter keeps its messages between rounds; without the reset the count of exactly one
    // would fail from the second file on.
    TestPresenter().Reset();
    auto Direct = Start({Folders.Path(Missing)});
    EXPECT_FALSE(Direct->mbDirectOpen);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().last().Text, "The file has been moved or does not exist.");
    EXPECT_TRUE(Direct->Document().FileName().isEmpty());
    EXPECT_FALSE(Direct->BackstageVisible());
    Direct->close();
  }

  // This argument does not count as a file to open, so the window ends up as it does without
  // arguments, with the backstage showing and no message expected.
  auto Plain = Start({"vez"});
  EXPECT_FALSE(Plain->mbDirectOpen);
  EXPECT_TRUE(Plain->Document().FileName().isEmpty());
  EXPECT_TRUE(Plain->BackstageVisible());
}

} // namespace
