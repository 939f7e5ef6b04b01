/*
 * Checks copying, deleting, zipping and unzipping of files and folders against a real temporary
 * tree. Each test writes its own files, runs one or more operations and compares the resulting
 * contents, often as a whole tree in which folders count as entries. Copying and deleting report
 * failure by returning false, while unpacking a missing archive throws.
 */
#include "common/uCommon.h"
#include "platform/Exceptions.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ShellFilesTest : public testing::Test {
protected:
  QString Path(const QString& Name) const { return FWork.filePath(Name); }

  QTemporaryDir FWork;
};

} // namespace

TEST_F(ShellFilesTest, CopyReplacesOrRenamesOnCollision)
{
  WriteTestFile(Path("empty.mdb"), "template");
  WriteTestFile(Path("Data/Address.mdb"), "user data");

  // The missing folder Data/New is created on the way.
  EXPECT_TRUE(ShellCopyFiles(Path("empty.mdb"), Path("Data/New/First.mdb"), false));
  EXPECT_EQ(ReadTestFile(Path("Data/New/First.mdb")), "template");

  // With true as last argument an existing target is kept and the copy gets a new name: first " -
  // Copy", then " - Copy (2)". With false the target is replaced.
  EXPECT_TRUE(ShellCopyFiles(Path("empty.mdb"), Path("Data/Address.mdb"), true));
  EXPECT_EQ(ReadTestFile(Path("Data/Address.mdb")), "user data");
  EXPECT_EQ(ReadTestFile(Path("Data/Address - Copy.mdb")), "template");
  EXPECT_TRUE(ShellCopyFiles(Path("empty.mdb"), Path("Data/Address.mdb"), true));
  EXPECT_EQ(ReadTestFile(Path("Data/Address - Copy (2).mdb")), "template");

  EXPECT_TRUE(ShellCopyFiles(Path("empty.mdb"), Path("Data/Address.mdb"), false));
  EXPECT_EQ(ReadTestFile(Path("Data/Address.mdb")), "template");

  // When the target is an existing folder, the file goes into it under its own name.
  EXPECT_TRUE(ShellCopyFiles(Path("empty.mdb"), Path("Data"), false));
  EXPECT_EQ(ReadTestFile(Path("Data/empty.mdb")), "template");

  EXPECT_FALSE(ShellCopyFiles(Path("missing.mdb"), Path("Data/x.mdb"), false));
  EXPECT_FALSE(ShellCopyFiles(Path("empty.mdb"), Path("empty.mdb"), false));
}

TEST_F(ShellFilesTest, CopyFoldersMergesAndRefusesToCopyIntoItself)
{
  WriteTestFile(Path("Source/a.txt"), "new a");
  WriteTestFile(Path("Source/sub/b.txt"), "b");
  WriteTestFile(Path("Target/a.txt"), "old a");
  WriteTestFile(Path("Target/keep.txt"), "kept");

  // With false the folders are merged: a.txt is replaced, while keep.txt, which the source lacks,
  // stays.
  EXPECT_TRUE(ShellCopyFiles(Path("Source/"), Path("Target"), false));
  EXPECT_EQ(
      TreeOf(Path("Target")),
      (QMap<QString, QByteArray>{{"a.txt", "new a"}, {"keep.txt", "kept"}, {"sub", "<folder>"}, {"sub/b.txt", "b"}}));

  // With true the whole folder is copied under a new name and nothing is merged.
  EXPECT_TRUE(ShellCopyFiles(Path("Source"), Path("Target"), true));
  EXPECT_EQ(TreeOf(Path("Target - Copy")), TreeOf(Path("Source")));

  // A copy into its own subfolder would keep meeting its own output, so it is refused before
  // anything is created.
  EXPECT_FALSE(ShellCopyFiles(Path("Source"), Path("Source/sub/inner"), false));
  EXPECT_FALSE(QFile::exists(Path("Source/sub/inner")));
}

TEST_F(ShellFilesTest, DeleteFolderOfAnyLength)
{
  QString deep = Path("Temp");
  // Each pass adds 26 characters, so the path grows beyond 600, well past the classic Windows
  // limit of 260, while each single name stays short.
  while (deep.size() < 600)
    deep += "/a_rather_long_folder_name";
  WriteTestFile(deep + "/file.txt", "x");
  WriteTestFile(Path("Temp/.hidden"), "x");

  EXPECT_TRUE(ShellDeleteFolder(Path("Temp/"), false));
  EXPECT_FALSE(QFile::exists(Path("Temp")));
  // The folder is already gone, so a second delete reports failure; an empty path and the root are
  // refused as well.
  EXPECT_FALSE(ShellDeleteFolder(Path("Temp"), false));
  EXPECT_FALSE(ShellDeleteFolder("", false));
  EXPECT_FALSE(ShellDeleteFolder("/", false));
}

TEST_F(ShellFilesTest, ZippedFolderUnpacksToAnIdenticalTree)
{
  // The length is given because the data begins with a zero byte, which would end a C string at
  // once. The 12 bytes are 4 escaped ones, 7 characters and the closing zero.
  WriteTestFile(Path("Package/Design/page.kvf"), QByteArray("\x00\x01\x02\xff binary", 12));
  WriteTestFile(Path("Package/Data/Address.sqlite"), QByteArray(200000, 'd'));
  WriteTestFile(Path("Package/ImageField_IMG/사진 1.jpg"), "picture");
  WriteTestFile(Path("Package/.settings"), "hidden");
  // An empty folder has no file to imply it, so the archive needs an entry of its own for it.
  QDir().mkpath(Path("Package/Empty"));

  ZipAddFolder(Path("Package"), Path("Package.kvz"));
  UnzipToFolder(Path("Unpacked"), Path("Package.kvz"));

  EXPECT_EQ(TreeOf(Path("Unpacked")), TreeOf(Path("Package")));
  // Three folders with one file each, the hidden file and the empty folder make 3 * 2 + 1 + 1 = 8.
  // The count would show entries missing from both trees, which the comparison above cannot.
  EXPECT_EQ(TreeOf(Path("Unpacked")).size(), 8);
}

TEST_F(ShellFilesTest, ZipAddFolderAddsToAnExistingArchive)
{
  WriteTestFile(Path("First/a.txt"), "first a");
  WriteTestFile(Path("First/b.txt"), "b");
  WriteTestFile(Path("Second/a.txt"), "second a");
  ZipAddFolder(Path("First"), Path("both.zip"));
  ZipAddFolder(Path("Second"), Path("both.zip"));

  UnzipToFolder(Path("Out"), Path("both.zip"));
  // Entries of the same name are replaced by the later call, and b.txt from the first call
  // remains.
  EXPECT_EQ(TreeOf(Path("Out")), (QMap<QString, QByteArray>{{"a.txt", "second a"}, {"b.txt", "b"}}));
  EXPECT_THROW(UnzipToFolder(Path("Out"), Path("missing.zip")), EZipError);
}
