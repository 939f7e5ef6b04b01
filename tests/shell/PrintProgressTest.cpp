#include "shell/UPrintProg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PrintProgressTest, CountsShowWithAndWithoutTheTotal)
{
  QWidget Owner;
  TfrmPrintProg Progress(&Owner);
  Progress.Show();
  auto* Text = Progress.findChild<QLabel*>("lbProgress");
  Progress.SetProgress(3, 40, -1);
  EXPECT_EQ(Text->text(), "page: 3,  label: 40 working...");
  Progress.SetProgress(3, 40, 120);
  EXPECT_EQ(Text->text(), "page: 3,  label: 40/120 working...");
  EXPECT_EQ(Progress.windowTitle(), "Converting...");
  // The longest line shows whole, and the title beside the title bar's buttons.
  EXPECT_GE(Text->width(), Text->fontMetrics().horizontalAdvance(Text->text()));
  EXPECT_GE(Progress.width(), 3 * Progress.fontMetrics().horizontalAdvance(Progress.windowTitle()));
  Progress.WorkDone();
}

TEST(PrintProgressTest, StopDisablesItselfAndTheWindowStaysUntilTheWorkEnds)
{
  QWidget Owner;
  TfrmPrintProg Progress(&Owner);
  Progress.Show();
  auto* Stop = Progress.findChild<QPushButton*>("btAbort");
  EXPECT_EQ(Stop->text(), "Stop");
  QTest::mouseClick(Stop, Qt::LeftButton);
  EXPECT_TRUE(Progress.isAborted());
  EXPECT_FALSE(Stop->isEnabled());
  EXPECT_TRUE(Progress.isVisible());
  Progress.close();
  QTest::keyClick(&Progress, Qt::Key_Escape);
  EXPECT_TRUE(Progress.isVisible());
  Progress.WorkDone();
  EXPECT_FALSE(Progress.isVisible());
}

} // namespace
