/*
 * Starts real child processes to check finding and ending them by name, and runs commands to check
 * the text captured from them. Finding accepts part of a name, ending demands the whole one, and
 * both ignore case.
 */
#include "common/uCommon.h"
#include "support/NamedChild.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Processes, FindByContainedTextKillByExactName)
{
  TNamedChild child("sleep", "Vm%1Sleeper", {"30"});
  // Without its last three characters this is a true part of the child's name.
  const QString start = child.Name().chopped(3);
  ASSERT_GT(child.Id(), 0);

  EXPECT_EQ(FindProcessIdByName(start.toLower()), child.Id());
  EXPECT_EQ(FindProcessIdByName(child.Name().toUpper()), child.Id());
  EXPECT_EQ(FindProcessIdByName(child.Name() + "_not_running"), -1);
  EXPECT_EQ(FindProcessIdByName(""), -1);

  // A part of the name finds the process but never ends it.
  KillProcessByName(start);
  EXPECT_EQ(FindProcessIdByName(child.Name()), child.Id());

  KillProcessByName(child.Name().toLower() + ".exe");
  EXPECT_TRUE(child.Ended());
  // QProcess reports CrashExit for a process ended by a signal, so the child did not finish its
  // sleep normally.
  EXPECT_EQ(child.Process().exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(FindProcessIdByName(child.Name()), -1);
}

TEST(Processes, ProcessThatIgnoresTheRequestIsKilled)
{
  TNamedChild child("sh", "Vm%1Stubborn", {"-c", "trap '' TERM; echo ready; read line"});
  // Waiting for "ready" makes sure the trap is in place; an earlier request would end the shell
  // the ordinary way.
  ASSERT_TRUE(child.Process().waitForReadyRead(5000));

  KillProcessByName(child.Name());
  EXPECT_TRUE(child.Ended());
}

TEST(Processes, RunCommandCapturePassesArgumentsLiterally)
{
  // A shell would expand or split this text; echo must return it unchanged.
  const QString tricky = "two words; echo injected $(id) `id` | cat > /tmp/x && \"quoted\" 'single' *";
  EXPECT_EQ(RunCommandCapture("echo", {tricky}, QDir::tempPath()), tricky + "\n");

  QTemporaryDir folder;
  EXPECT_EQ(RunCommandCapture("pwd", {}, folder.path()), QDir(folder.path()).canonicalPath() + "\n");
}

TEST(Processes, RunCommandCaptureCollectsBothStreamsAndLargeOutput)
{
  const QString both = RunCommandCapture("sh", {"-c", "echo out; echo err 1>&2"}, QDir::tempPath());
  EXPECT_TRUE(both.contains("out\n"));
  EXPECT_TRUE(both.contains("err\n"));

  // The numbers fill nearly 2 MB, far more than a pipe usually holds, so output must be read while
  // the command runs.
  const QString large = RunCommandCapture("seq", {"1", "300000"}, QDir::tempPath());
  EXPECT_TRUE(large.startsWith("1\n2\n"));
  EXPECT_TRUE(large.endsWith("\n300000\n"));

  EXPECT_EQ(RunCommandCapture("no-such-program-here", {}, QDir::tempPath()), "");
}
