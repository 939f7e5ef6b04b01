#include "platform/MessagePresenter.h"
#include "support/AnsweringMessagePresenter.h"

#include <gtest/gtest.h>

TEST(MessagePresenter, TestsAnswerBoxesWithoutWaiting)
{
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  EXPECT_EQ(PresentMessage(nullptr, "Question", "Continue?", TMessageIcon::Question, TMessageButtons::YesNo),
            TMessageAnswer::Yes);
  EXPECT_EQ(PresentMessage(nullptr, "Question", "Again?", TMessageIcon::Question, TMessageButtons::YesNoCancel),
            TMessageAnswer::Cancel);
  ASSERT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_EQ(TestPresenter().Shown().at(0).Text, "Continue?");
}
