#pragma once

#include <QProcess>

#include <gtest/gtest.h>

// The process id of a process that has ended: what a program killed mid-way
// left is named after such a one.
inline qint64 EndedProcessId()
{
  QProcess Ended;
  Ended.start("true", {});
  const qint64 Id = Ended.processId();
  EXPECT_TRUE(Ended.waitForFinished());
  return Id;
}
