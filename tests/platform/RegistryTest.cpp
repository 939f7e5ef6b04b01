#include "platform/Registry.h"

#include "platform/FileReplacement.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/EndedProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RegistryTest : public testing::Test {
protected:
  void SetUp() override { SetRegistryFolder(FFolder.path()); }
  void TearDown() override { SetRegistryFolder(QString()); }

  QTemporaryDir FFolder;
};

} // namespace

TEST_F(RegistryTest, KeyPathsIgnoreCaseSeparatorsAndLeadingSeparator)
{
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Quorvel\\Vanta Mark9_ENG");
    registry.WriteString("BaseDirectory", "/data/labels/");
    registry.WriteInteger("DefaultFontSize", 9);
    registry.WriteBool("DriveNameChk", true);
    registry.WriteFloat("LeftOffset", 1.25);
  }
  for (const char* spelling : {"\\Software\\Quorvel\\Vanta Mark9_ENG", "software/quorvel/VANTA MARK9_ENG",
                               "Software\\Quorvel\\Vanta Mark9_ENG\\"}) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(spelling)) << spelling;
    EXPECT_EQ(registry.ReadString("basedirectory"), "/data/labels/");
    EXPECT_EQ(registry.ReadInteger("DefaultFontSize"), 9);
    EXPECT_TRUE(registry.ReadBool("DriveNameChk"));
    EXPECT_DOUBLE_EQ(registry.ReadFloat("LeftOffset"), 1.25);
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("SOFTWARE\\QUORVEL", false));
  EXPECT_EQ(registry.GetKeyNames(), QStringList{"Vanta Mark9_ENG"});
}

TEST_F(RegistryTest, MissingKeysAndValues)
{
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKey("\\Software\\Nowhere", false));
  EXPECT_FALSE(registry.OpenKeyReadOnly("\\Software\\Nowhere"));
  EXPECT_FALSE(registry.KeyExists("\\Software\\Nowhere"));

  ASSERT_TRUE(registry.OpenKey("\\Software\\Empty", true));
  EXPECT_TRUE(registry.GetValueNames().isEmpty());
  EXPECT_FALSE(registry.ValueExists("Anything"));
  EXPECT_EQ(registry.ReadString("Anything"), "");
  EXPECT_EQ(registry.ReadInteger("Anything"), 0);
  EXPECT_FALSE(registry.ReadBool("Anything"));
  registry.CloseKey();

  // A created key stays even without values, also for the next reader.
  TRegistry reader;
  EXPECT_TRUE(reader.KeyExists("software\\empty"));
}

TEST_F(RegistryTest, ReadOnlyKeysAreNotChanged)
{
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel", true));
    registry.WriteString("Kept", "yes");
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Quorvel"));
  registry.WriteString("Kept", "no");
  registry.WriteString("Added", "no");
  EXPECT_FALSE(registry.DeleteValue("Kept"));
  EXPECT_EQ(registry.ReadString("Kept"), "yes");
  EXPECT_FALSE(registry.ValueExists("Added"));
}

TEST_F(RegistryTest, DeletingValuesAndKeys)
{
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Sub", true));
  registry.WriteString("One", "1");
  registry.WriteString("Two", "2");
  EXPECT_TRUE(registry.DeleteValue("ONE"));
  EXPECT_EQ(registry.GetValueNames(), QStringList{"Two"});
  registry.CloseKey();

  EXPECT_TRUE(registry.DeleteKey("\\software\\quorvel\\sub"));
  EXPECT_FALSE(registry.KeyExists("\\Software\\Quorvel\\Sub"));
  EXPECT_FALSE(registry.DeleteKey("\\Software\\Quorvel\\Sub"));
}

TEST_F(RegistryTest, RootsAreSeparate)
{
  TRegistry user(TRegistryRoot::CurrentUser);
  ASSERT_TRUE(user.OpenKey("\\Software\\Quorvel\\CD Vanta Mark", true));
  TRegistry machine(TRegistryRoot::LocalMachine);
  EXPECT_FALSE(machine.KeyExists("\\Software\\Quorvel\\CD Vanta Mark"));
}

// Two settings objects open at once each put their own change on the disk;
// neither writes back the other's old view.
TEST_F(RegistryTest, ChangesMeetTheFileAsItStandsWhenWritten)
{
  TRegistry first;
  TRegistry second;
  ASSERT_TRUE(first.OpenKey("\\Software\\Quorvel", true));
  ASSERT_TRUE(second.OpenKey("\\Software\\Quorvel", true));
  first.WriteString("First", "1");
  ASSERT_TRUE(first.Flush());
  second.WriteString("Second", "2");
  ASSERT_TRUE(second.Flush());
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKeyReadOnly("\\Software\\Quorvel"));
  EXPECT_EQ(reader.ReadString("First"), "1");
  EXPECT_EQ(reader.ReadString("Second"), "2");
}

// A full disk at any byte of the settings file: the write is refused with
// the reason, the old file stays byte for byte and nothing else is left in
// its folder; the change is given up, so reading shows what the disk holds.
TEST_F(RegistryTest, AFailedWriteKeepsTheOldFileAndReportsWhy)
{
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
    registry.WriteString("SkinName", "office2013LightGray");
    registry.WriteInteger("DefaultFontSize", 9);
    ASSERT_TRUE(registry.Flush());
  }
  const QMap<QString, QByteArray> Before = TreeOf(FFolder.path());
  ASSERT_EQ(Before.size(), 1);
  const qint64 Size = Before.first().size();
  for (const qint64 Room : {qint64{0}, qint64{1}, Size / 2, Size - 1}) {
    SCOPED_TRACE(Room);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
    // Longer than the value on disk, so that no room short of the old file's size holds it.
    registry.WriteString("SkinName", "Office2016DarkGrayBlue");
    {
      const TScopedDiskRoom Full(Room);
      EXPECT_FALSE(registry.Flush());
    }
    EXPECT_TRUE(registry.FlushError().contains("No space left on device")) << registry.FlushError().toStdString();
    EXPECT_EQ(TreeOf(FFolder.path()), Before);
    EXPECT_EQ(registry.ReadString("SkinName"), "office2013LightGray");
  }
  EXPECT_EQ(TreeOf(FFolder.path()), Before);
}

