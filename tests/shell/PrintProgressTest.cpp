/*
 * Drives the print progress window directly, with no print behind it. Each test shows the window
 * under a plain owner widget, feeds it counts or clicks, finds its label and button by object
 * name, and ends with WorkDone(), which hides it.
 */
#include "shell/UPrintProg.h"

#include <QEvent>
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
  // A total of -1 means none is known, so the text stops at the label's number, without a slash.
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

class TPaintCounter : public QObject {
public:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    // Counts paints of the watched widget itself, not of its children; the base call returns
    // false, so each event still reaches the window.
    Painted += Event->type() == QEvent::Paint ? 1 : 0;
    return QObject::eventFilter(Watched, Event);
  }
  int Painted = 0;
};

// A merge reports every label: the window paints a few times a second
// however many labels come, and always holds the latest count.
TEST(PrintProgressTest, ManyLabelsInQuickSuccessionPaintTheWindowOnlyNowAndThen)
{
  QWidget Owner;
  TfrmPrintProg Progress(&Owner);
  Progress.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Progress));
  TPaintCounter Paints;
  // Installed after the window is exposed, so its first paint stays out of the count.
  Progress.installEventFilter(&Paints);
  constexpr int Labels = 3000;
  // Thirty labels make a page: label 30 gives 1 + 29 / 30 = 1, label 31 gives 2, label 3000 gives
  // 100.
  for (int Label = 1; Label <= Labels; ++Label)
    Progress.SetProgress(1 + (Label - 1) / 30, Label, Labels);
  EXPECT_EQ(Progress.findChild<QLabel*>("lbProgress")->text(), "page: 100,  label: 3000/3000 working...");
  EXPECT_LT(Paints.Painted, Labels / 10);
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
  // After Stop the window must still refuse both close() and Escape.
  Progress.close();
  QTest::keyClick(&Progress, Qt::Key_Escape);
  EXPECT_TRUE(Progress.isVisible());
  Progress.WorkDone();
  EXPECT_FALSE(Progress.isVisible());
}

} // namespace
