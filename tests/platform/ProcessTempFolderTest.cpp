#include "platform/ProcessTempFolder.h"

#include "platform/PrivateTempFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The process id of a process that has ended.
qint64 EndedProcessId()
{
  QProcess Ended;
  Ended.start("true", {});
  const qint64 Id = Ended.processId();
  EXPECT_TRUE(Ended.waitForFinished());
  return Id;
}

} // namespace

// Each folder is its owner's while it lives; one whose owner ended, with or
// without a lock file left behind, goes when the next one is made.
TEST(ProcessTempFolder, AFolderGoesOnlyWhenItsOwnerIsGone)
{
  const QTemporaryDir Base;
  const QString Dead = Base.filePath("Process-1-deadbeef");
  WriteTestFile(Dead + "/01_000.$$$", "left by a crash");
  WriteTestFile(Dead + ".lock",
                QByteArray::number(EndedProcessId()) + "\nVantaMark9\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  const QString NoLock = Base.filePath("Process-2-0badf00d");
  WriteTestFile(NoLock + "/02_000.$$$", "its lock is gone too");
  WriteTestFile(Base.filePath("Unrelated/keep.txt"), "not a process folder");

  TProcessTempFolder First(Base.path());
  ASSERT_FALSE(First.Path().isEmpty()) << First.Problem().toStdString();
  EXPECT_TRUE(First.Path().endsWith('/'));
  EXPECT_TRUE(IsPrivateFolder(First.Path()));
  EXPECT_FALSE(QFileInfo::exists(Dead));
  EXPECT_FALSE(QFileInfo::exists(Dead + ".lock"));
  EXPECT_FALSE(QFileInfo::exists(NoLock));
  EXPECT_EQ(ReadTestFile(Base.filePath("Unrelated/keep.txt")), "not a process folder");

  WriteTestFile(First.Path() + "01_000.$$$", "the first one's label");
  {
    TProcessTempFolder Second(Base.path());
    ASSERT_FALSE(Second.Path().isEmpty());
    EXPECT_NE(Second.Path(), First.Path());
    EXPECT_EQ(ReadTestFile(First.Path() + "01_000.$$$"), "the first one's label");
    WriteTestFile(Second.Path() + "01_000.$$$", "the second one's label");
  }
  EXPECT_EQ(ReadTestFile(First.Path() + "01_000.$$$"), "the first one's label");

  const QString Own = First.Path();
  First.Remove();
  EXPECT_FALSE(QFileInfo::exists(Own));
  EXPECT_EQ(QDir(Base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"Unrelated"});
}
