/*
 * Checks how shell folders and a program's base directory are looked up in the registry and what
 * happens when an entry is missing. The fixture points the registry at a temporary folder and
 * stores a documents folder there before each test, so the lookups work on known values. The tests
 * then store, remove or damage entries, call the lookup, and read the registry back to see whether
 * it wrote anything.
 */
#include "common/uCommon.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const DesignerKey = "\\Software\\Quorvel\\Vanta Mark9_ENG";

class FoldersTest : public testing::Test {
protected:
  void SetUp() override
  {
    SetRegistryFolder(FRegistryFolder.path());
    TRegistry registry;
    registry.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true);
    registry.WriteString("Personal", FDocuments.path());
  }
  // Runs before the fixture's members are destroyed, so the registry stops using the temporary
  // folder while that folder still exists.
  void TearDown() override { SetRegistryFolder(QString()); }

  static QString StoredBaseDirectory(TRegistryRoot Root, const QString& Key)
  {
    TRegistry registry(Root);
    // The marker tells a key that cannot be opened from one that opens but holds no BaseDirectory,
    // which reads as empty text.
    return registry.OpenKeyReadOnly(Key) ? registry.ReadString("BaseDirectory") : QString("<no key>");
  }
  static void StoreBaseDirectory(const QString& Key, const QString& Value)
  {
    TRegistry registry;
    registry.OpenKey(Key, true);
    registry.WriteString("BaseDirectory", Value);
  }

  QTemporaryDir FRegistryFolder;
  QTemporaryDir FDocuments;
};

} // namespace

TEST_F(FoldersTest, ShellFolderFromSettingsOrDocuments)
{
  EXPECT_EQ(GetShellFolder("Personal"), FDocuments.path());
  {
    TRegistry registry;
    registry.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true);
    registry.WriteString("My Pictures", "D:\\Pictures\\Kim");
  }
  // Backslashes in the stored path come back as forward slashes.
  EXPECT_EQ(GetShellFolder("My Pictures"), "D:/Pictures/Kim");
  EXPECT_EQ(GetShellFolder("Favorites"), "");

  TRegistry registry;
  // Deleting the parent key takes Shell Folders with it. "Personal" then falls back to the
  // documents folder, while "Favorites" has no such fallback.
  registry.DeleteKey("\\Software\\Microsoft");
  EXPECT_EQ(GetShellFolder("Personal"), DocumentsFolder());
  EXPECT_EQ(GetShellFolder("Favorites"), "");
}

TEST_F(FoldersTest, ExistingBaseDirectoryGetsItsSeparatorAndIsNotRewritten)
{
  QTemporaryDir data;
  StoreBaseDirectory(DesignerKey, data.path());
  EXPECT_EQ(GetBaseDirectory("VantaMark9_ENG"), data.path() + "/");
  // The closing slash is added to the returned path; the stored text stays without it.
  EXPECT_EQ(StoredBaseDirectory(TRegistryRoot::CurrentUser, DesignerKey), data.path());
}

TEST_F(FoldersTest, MissingBaseDirectoryFallsBackAndIsStored)
{
  StoreBaseDirectory(DesignerKey, "E:\\Gone\\VantaMark9_ENG");
  const QString expected = FDocuments.path() + "/Quorvel/VantaMark9_ENG/";
  EXPECT_EQ(GetBaseDirectory("VantaMark9_ENG"), expected);
  EXPECT_EQ(StoredBaseDirectory(TRegistryRoot::CurrentUser, DesignerKey), expected);
  // The fallback path is computed and stored, but its folder is not created.
  EXPECT_FALSE(QDir(expected).exists());

  // The machine-wide row falls back to the program's folder and stores nothing.
  const QString cdKey = "\\Software\\Quorvel\\CD Vanta Mark";
  EXPECT_EQ(GetBaseDirectory("CDVantaMark"), QCoreApplication::applicationDirPath() + "/");
  EXPECT_EQ(StoredBaseDirectory(TRegistryRoot::LocalMachine, cdKey), "");
}

TEST_F(FoldersTest, UnknownProgramHasNoBaseDirectoryAndOpensNoKey)
{
  // Program names match by exact case, so the lower-case spelling counts as unknown.
  EXPECT_EQ(GetBaseDirectory("vantamark9_eng"), "");
  EXPECT_EQ(GetBaseDirectory("Other"), "");
  TRegistry registry;
  EXPECT_FALSE(registry.KeyExists("\\Software\\Quorvel"));
}
