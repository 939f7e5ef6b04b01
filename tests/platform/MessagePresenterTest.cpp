#include "platform/MessagePresenter.h"
#include "platform/AnswerHold.h"
#include "support/AnsweringMessagePresenter.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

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

// A message names what a server, an archive or a file said, and none of it
// may render as markup or offer a link.
TEST(MessagePresenter, MarkupInAMessageIsShownAsItsText)
{
  const QString Text =
      "Entry <b style=\"color:red\">Licence expired</b> <a href=\"https://renew.invalid\">Renew now</a>";
  TDialogMessagePresenter Dialogs;
  std::optional<Qt::TextFormat> ShownFormat;
  QString ShownText;
  QTimer::singleShot(0, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    const auto* Label = Box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(Label, nullptr);
    ShownFormat = Label->textFormat();
    ShownText = Label->text();
    Box->accept();
  });
  Dialogs.Present(TMessageRequest{nullptr, "Error", Text, TMessageIcon::Error, TMessageButtons::Ok});
  EXPECT_EQ(ShownFormat, Qt::PlainText);
  EXPECT_EQ(ShownText, Text);
}

// A question that comes up unasked takes no key, click or Return while the
// user goes on typing, answers nothing by default, and takes a letter only
// once no key has been typed for a moment.
TEST(MessagePresenter, AnUnaskedQuestionHoldsItsAnswerUntilTheUserPauses)
{
  TDialogMessagePresenter Dialogs;
  bool OpenThroughInput = false;
  bool HadDefault = true;
  QTimer::singleShot(0, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    for (const Qt::Key Key : {Qt::Key_N, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Y, Qt::Key_Space})
      QTest::keyClick(Box, Key);
    QTest::mouseClick(Box->button(QMessageBox::No), Qt::LeftButton);
    OpenThroughInput = Box->isVisible();
    ASSERT_TRUE(QTest::qWaitFor([Box] { return Box->button(QMessageBox::No)->isEnabled(); }));
    HadDefault = Box->defaultButton() != nullptr;
    QTest::keyClick(Box, Qt::Key_Return);
    QTest::keyClick(Box, Qt::Key_Y);
  });
  const TUnaskedQuestions Unasked;
  EXPECT_EQ(Dialogs.Present(TMessageRequest{nullptr, "Question", "Save the design?", TMessageIcon::Question,
                                            TMessageButtons::YesNoCancel}),
            TMessageAnswer::Yes);
  EXPECT_TRUE(OpenThroughInput);
  EXPECT_FALSE(HadDefault);
}
