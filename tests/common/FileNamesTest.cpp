/*
 * Checks the helpers that take file names apart, recognise image extensions, measure files and
 * search folders. The first two tests compare plain text, so the paths in them need not exist. The
 * other two build files in a temporary folder that disappears with its QTemporaryDir object, and
 * compare sizes or ordered lists with what was written there.
 */
#include "common/uCommon.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FileNames, PartsOfAFileName)
{
  struct TCase {
    const char* FileName;
    const char* Ext;
    const char* Title;
    const char* Folder;
  };
  // The extension starts after the last dot, while the title ends at the first: "archive.tar.gz"
  // gives "gz" and "archive". A dot in a folder name, as in "/home/v1.2/README", does not count.
  const TCase cases[] = {
      {"/home/kim/Design/label.kvf", "kvf", "label", "/home/kim/Design"},
      {"/home/kim/archive.tar.gz", "gz", "archive", "/home/kim"},
      {"/home/kim/README", "", "", "/home/kim"},
      {"/home/v1.2/README", "", "", "/home/v1.2"},
      {"C:/label.kvf", "kvf", "label", "C:"},
      {"/label.kvf", "kvf", "label", ""},
      {"label.KVF", "KVF", "label", ""},
      {"/home/kim/.hidden", "hidden", "", "/home/kim"},
  };
  for (const TCase& testCase : cases) {
    EXPECT_EQ(GetFileExtWithoutDot(testCase.FileName), testCase.Ext) << testCase.FileName;
    EXPECT_EQ(GetFileTitle(testCase.FileName), testCase.Title) << testCase.FileName;
    EXPECT_EQ(GetFileFolder(testCase.FileName), testCase.Folder) << testCase.FileName;
  }
}

TEST(FileNames, KnownImageExtensions)
{
  for (const char* extension : {".jpeg", ".JPEG", ".Jpg", ".gif", ".bmp", ".png", ".emf", ".WMF"})
    EXPECT_TRUE(IsKnownImageExt(extension)) << extension;
  // The leading dot is part of the match, so "png" fails where ".png" passes.
  for (const char* extension : {"jpeg", "png", ".tif", ".svg", "", "."})
    EXPECT_FALSE(IsKnownImageExt(extension)) << extension;
}

TEST(FileNames, FileSizeIsSixtyFourBit)
{
  QTemporaryDir folder;
  WriteTestFile(folder.filePath("small.bin"), QByteArray(1234, 'a'));
  EXPECT_EQ(GetFileSizeByName(folder.filePath("small.bin")), 1234);
  EXPECT_EQ(GetFileSizeByName(folder.filePath("missing.bin")), -1);

  QFile large(folder.filePath("large.bin"));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  // 5 GB is 5368709120, past the 32-bit limit of 4294967296; cut to 32 bits it would read
  // 1073741824. The LL suffix keeps the multiplication itself in 64 bits.
  const qint64 fiveGigabytes = 5LL * 1024 * 1024 * 1024;
  if (!large.resize(fiveGigabytes))
    GTEST_SKIP() << "this file system cannot hold a sparse 5 GB file";
  large.close();
  EXPECT_EQ(GetFileSizeByName(large.fileName()), fiveGigabytes);
}

TEST(FileNames, FindFilesRecursiveListsFoldersBeforeTheirSubfolders)
{
  QTemporaryDir temporary;
  const QString root = temporary.path() + "/";
  for (const char* name : {"b.jpg", "a.JPG", "notes.txt", "sub/c.jpg", "sub/deeper/d.jpg", "sub/e.png", "zz/f.jpg"})
    WriteTestFile(root + name, "x");

  QStringList found;
  // The pattern ignores case, so "*.jpg" also finds a.JPG.
  FindFilesRecursive(root, "*.jpg", found, true);
  EXPECT_EQ(found, QStringList({root + "a.JPG", root + "b.jpg", root + "sub/c.jpg", root + "sub/deeper/d.jpg",
                                root + "zz/f.jpg"}));

  QStringList flat{"kept"};
  // Results are appended, so "kept" stays in front, and false leaves out the subfolders.
  FindFilesRecursive(root, "*.*", flat, false);
  EXPECT_EQ(flat, QStringList({"kept", root + "a.JPG", root + "b.jpg", root + "notes.txt"}));
}
