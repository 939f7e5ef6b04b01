/*
 * Runs several TSingleInstance objects under one name inside a single process, so that one plays
 * the running program and the others play later starts. Listen() claims the name, HandOver()
 * passes a file to whoever holds it, and the receiver reports it through the Raised signal once
 * events are processed. Files still unread when listening stops are collected with TakeWaiting().
 */
#include "shell/SingleInstance.h"

#include "platform/InstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QString UniqueName()
{
  // A fresh name per test keeps parallel runs, or a running designer, from answering in place of
  // the test's own instance.
  return "vm-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

TEST(SingleInstance, ASecondStartHandsItsFileToTheFirst)
{
  const QString Name = UniqueName();
  TSingleInstance First(Name);
  EXPECT_FALSE(First.HandOver("nobody listens yet"));
  ASSERT_TRUE(First.Listen());

  QSignalSpy Raised(&First, &TSingleInstance::Raised);
  TSingleInstance Second(Name);
  EXPECT_FALSE(Second.Listen());
  EXPECT_TRUE(Second.HandOver("/home/kim/Design/price tags.kvf"));
  ASSERT_TRUE(Raised.wait(2000));
  EXPECT_EQ(Raised.first().first().toString(), "/home/kim/Design/price tags.kvf");

  // An empty name is still delivered and raises the first instance; the spy then holds two
  // entries, so last() is the new one.
  EXPECT_TRUE(Second.HandOver(QString()));
  ASSERT_TRUE(Raised.wait(2000));
  EXPECT_EQ(Raised.last().first().toString(), "");
}

TEST(SingleInstance, ASocketLeftByACrashedRunIsTakenOver)
{
  const QString Name = UniqueName();
  // A plain file under the instance's name in the temporary folder stands in for the leftover
  // socket.
  QFile Stale(QDir::temp().filePath(Name));
  ASSERT_TRUE(Stale.open(QIODevice::WriteOnly));
  Stale.close();
  TSingleInstance Next(Name);
  EXPECT_TRUE(Next.Listen());
}

TEST(SingleInstance, TheLaunchersCloseRequestIsNoFileToOpen)
{
  const QString Name = UniqueName();
  TSingleInstance Designer(Name);
  ASSERT_TRUE(Designer.Listen());
  QSignalSpy Raised(&Designer, &TSingleInstance::Raised);
  QSignalSpy CloseRequested(&Designer, &TSingleInstance::CloseRequested);
  EXPECT_TRUE(SendToInstance(Name, DesignerCloseRequest));
  ASSERT_TRUE(CloseRequested.wait(2000));
  EXPECT_TRUE(Raised.isEmpty());
}

// Second starts that handed their files over just before the designer stopped
// listening, as it does when its window closes, are not dropped with the
// socket: their files wait, to be named, though the window never read them.
TEST(SingleInstance, FilesHandedOverAsItStopsListeningStillWait)
{
  const QString Name = UniqueName();
  TSingleInstance First(Name);
  ASSERT_TRUE(First.Listen());
  EXPECT_TRUE(TSingleInstance(Name).HandOver("/home/kim/Design/price tags.kvf"));
  EXPECT_TRUE(TSingleInstance(Name).HandOver("/home/kim/Design/shelf.kvf"));
  // No events are processed between the hand-overs and this call, so no slot has had a chance to
  // read the files.
  First.StopListening();
  EXPECT_FALSE(First.Listening());
  EXPECT_EQ(First.TakeWaiting().join(";").toStdString(), "/home/kim/Design/price tags.kvf;/home/kim/Design/shelf.kvf");
}
