/*
 * Runs PrivateTempFolder over a table of folder states and checks which path comes back, whether
 * it counts as created and that it is private. Each case builds its state below a temporary root
 * of its own, so none sees what another left. A second test covers whole-file writes and copies
 * that must fail, then which paths count as inside a folder once links and ".." are followed.
 */
#include "platform/PrivateTempFolder.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Mode 0700 on Unix, where Qt's Owner and User flags set the same bits.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                                               QFileDevice::ExeUser;

enum class TKept { Wanted, Fresh };

struct TFolderCase {
  const char* Name;
  // Makes the wanted folder below Root and returns its path.
  std::function<QString(const QString& Root)> Make;
  TKept Kept;
  // Not implied by Kept: a missing wanted folder is made at its own path, so it is both Wanted and
  // created.
  bool Created;
};

QString Folder(const QString& Root, QFileDevice::Permissions Permissions)
{
  const QString Path = Root + "/Temp";
  QDir().mkpath(Path);
  // The mode mkpath gives depends on the umask, so the exact one is set afterwards.
  QFile::setPermissions(Path, Permissions);
  return Path;
}

} // namespace

// Only a real folder of this user that no one else may open is kept; any
// other gets a fresh private folder instead.
TEST(PrivateTempFolder, OnlyAFolderOfThisUserClosedToOthersIsKept)
{
  const TFolderCase Cases[] = {
      {"missing", [](const QString& Root) { return Root + "/New/Temp"; }, TKept::Wanted, true},
      {"owner only", [](const QString& Root) { return Folder(Root, OwnerOnly); }, TKept::Wanted, false},
      {"open to others",
       [](const QString& Root) { return Folder(Root, OwnerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther); },
       TKept::Fresh, true},
      {"a link to a private folder",
       [](const QString& Root) {
         const QString Target = Folder(Root, OwnerOnly);
         QFile::link(Target, Root + "/Link");
         return Root + "/Link";
       },
       TKept::Fresh, true},
      {"another user's",
       [](const QString& Root) {
         const QString Path = Folder(Root, OwnerOnly);
         // Only root can give a folder away; for other users this case repeats "owner only" and
         // expects the folder kept.
         if (geteuid() == 0) {
           EXPECT_EQ(chown(QFile::encodeName(Path).constData(), 65534, 65534), 0);
         }
         return Path;
       },
       geteuid() == 0 ? TKept::Fresh : TKept::Wanted, geteuid() == 0},
      {"a file",
       [](const QString& Root) {
         QFile File(Root + "/Temp");
         EXPECT_TRUE(File.open(QIODevice::WriteOnly));
         return File.fileName();
       },
       TKept::Fresh, true},
  };
  for (const TFolderCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Root;
    const QString Wanted = Case.Make(Root.path());
    const TPrivateTempFolder Got = PrivateTempFolder(Wanted);
    // Stops here because QDir of an empty path is the current directory, which the removal below
    // would delete.
    ASSERT_FALSE(Got.Path.isEmpty());
    EXPECT_TRUE(Got.Path.endsWith('/'));
    EXPECT_EQ(Got.Created, Case.Created);
    // cleanPath drops the trailing slash that Got.Path has and Wanted lacks.
    EXPECT_EQ(QDir::cleanPath(Got.Path) == QDir::cleanPath(Wanted), Case.Kept == TKept::Wanted);
    EXPECT_TRUE(IsPrivateFolder(Got.Path));
    // A kept folder lies below Root and goes with it.
    if (Case.Kept == TKept::Fresh)
      QDir(Got.Path).removeRecursively();
  }
}

TEST(WholeFile, AFailedWriteLeavesTheOldContentAndACopyStaysInsideItsFolder)
{
  QTemporaryDir Root;
  const QString File = Root.path() + "/a.$$$";
  ASSERT_TRUE(WriteWholeFile(File, "old"));
  const QString Blocked = Root.path() + "/b.$$$";
  // A folder at the target path makes the write fail even for root, whom permissions would not
  // stop.
  QDir().mkpath(Blocked);
  EXPECT_FALSE(WriteWholeFile(Blocked, "new"));
  EXPECT_FALSE(CopyWholeFile(File, Blocked));
  // The missing source must be noticed before File is emptied; the read below still expects "old".
  EXPECT_FALSE(CopyWholeFile(Root.path() + "/missing", File));
  QFile Read(File);
  ASSERT_TRUE(Read.open(QIODevice::ReadOnly));
  EXPECT_EQ(Read.readAll(), "old");

  QTemporaryDir Other;
  QFile::link(Other.path(), Root.path() + "/out");
  WriteWholeFile(Other.path() + "/c.$$$", "x");
  EXPECT_TRUE(IsInsideFolder(Root.path(), File));
  EXPECT_TRUE(IsInsideFolder(Root.path() + "/", File));
  EXPECT_FALSE(IsInsideFolder(Root.path(), Root.path() + "/out/c.$$$"));
  // Both temporary folders share a parent, so this path starts with Root's yet leads to Other.
  EXPECT_FALSE(IsInsideFolder(Root.path(), Root.path() + "/../" + QDir(Other.path()).dirName() + "/c.$$$"));
  EXPECT_FALSE(IsInsideFolder(Root.path(), Root.path()));
}
