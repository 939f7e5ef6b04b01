#include "platform/ContainedRun.h"
#include "platform/StoppableWait.h"
#include "support/ModalDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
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
    // as operator new does when the child's memory bound is reached
    {"work that runs out of memory", []() -> bool { throw std::bad_alloc(); }, TContainedEnd::OutOfMemory},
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

// A walk that keeps taking memory is stopped at its bound and ends as out of
// memory, long before it could press the machine.
TEST(ContainedRun, WorkThatKeepsTakingMemoryStopsAtItsBound)
{
  constexpr qint64 BlockBytes = 8 * 1024 * 1024;
  const auto keepTaking = []() -> bool {
    for (int block = 0; block < 64; ++block) {
      char* volatile taken = new char[BlockBytes];
      std::memset(taken, 1, BlockBytes);
    }
    for (;;)
      pause();
  };
  EXPECT_EQ(RunContained(keepTaking, {30, 64 * 1024, {}, 4 * BlockBytes}), TContainedEnd::OutOfMemory);
}

// A walk the library never ends shows a window with Stop; the program keeps
// answering and Stop ends the walk at once, long before its time bound.
TEST(ContainedRun, TheWaitWindowShowsAndItsStopEndsTheWork)
{
  TStoppableWait wait(QStringLiteral("Reading the data file 'endless.mdb'..."));
  QString shownText;
  const TWhenShown stop([] { return WaitWindow(); },
                        [&shownText](QWidget& shown) {
                          auto& window = static_cast<QProgressDialog&>(shown);
                          shownText = window.labelText();
                          for (QPushButton* button : window.findChildren<QPushButton*>())
                            if (button->text() == QLatin1String("Stop"))
                              button->click();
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
