/*
 * Checks the message boxes through a test presenter that records each request and answers from a
 * queue, so no real window waits for a click. The tests queue an answer or reset the record, call
 * a box routine or ShowCatalogMessage, and then compare the recorded owner, caption, text, icon
 * and buttons or the returned number. Numbers without a message and parameters with too few items
 * must leave the record empty. BuildFieldTypeMessage is tested by its returned text alone.
 */
#include "common/uCommonMessages.h"
#include "platform/Exceptions.h"
#include "support/AnsweringMessagePresenter.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Expects exactly one box on record, which is why the loops below call Reset before each case.
const TMessageRequest& OnlyShownBox()
{
  EXPECT_EQ(TestPresenter().Shown().size(), 1);
  return TestPresenter().Shown().constLast();
}

} // namespace

// The plain routines must show a box without an owner, the Owned ones must pass on the widget they
// are given. Questions offer Yes and No, the cancel variant adds Cancel, and the rest have Ok
// alone.
TEST(CommonMessages, BoxRoutinesShowTheirCaptionIconAndButtons)
{
  QWidget owner;
  struct TBoxCase {
    std::function<void()> Show;
    QWidget* ExpectedOwner;
    QString Caption;
    TMessageIcon Icon;
    TMessageButtons Buttons;
  };
  // The calls are stored as lambdas so that routines with different parameters fit one table;
  // those that capture use the local owner, which outlives the loop.
  const TBoxCase cases[] = {
      {[] { InfoBox(u"text"_qs); }, nullptr, u"Information"_qs, TMessageIcon::Information, TMessageButtons::Ok},
      {[&] { InfoBoxOwned(&owner, u"text"_qs); }, &owner, u"Information"_qs, TMessageIcon::Information,
       TMessageButtons::Ok},
      {[] { QuestionBox(u"text"_qs); }, nullptr, u"Question"_qs, TMessageIcon::Question, TMessageButtons::YesNo},
      {[&] { QuestionBoxOwned(&owner, u"text"_qs); }, &owner, u"Question"_qs, TMessageIcon::Question,
       TMessageButtons::YesNo},
      {[] { WarningBox(u"text"_qs); }, nullptr, u"Warning"_qs, TMessageIcon::Warning, TMessageButtons::Ok},
      {[&] { WarningBoxOwned(&owner, u"text"_qs); }, &owner, u"Warning"_qs, TMessageIcon::Warning, TMessageButtons::Ok},
      {[] { ErrorBox(u"text"_qs); }, nullptr, u"Error"_qs, TMessageIcon::Error, TMessageButtons::Ok},
      {[&] { ErrorBoxOwned(&owner, u"text"_qs); }, &owner, u"Error"_qs, TMessageIcon::Error, TMessageButtons::Ok},
      {[&] { QuestionCancelBoxOwned(&owner, u"text"_qs); }, &owner, u"Question"_qs, TMessageIcon::Question,
       TMessageButtons::YesNoCancel},
  };
  for (const TBoxCase& box : cases) {
    TestPresenter().Reset();
    box.Show();
    const TMessageRequest& shown = OnlyShownBox();
    EXPECT_EQ(shown.Owner, box.ExpectedOwner);
    EXPECT_EQ(shown.Caption, box.Caption);
    EXPECT_EQ(shown.Text, u"text"_qs);
    EXPECT_EQ(shown.Icon, box.Icon);
    EXPECT_EQ(shown.Buttons, box.Buttons);
  }
}

