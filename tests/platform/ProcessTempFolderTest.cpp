#include "platform/ProcessTempFolder.h"

#include "platform/PrivateTempFolder.h"
#include "support/EndedProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Each folder is its owner's while it lives, whether its lock file is there
// or another program removed it; one whose owner ended, with or without a
// lock file left behind, goes when the next one is made.
TEST(ProcessTempFolder, AFolderGoesOnlyWhenItsOwnerIsGone)
{
  const QTemporaryDir Base;
  const qint64 Ended = EndedProcessId();
  const QString Dead = Base.filePath(QString("Process-%1-deadbeef").arg(Ended));
  WriteTestFile(Dead + "/01_000.$$$", "left by a crash");
  WriteTestFile(Dead + ".lock",
                QByteArray::number(Ended) + "\nVantaMark9\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  const QString NoLock = Base.filePath(QString("Process-%1-0badf00d").arg(EndedProcessId()));
  WriteTestFile(NoLock + "/02_000.$$$", "its lock is gone too");
  QProcess Owner;
  Owner.start("sleep", {"30"});
  ASSERT_TRUE(Owner.waitForStarted());
  const QString LiveWithoutLock = Base.filePath(QString("Process-%1-11fe10cc").arg(Owner.processId()));
  WriteTestFile(LiveWithoutLock + "/03_000.$$$", "its owner runs, its lock file was removed");
  WriteTestFile(Base.filePath("Unrelated/keep.txt"), "not a process folder");
  // Named like a dead process's folder but for a mark no process makes.
  const QString LooksDead = QString("Process-%1-notes").arg(Ended);
  WriteTestFile(Base.filePath(LooksDead + "/keep.txt"), "the user's own");

  TProcessTempFolder First(Base.path());
  ASSERT_FALSE(First.Path().isEmpty()) << First.Problem().toStdString();
  EXPECT_TRUE(First.Path().endsWith('/'));
  EXPECT_TRUE(IsPrivateFolder(First.Path()));
  EXPECT_FALSE(QFileInfo::exists(Dead));
  EXPECT_FALSE(QFileInfo::exists(Dead + ".lock"));
  EXPECT_FALSE(QFileInfo::exists(NoLock));
  EXPECT_EQ(ReadTestFile(Base.filePath("Unrelated/keep.txt")), "not a process folder");
  EXPECT_EQ(ReadTestFile(Base.filePath(LooksDead + "/keep.txt")), "the user's own");
  EXPECT_EQ(ReadTestFile(LiveWithoutLock + "/03_000.$$$"), "its owner runs, its lock file was removed");
  Owner.kill();
  Owner.waitForFinished();

  WriteTestFile(First.Path() + "01_000.$$$", "the first one's label");
  {
    TProcessTempFolder Second(Base.path());
    ASSERT_FALSE(Second.Path().isEmpty());
    EXPECT_NE(Second.Path(), First.Path());
    EXPECT_EQ(ReadTestFile(First.Path() + "01_000.$$$"), "the first one's label");
    WriteTestFile(Second.Path() + "01_000.$$$", "the second one's label");
  }
  EXPECT_EQ(ReadTestFile(First.Path() + "01_000.$$$"), "the first one's label");

  // Removed under its owner, lock file and all: made again, as private as before.
  ASSERT_TRUE(QDir(First.Path()).removeRecursively());
  QFile::remove(QDir::cleanPath(First.Path()) + ".lock");
  QString Why;
  ASSERT_TRUE(MakeProcessTempFolderAgain(First.Path(), Why)) << Why.toStdString();
  EXPECT_TRUE(IsPrivateFolder(First.Path()));
  {
    TProcessTempFolder Third(Base.path());
    EXPECT_TRUE(QFileInfo::exists(First.Path())) << "its owner still runs";
  }

  const QString Own = First.Path();
  First.Remove();
  EXPECT_FALSE(QFileInfo::exists(Own));
  {
    // The folder of the owner that ended meanwhile goes at the next start.
    TProcessTempFolder Next(Base.path());
  }
  EXPECT_EQ(QDir(Base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{LooksDead, "Unrelated"}));
}

// The shared folder removed with the process's own is made again open to its
// owner alone; one that is open to others, or a link, in its place is not
// written into.
TEST(ProcessTempFolder, ItsSharedFolderIsMadeAgainOnlyAsPrivate)
{
  QTemporaryDir Root;
  const QString Base = QDir(Root.path()).filePath("Shared");
  const QString Own = QDir(Base).filePath("Process-1-0");
  QString Why;
  ASSERT_TRUE(MakeProcessTempFolderAgain(Own, Why)) << Why.toStdString();
  EXPECT_TRUE(IsPrivateFolder(Base));
  EXPECT_TRUE(IsPrivateFolder(Own));

  ASSERT_TRUE(QDir(Base).removeRecursively());
  ASSERT_TRUE(QDir().mkdir(Base));
  QFile::setPermissions(Base, QFile::permissions(Base) | QFileDevice::WriteOther | QFileDevice::ExeOther);
  EXPECT_FALSE(MakeProcessTempFolderAgain(Own, Why));
  EXPECT_FALSE(QFileInfo::exists(Own));
  EXPECT_TRUE(Why.contains(Base)) << Why.toStdString();

  ASSERT_TRUE(QDir(Base).removeRecursively());
  const QString Elsewhere = QDir(Root.path()).filePath("Elsewhere");
  ASSERT_TRUE(QDir().mkdir(Elsewhere));
  ASSERT_TRUE(QFile::link(Elsewhere, Base));
  EXPECT_FALSE(MakeProcessTempFolderAgain(Own, Why));
  EXPECT_TRUE(QDir(Elsewhere).isEmpty());
}
