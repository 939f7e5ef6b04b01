#include "platform/ContainedRun.h"
#include "platform/StoppableWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

struct TContainedCase {
  const char* Case;
  std::function<bool()> Work;
  TContainedEnd End;
};

const TContainedCase Cases[] = {
    {"work that succeeds", [] { return true; }, TContainedEnd::Finished},
    {"work that fails", [] { return false; }, TContainedEnd::Failed},
    {"work that dies", []() -> bool { std::abort(); }, TContainedEnd::Crashed},
    // as a sanitizer or a library ends the process after a fault it found
    {"work that exits on its own", []() -> bool { _exit(1); }, TContainedEnd::Crashed},
    {"work that never ends",
     []() -> bool {
       for (;;)
         pause();
     },
     TContainedEnd::TimedOut},
    {"work that floods its output",
     []() -> bool {
       for (;;)
         std::puts("warning: the same page again");
     },
     TContainedEnd::Chattered},
};

QProgressDialog* WaitWindow()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<QProgressDialog*>(widget); window && window->isVisible())
      return window;
  return nullptr;
}

} // namespace

TEST(ContainedRun, EachWayTheWorkEndsIsToldApart)
{
  for (const TContainedCase& test : Cases) {
    SCOPED_TRACE(test.Case);
    EXPECT_EQ(RunContained(test.Work, {1, 64 * 1024, {}}), test.End);
  }
}

// A walk the library never ends shows a window with Stop; the program keeps
// answering and Stop ends the walk at once, long before its time bound.
TEST(ContainedRun, TheWaitWindowShowsAndItsStopEndsTheWork)
{
  TStoppableWait wait(QStringLiteral("Reading the data file 'endless.mdb'..."));
  QString shownText;
  QTimer::singleShot(800, [&shownText] {
    if (QProgressDialog* window = WaitWindow()) {
      shownText = window->labelText();
      for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Stop"))
          button->click();
    }
  });
  QElapsedTimer running;
  running.start();
  const TContainedEnd end = RunContained(
      []() -> bool {
        for (;;)
          pause();
      },
      {60, 1024, [&wait] { return wait.KeepWaiting(); }});
  EXPECT_EQ(end, TContainedEnd::Stopped);
  EXPECT_EQ(shownText, QStringLiteral("Reading the data file 'endless.mdb'..."));
  EXPECT_LT(running.elapsed(), 10'000);
}
