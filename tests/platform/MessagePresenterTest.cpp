#include "platform/MessagePresenter.h"
#include "platform/AnswerHold.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/StampedInput.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
// user goes on typing, answers nothing by default, and takes an answer only
// once no key has been typed for a moment.
TEST(MessagePresenter, AnUnaskedQuestionHoldsItsAnswerUntilTheUserPauses)
{
  TDialogMessagePresenter Dialogs;
  bool OpenThroughInput = false;
  bool HadDefault = true;
  QTimer::singleShot(0, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    const auto Settled = [Box] { return QTest::qWaitFor([Box] { return Box->button(QMessageBox::No)->isEnabled(); }); };
    for (const Qt::Key Key : {Qt::Key_N, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Y, Qt::Key_Space})
      QTest::keyClick(Box, Key);
    QTest::mouseClick(Box->button(QMessageBox::No), Qt::LeftButton);
    ASSERT_TRUE(Settled());
    HadDefault = Box->defaultButton() != nullptr;
    QTest::keyClick(Box, Qt::Key_Return);
    OpenThroughInput = Box->isVisible();
    ASSERT_TRUE(Settled());
    QTest::keyClick(Box, Qt::Key_Y, Qt::AltModifier);
  });
  const TUnaskedQuestions Unasked;
  EXPECT_EQ(Dialogs.Present(TMessageRequest{nullptr, "Question", "Save the design?", TMessageIcon::Question,
                                            TMessageButtons::YesNoCancel}),
            TMessageAnswer::Yes);
  EXPECT_TRUE(OpenThroughInput);
  EXPECT_FALSE(HadDefault);
}

namespace {

using namespace StampedInput;

// What the user does once an unasked question's buttons have come on.
struct TUserInput {
  const char* Name;
  std::function<void(QMessageBox&)> Act;
  // Empty when the question must stay open.
  std::optional<TMessageAnswer> Answer;
};

QPoint CentreIn(const QMessageBox& Box, QMessageBox::StandardButton Button)
{
  return StampedInput::CentreIn(Box, *Box.button(Button));
}

// Answered, or about to be: a shortcut presses its button for a moment first.
bool Answered(const QMessageBox* Box)
{
  if (Box == nullptr || !Box->isVisible())
    return true;
  const QList<QAbstractButton*> Buttons = Box->buttons();
  return std::any_of(Buttons.begin(), Buttons.end(), [](const QAbstractButton* Button) { return Button->isDown(); });
}

// Shows the next box's text and closes it.
void ReadNextBox(QStringList& Shown)
{
  QTimer::singleShot(0, [&Shown] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    Shown << Box->text();
    Box->done(QMessageBox::Ok);
  });
}

} // namespace

// Only a deliberate act answers a question the user did not ask for: Alt
// with a letter, Escape, or a click once the pointer went onto the button. A
// plain letter typed after a pause, a click where a button appeared under a
// pointer at rest, and keys queued while the program was busy answer nothing.
TEST(MessagePresenter, AnUnaskedQuestionAnswersOnlyADeliberateAct)
{
  const TUserInput Cases[] = {
      {"\"now\" after a pause", [](QMessageBox& Box) { Type(&Box, "now", MadeAgo()); }, {}},
      {"Alt+N after a pause", [](QMessageBox& Box) { Key(&Box, Qt::Key_N, Qt::AltModifier, QString(), MadeAgo()); },
       TMessageAnswer::No},
      {"Escape after a pause",
       [](QMessageBox& Box) { Key(&Box, Qt::Key_Escape, Qt::NoModifier, QString(), MadeAgo()); },
       TMessageAnswer::Cancel},
      {"a click on No with the pointer moved onto it",
       [](QMessageBox& Box) {
         Move(&Box, CentreIn(Box, QMessageBox::No) + QPoint(0, 30), MadeAgo());
         Click(&Box, CentreIn(Box, QMessageBox::No), MadeAgo());
       },
       TMessageAnswer::No},
      {"a click where No appeared under the pointer",
       [](QMessageBox& Box) {
         // The pointer came to rest there before the box showed.
         Move(&Box, CentreIn(Box, QMessageBox::No), MadeAgo(5000));
         Click(&Box, CentreIn(Box, QMessageBox::No), MadeAgo());
       },
       {}},
      {"a click on No made before the buttons came on, queued",
       [](QMessageBox& Box) {
         Move(&Box, CentreIn(Box, QMessageBox::No) + QPoint(0, 30), MadeAgo(900));
         Move(&Box, CentreIn(Box, QMessageBox::No), MadeAgo(800));
         Click(&Box, CentreIn(Box, QMessageBox::No), MadeAgo(700));
       },
       {}},
      {"Tab, \"ok\", Alt+N, Space and Escape typed while the program was busy",
       [](QMessageBox& Box) {
         TypeWhileBusy(&Box, {{Qt::Key_Tab},
                              {Qt::Key_O},
                              {Qt::Key_K},
                              {Qt::Key_N, Qt::AltModifier},
                              {Qt::Key_Space},
                              {Qt::Key_Escape}});
       },
       {}},
  };
  TDialogMessagePresenter Dialogs;
  for (const TUserInput& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    bool OpenAfter = false;
    QTimer::singleShot(0, [&] {
      auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(Box, nullptr);
      QPointer<QMessageBox> Shown(Box);
      ASSERT_TRUE(QTest::qWaitFor([Box] { return Box->button(QMessageBox::No)->isEnabled(); }));
      Case.Act(*Box);
      QCoreApplication::processEvents();
      OpenAfter = !Answered(Shown);
      if (OpenAfter)
        Box->done(QMessageBox::Ok);
    });
    const TUnaskedQuestions Unasked;
    const TMessageAnswer Answer = Dialogs.Present(
        TMessageRequest{nullptr, "Question", "Save the design?", TMessageIcon::Question, TMessageButtons::YesNoCancel});
    EXPECT_EQ(OpenAfter, !Case.Answer.has_value());
    if (Case.Answer) {
      EXPECT_EQ(Answer, *Case.Answer);
    }
  }
}

// The question says first what brought it; a question asked by the user's
// own act is shown as it is.
TEST(MessagePresenter, AnUnaskedQuestionSaysWhyItCame)
{
  TDialogMessagePresenter Dialogs;
  QStringList Shown;
  const TMessageRequest Question{nullptr, "Question", "Save?", TMessageIcon::Question, TMessageButtons::Ok};
  {
    const TUnaskedQuestions Why("An update wants to close the designer.");
    ReadNextBox(Shown);
    Dialogs.Present(Question);
  }
  ReadNextBox(Shown);
  Dialogs.Present(Question);
  EXPECT_EQ(Shown, QStringList({"An update wants to close the designer.\n\nSave?", "Save?"}));
}