TEST_F(RegistryTest, DamagedSettingsFileIsSetAsideToldOnceAndChangesGoToAFreshFile)
{
  struct TCase {
    const char* Name;
    QByteArray Content; // empty: a folder is in the file's place
    bool SetAside;
  };
  const TCase Cases[] = {
      {"section never closed", "[Software\\Quorvel\nSkinName=dark\n", true},
      {"cut inside a section name", "[General]\nA=1\n[", true},
      {"UTF-16 with a lone surrogate, which reads but cannot be written",
       QByteArray("\xFF\xFE[\0G\0]\0\n\0A\0=\0\x00\xD8\n\0", 18), true},
      {"a folder in its place", {}, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QTemporaryDir Folder;
    SetRegistryFolder(Folder.path());
    const QString File = Folder.filePath("CurrentUser.ini");
    if (Case.Content.isEmpty())
      ASSERT_TRUE(QDir().mkpath(File));
    else
      WriteTestFile(File, Case.Content);
    TestPresenter().Reset();
    for (const char* Skin : {"office2013LightGray", "Office2016DarkGrayBlue"}) {
      TRegistry Registry;
      ASSERT_TRUE(Registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
      Registry.WriteString("SkinName", Skin);
      EXPECT_TRUE(Registry.Flush()) << Registry.FlushError().toStdString();
      EXPECT_EQ(Registry.ReadString("SkinName"), Skin);
    }
    ASSERT_EQ(TestPresenter().Shown().size(), 1) << "told once";
    EXPECT_TRUE(TestPresenter().Shown().front().Text.contains(File));
    const QStringList Aside = QDir(Folder.path()).entryList({"CurrentUser.ini.damaged-*"});
    if (Case.SetAside) {
      ASSERT_EQ(Aside.size(), 1);
      EXPECT_EQ(ReadTestFile(Folder.filePath(Aside.front())), Case.Content) << "nothing is lost";
      EXPECT_TRUE(TestPresenter().Shown().front().Text.contains(Folder.filePath(Aside.front())));
      TRegistry Fresh;
      ASSERT_TRUE(Fresh.OpenKeyReadOnly("\\Software\\Quorvel\\Vanta Mark9_ENG"));
      EXPECT_EQ(Fresh.ReadString("SkinName"), "Office2016DarkGrayBlue") << "the later change is on disk";
    } else {
      EXPECT_TRUE(Aside.isEmpty());
      EXPECT_TRUE(QFileInfo(File).isDir()) << "left as it was";
    }
  }
}

// A settings write killed mid-way leaves its working folder and its unfinished
// file beside the settings; the next start removes them, and never those of a
// writer that still runs.
TEST_F(RegistryTest, WhatAKilledWriteLeftGoesAtTheNextStartAndALiveWritersStays)
{
  QProcess Live;
  Live.start("sleep", {"30"});
  ASSERT_TRUE(Live.waitForStarted());
  const QString Killed = QString::number(EndedProcessId());
  const QString Running = QString::number(Live.processId());
  const QDir Folder(FFolder.path());
  const QStringList KilledLeft = {".CurrentUser.ini-" + Killed + "-aBcdEf/settings.ini",
                                  ".CurrentUser.ini-" + Killed + "-GhIjKl/settings.ini.lock",
                                  ".saving-" + Killed + "-00000000deadbeef"};
  // A live writer's, and what only looks like a dead writer's: a name that
  // only begins like one, a mark no writer makes, a folder holding a file
  // of its own.
  const QStringList LiveLeft = {".CurrentUser.ini-" + Running + "-xYzQwE/settings.ini",
                                ".saving-" + Running + "-00000000feedf00d",
                                ".CurrentUser.ini-" + Killed + "-notes-of-mine/keep.txt",
                                ".saving-" + Killed + "-draft",
                                ".saving-" + Killed + "-zzzzzzzzzzzzzzzz",
                                ".saving-" + Killed + "-00000000DEADBEEF",
                                ".CurrentUser.ini-" + Killed + "-backup/notes.txt",
                                ".CurrentUser.ini-" + Killed + "-backup/settings.ini",
                                ".CurrentUser.ini-" + Killed + "-aB3dE9/settings.ini",
                                ".saving-" + Killed + "-00000000cafef00d/kept.txt"};
  for (const QString& Left : KilledLeft + LiveLeft)
    WriteTestFile(Folder.filePath(Left), "[Software]\nSkinName=Half written\n");
  WriteTestFile(Folder.filePath("CurrentUser.ini"), "[Software]\nSkinName=Kept\n");

  {
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKeyReadOnly("Software"));
    EXPECT_EQ(Registry.ReadString("SkinName"), "Kept");
  }
  for (const QString& Left : KilledLeft)
    EXPECT_FALSE(QFileInfo::exists(Folder.filePath(Left.section('/', 0, 0)))) << Left.toStdString();
  for (const QString& Left : LiveLeft)
    EXPECT_TRUE(QFileInfo::exists(Folder.filePath(Left))) << Left.toStdString();
  Live.kill();
  Live.waitForFinished();
}
