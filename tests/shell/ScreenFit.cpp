/*
 * Checks the window's least height on any platform, and the status bar's real position only when
 * the environment variable is set.
 */
#include "ScreenFit.h"

#include "shell/uMain.h"

#include <QScreen>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

// A 1000-pixel screen less a title bar.
constexpr int TallestWindowPx = 960;

} // namespace

void ExpectFitsTheScreen(const TfrmMain& Window)
{
  EXPECT_LE(Window.minimumSizeHint().height(), TallestWindowPx) << "the window is taller than the screen";
  if (!qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
    return;
  const QStatusBar* Bar = Window.statusBar();
  const int BarBottomPx = Bar->mapToGlobal(QPoint(0, Bar->height())).y();
  // QRect's bottom is the last row inside, 999 for 1000 rows from 0.
  EXPECT_LE(BarBottomPx, Window.screen()->geometry().bottom() + 1) << "the status bar is off the screen";
}