TEST(CommonMessages, QuestionAnswers)
{
  // The answer must be queued before the call, since the box is answered while the call is still
  // running.
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  EXPECT_TRUE(QuestionBox(u"?"_qs));
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  EXPECT_FALSE(QuestionBoxOwned(nullptr, u"?"_qs));

  struct TAnswerCase {
    int Id;
    TMessageAnswer Answer;
    int Expected;
  };
  // Messages 6 and 61 tell three answers apart: Yes is 1, No is 2, Cancel is 3. Message 8 gives 1
  // for Yes and 0 for No, and the messages answered with Ok give 0, so a caller must know which
  // kind it showed before reading 2 or 0 as a No.
  const TAnswerCase cases[] = {
      {6, TMessageAnswer::Yes, 1},  {6, TMessageAnswer::No, 2},  {6, TMessageAnswer::Cancel, 3},
      {61, TMessageAnswer::Yes, 1}, {61, TMessageAnswer::No, 2}, {61, TMessageAnswer::Cancel, 3},
      {8, TMessageAnswer::Yes, 1},  {8, TMessageAnswer::No, 0},  {80, TMessageAnswer::Yes, 1},
      {4, TMessageAnswer::Ok, 0},   {9, TMessageAnswer::Ok, 0},  {3, TMessageAnswer::Ok, 0},
  };
  for (const TAnswerCase& answer : cases) {
    TestPresenter().QueueAnswer(answer.Answer);
    EXPECT_EQ(ShowCatalogMessage(answer.Id, nullptr), answer.Expected) << "message " << answer.Id;
  }
}

// Items can arrive as one text split at ";" or as a ready list. For message 2 the text "name;path"
// fills the file name first and the original location second.
TEST(CommonMessages, CatalogTextsUseParameterAndItems)
{
  struct TTextCase {
    int Id;
    QString Param;
    std::optional<QStringList> Items;
    QString Caption;
    QString Text;
  };
  // A list item is not split again: "L;" in message 64 keeps its semicolon. Message 67 takes its
  // three items from the parameter even though a list is passed. Quotes are doubled in messages 31
  // and 40 but not in 18, where "It's.png" stays as it is.
  const TTextCase cases[] = {
      {13, u"Labels.kvf"_qs, std::nullopt, u"Question"_qs,
       u"'Labels.kvf' This file already exists. Would you like to overwrite the existing file?"_qs},
      {2, u"Addresses.sqlite;/home/me/My Data/Addresses.sqlite"_qs, std::nullopt, u"Information"_qs,
       u"Cannot open connected file 'Addresses.sqlite' due to change in location. Select data file "
       u"again.\r\nLocation of original DB : /home/me/My Data/Addresses.sqlite"_qs},
      // Quoting doubles the quote inside, the second item is not used, and the
      // quoted name stands directly against the words around it.
      {40, QString(), QStringList{u"Bob's"_qs, u"unused"_qs}, u"Question"_qs,
       u"'Bob''s' File already exists Would you like to continue?\r\nIf you click \"yes,\" the "
       u"existing'Bob''s'file will be overwritten."_qs},
      {63, u"Line one\r\n;Number;1 to 9"_qs, std::nullopt, u"Warning"_qs,
       u"Line one\r\nThe applicable value for the 'Number' type field is '1 to 9'.\r\nPlease re-enter."_qs},
      {64, QString(), QStringList{u"L;"_qs, u"Age"_qs}, u"Warning"_qs,
       u"L;The value of the 'Age' field can only be entered in numbers. Please re-enter."_qs},
      {65, QString(), QStringList{QString(), u"ID"_qs}, u"Warning"_qs,
       u"The 'ID' field can only be entered and modified in the data table."_qs},
      {66, u"First;Date"_qs, std::nullopt, u"Warning"_qs,
       u"FirstThe 'Date' type field can only be entered and modified with 'Date'."_qs},
      {67, u"Name;Memo;Sort"_qs, QStringList{u"ignored"_qs}, u"Warning"_qs,
       u"The type of field name 'Name' you want to work with is'Memo'.\r\nThe 'Memo' type field cannot use the "
       u"'Sort' function."_qs},
      {18, u"It's.png"_qs, std::nullopt, u"Question"_qs,
       u"'It's.png' The file already exists.\r\nWould you like to replace the existing file with the new file?"_qs},
      {30, u"Addresses.sqlite"_qs, std::nullopt, u"Error"_qs, u"Addresses.sqlite file does not exist."_qs},
      {31, u"O'Neil.sqlite"_qs, std::nullopt, u"Information"_qs,
       u"Will be saved as a copy of 'O''Neil.sqlite' to protect the original file."_qs},
      {53, u"12"_qs, std::nullopt, u"Information"_qs, u"Changed a total of 12 items."_qs},
      {70, u"Kim"_qs, std::nullopt, u"Information"_qs, u"'Kim' Not Found."_qs},
      {12, QString(), std::nullopt, u"Error"_qs, u"Network environment is unreliable."_qs},
      {78, QString(), std::nullopt, u"Question"_qs, u"Do you want to run 'AccessDatabaseEngine.exe'?"_qs},
  };
  QWidget owner;
  for (const TTextCase& message : cases) {
    TestPresenter().Reset();
    ShowCatalogMessage(message.Id, &owner, message.Param, message.Items);
    const TMessageRequest& shown = OnlyShownBox();
    EXPECT_EQ(shown.Text, message.Text) << "message " << message.Id;
    EXPECT_EQ(shown.Caption, message.Caption) << "message " << message.Id;
    EXPECT_EQ(shown.Owner, &owner) << "message " << message.Id;
  }
}

