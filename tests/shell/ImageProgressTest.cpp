#include "shell/uImageProgress.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The bar never passes its end; the window cannot be closed before the work
// reaches it, and can be after.
TEST(ImageProgressTest, TheBarStopsAtItsEndAndOnlyAFinishedWindowCloses)
{
  QWidget Owner;
  TfrmImageProg Progress(&Owner);
  Progress.SetProgressMax(100);
  Progress.Show();
  auto* Bar = Progress.findChild<QProgressBar*>("pbProgress");
  Progress.SetProgress(40, false);
  Progress.close();
  QTest::keyClick(&Progress, Qt::Key_Escape);
  EXPECT_TRUE(Progress.isVisible());
  Progress.SetProgress(150, true);
  EXPECT_EQ(Bar->value(), 100);
  Progress.close();
  EXPECT_FALSE(Progress.isVisible());
  EXPECT_FALSE(Progress.isAborted());
}

// Stop asks the work to end and closes the window at once.
TEST(ImageProgressTest, StopEndsTheWorkAndClosesTheWindow)
{
  QWidget Owner;
  TfrmImageProg Progress(&Owner);
  Progress.SetProgressMax(10);
  Progress.Show();
  auto* Stop = Progress.findChild<QPushButton*>("btnAbort");
  EXPECT_EQ(Stop->text(), "Stop");
  QTest::mouseClick(Stop, Qt::LeftButton);
  EXPECT_TRUE(Progress.isAborted());
  EXPECT_FALSE(Progress.isVisible());
}

} // namespace
