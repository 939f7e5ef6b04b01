#include "platform/ModalFreeQueue.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// An action posted while a dialog is open waits for it to close; one posted
// while an action asks a question of its own waits for that action to end;
// they run in the order they came.
TEST(ModalFreeQueue, ActionsRunOutsideModalLoopsOneAtATime)
{
  TModalFreeQueue Queue;
  QStringList Ran;
  QDialog Outer;
  QTimer::singleShot(0, &Outer, [&] {
    Queue.Post([&] {
      Ran << "first asks";
      QDialog Question;
      QTimer::singleShot(0, &Question, [&] {
        Queue.Post([&] { Ran << "second"; });
        QTimer::singleShot(0, &Question, [&] {
          Ran << "question answered";
          Question.accept();
        });
      });
      Question.exec();
      Ran << "first done";
    });
    QTimer::singleShot(0, &Outer, [&] {
      Ran << "dialog closes";
      Outer.accept();
    });
  });
  Outer.exec();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ran.size() == 5; }, 10000)) << Ran.join(", ").toStdString();
  EXPECT_EQ(Ran, (QStringList{"dialog closes", "first asks", "question answered", "first done", "second"}));
}