// An owner is passed on purpose: messages 10 and 11 must drop it and show their warning without
// one.
TEST(CommonMessages, ProductCodeWarningsBelongToTheApplicationWindow)
{
  QWidget owner;
  for (int id : {10, 11}) {
    TestPresenter().Reset();
    ShowCatalogMessage(id, &owner);
    const TMessageRequest& shown = OnlyShownBox();
    EXPECT_EQ(shown.Owner, nullptr) << "message " << id;
    EXPECT_EQ(shown.Icon, TMessageIcon::Warning);
  }
}

// 0 is also what a message answered with Ok returns, so the number alone proves nothing; the empty
// record shows that no box appeared.
TEST(CommonMessages, NumbersWithoutMessageShowNothing)
{
  for (int id : {0, 24, 81, -1})
    EXPECT_EQ(ShowCatalogMessage(id, nullptr, u"a;b"_qs), 0) << id;
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

// Message 2 needs two items, 63 needs three and 40 at least one. The exception must come before
// the box is shown, so a half-filled text never reaches the user.
TEST(CommonMessages, MissingItemIsAnErrorAndShowsNothing)
{
  EXPECT_THROW(ShowCatalogMessage(2, nullptr, u"only a name"_qs), EKXError);
  EXPECT_THROW(ShowCatalogMessage(63, nullptr, u"line;Number"_qs), EKXError);
  EXPECT_THROW(ShowCatalogMessage(40, nullptr, QString(), QStringList()), EKXError);
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());

  // A ";" at the very end makes a last, empty item.
  EXPECT_NO_THROW(ShowCatalogMessage(2, nullptr, u"name;"_qs));
  // The second item is empty, so the text stops right after its label.
  EXPECT_TRUE(OnlyShownBox().Text.endsWith(u"Location of original DB : "_qs));
}

// The form is recognised by its object name, so plain widgets can stand for it. The name must
// match in full: "frmDataManager2" begins the same way and still gets an empty text.
TEST(CommonMessages, BuildFieldTypeMessage)
{
  QWidget dataManager;
  dataManager.setObjectName(u"frmDataManager"_qs);
  QWidget otherForm;
  otherForm.setObjectName(u"frmDataManager2"_qs);

  EXPECT_EQ(BuildFieldTypeMessage(1, u"Age;Number"_qs, &dataManager),
            u"The type of field name 'Age' you are trying to work on is a(an) 'Number' type.\r\n"_qs);
  struct TEmptyCase {
    int Kind;
    QString Param;
    const QWidget* Form;
  };
  // Each case departs from the working call in one point: three items, one item, another kind,
  // another form name, no form.
  const TEmptyCase empties[] = {
      {1, u"Age;Number;Extra"_qs, &dataManager}, {1, u"Age"_qs, &dataManager},   {2, u"Age;Number"_qs, &dataManager},
      {1, u"Age;Number"_qs, &otherForm},         {1, u"Age;Number"_qs, nullptr},
  };
  for (const TEmptyCase& empty : empties)
    EXPECT_EQ(BuildFieldTypeMessage(empty.Kind, empty.Param, empty.Form), QString()) << empty.Param.toStdString();
}
