#include "platform/MessagePresenter.h"
#include "support/AnsweringMessagePresenter.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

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

TEST(MessagePresenter, ABoxIsWideEnoughForItsWholeTitle)
{
  const QString Title = "Information - Quorvel Vanta Mark 9";
  TDialogMessagePresenter Dialogs;
  int BoxWidthPx = 0;
  QString ShownTitle;
  QTimer::singleShot(0, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    BoxWidthPx = Box->width();
    QDir().mkpath(VM_TEST_OUTPUT_DIR);
    Box->grab().save(VM_TEST_OUTPUT_DIR "/platform_MessageBoxTitle.png");
    ShownTitle = Box->windowTitle();
    Box->accept();
  });
  Dialogs.Present(TMessageRequest{nullptr, Title, "Saved.", TMessageIcon::Information, TMessageButtons::Ok});
  EXPECT_EQ(ShownTitle, Title);
  // The title in a bold title-bar font, with room for the window's icon and
  // its three buttons.
  QFont TitleFont = QApplication::font();
  TitleFont.setBold(true);
  EXPECT_GE(BoxWidthPx, QFontMetrics(TitleFont).horizontalAdvance(Title) + 3 * 40);
}
