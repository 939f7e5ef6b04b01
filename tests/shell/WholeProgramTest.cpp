#include "VirtualDisplay.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

TEST(WholeProgram, StartsShowsItsWindowAndTakesASecondStartsFile)
{
  TVirtualDisplay Display;
  if (!Display.Running())
    GTEST_SKIP() << "no virtual X server (Xvfb) to start the designer on";

  QProcess First;
  First.setProcessEnvironment(Display.Environment());
  First.start(VM_DESIGNER_PROGRAM, {});
  ASSERT_TRUE(First.waitForStarted(5000));
  ASSERT_TRUE(Display.WaitForWindow("Quorvel Vanta Mark 9", 20000)) << First.readAllStandardError().toStdString();

  QProcess Second;
  Second.setProcessEnvironment(Display.Environment());
  Second.start(VM_DESIGNER_PROGRAM, {"somefile.kvf"});
  ASSERT_TRUE(Second.waitForFinished(5000));
  EXPECT_EQ(Second.exitCode(), 0);
  EXPECT_EQ(First.state(), QProcess::Running);

  // Give the window time to paint before the picture is taken.
  QThread::msleep(1500);
  EXPECT_TRUE(Display.Screenshot(VM_TEST_OUTPUT "/shell_MainWindow.png"));
  First.terminate();
  First.waitForFinished(5000);
}
