#include "MainWindowPage.h"

#include "LabelFileWriting.h"

#include "designer/page/KXDPageModel.h"
#include "designer/view/KXDMemoBox.h"
#include "document/KXDLabel.h"
#include "document/KXDRectangle.h"
#include "platform/AnswerHold.h"
#include "platform/Attention.h"
#include "platform/InstanceChannel.h"
#include "platform/MessagePresenter.h"
#include "shell/SingleInstance.h"
#include "shell/uPrnPreview.h"
#include "support/ModalDialogs.h"
#include "support/PrivateUser.h"
#include "support/StampedInput.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A loaded machine may take a while to start a designer.
constexpr int DesignerStartMs = 60000;

const QString SaveQuestion = QStringLiteral("Would you like to save the design you were working on?");

// A question a hand-over or the launcher brings says first what brought it.
QString BroughtBy(const QString& File, const QString& Question)
{
  return QStringLiteral("\"%1\" was double-clicked to open in the designer.\n\n%2").arg(File, Question);
}

QString ForUpdate(const QString& Question)
{
  return QStringLiteral("An update wants to close the designer.\n\n") + Question;
}

// The window of a running designer with a design of one rectangle saved as
// Work.kvf and changed since by a second rectangle; beside it Other.kvf, a
// design a later start hands over. Boxes show through their real modal loop.
class SecondStartHandOver : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    if (HasFatalFailure())
      return;
    FDialogs = SetMessagePresenter(std::make_unique<TDialogMessagePresenter>());
    Environment = PrivateUserEnvironment(Home.path());
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    Instance = std::make_unique<TSingleInstance>(QDir(Home.path()).filePath("runtime/Quorvel Vanta Mark 9"));
    ASSERT_TRUE(Instance->Listen());
    Follow();

    AddPage(AddressStock());
    AddRectangle(1);
    ASSERT_TRUE(Window->SaveToQuorvelFile(Path("Other.kvf")));
    Window->Document().SetFileName(Path("Work.kvf"));
    ASSERT_TRUE(Window->SaveToQuorvelFile(Path("Work.kvf")));
    Saved = ReadTestFile(Path("Work.kvf"));
    Change();
  }

  void TearDown() override
  {
    ForgetPendingDialogActions();
    if (FDialogs)
      SetMessagePresenter(std::move(FDialogs));
    TMainWindowPage::TearDown();
  }

  QString Path(const QString& Name) const { return Folders.Path(Name); }

  // The window follows the instance; a file it cannot open because it closed
  // is kept as the designer started again would get it.
  void Follow()
  {
    FollowSecondStarts(*Instance, *Window, [this](const QString& FileName) { StartedAgain << FileName; });
  }

  TKXGraphic* AddRectangle(long double LeftMM)
  {
    TKXGraphic* Added = Page()->AdoptObject(std::make_unique<TKXRect>(Page()->Page()));
    Added->SetObjectBounds(LeftMM, 1, 20, 8);
    return Added;
  }

  // A second rectangle on the design that Work.kvf holds with one.
  void Change()
  {
    AddRectangle(30);
    Page()->SetModified(true);
    Window->SetFileMenuEnabled();
  }

  // Work.kvf open again and changed, for the next answer.
  void ChangeWorkAgain()
  {
    ASSERT_TRUE(Window->OpenDesignFile(Path("Work.kvf")));
    Saved = ReadTestFile(Path("Work.kvf"));
    Change();
  }

  // A new text object on the page with "typed" typed into its box.
  void TypeInPlace()
  {
    Window->activateWindow();
    Press("lbtnLabel");
    TKXMemoBox* Editor = Page()->MemoBox();
    ASSERT_NE(Editor, nullptr);
    QTest::keyClicks(Editor, QStringLiteral("typed"));
    ASSERT_TRUE(Editor->hasFocus());
  }

  void ExpectChangeSaved(bool Saving) const
  {
    if (Saving)
      EXPECT_NE(ReadTestFile(Path("Work.kvf")), Saved);
    else
      EXPECT_EQ(ReadTestFile(Path("Work.kvf")), Saved) << "the file stays as it was";
  }

  // The status line names every file not opened, and says nothing when all were.
  void ExpectNamedNotOpened(const QStringList& NotOpened) const
  {
    const QString Word = Window->statusBar()->currentMessage();
    for (const QString& File : NotOpened) {
      EXPECT_TRUE(Word.contains(File) && Word.contains("not opened")) << Word.toStdString();
    }
    if (NotOpened.isEmpty()) {
      EXPECT_TRUE(Word.isEmpty()) << Word.toStdString();
    }
  }

  // The one question asked was Other.kvf's, and its answer kept the work:
  // the modified design stays, unsaved, and the window names Other.kvf as
  // not opened.
  void ExpectWorkKeptAndOtherNotOpened() const
  {
    EXPECT_EQ(Asked, QStringList{BroughtBy("Other.kvf", SaveQuestion)});
    EXPECT_EQ(Window->Document().FileName(), Path("Work.kvf"));
    EXPECT_TRUE(Window->AnyPageModified());
    ExpectChangeSaved(false);
    const QString Word = Window->statusBar()->currentMessage();
    EXPECT_TRUE(Word.contains("Other.kvf") && Word.contains("not opened")) << Word.toStdString();
  }

  // Starts the designer program a second time with Argument, as the desktop
  // does for a double-clicked design; it hands Argument over and ends.
  void StartSecond(const QString& Argument)
  {
    Second.setProcessEnvironment(Environment);
    Second.start(VM_DESIGNER_PROGRAM, {Argument});
  }

  // Clicks the buttons in order, each on the next message box as soon as it
  // takes a click inside its own loop, and keeps each box's text.
  void AnswerBoxes(QList<QMessageBox::StandardButton> Buttons)
  {
    if (Buttons.isEmpty())
      return;
    const QMessageBox::StandardButton Answer = Buttons.takeFirst();
    WhenDialogSettles<QMessageBox>(
        [Answer](QMessageBox& Box) { return Box.button(Answer) != nullptr && Box.button(Answer)->isEnabled(); },
        [this, Answer, Buttons](QMessageBox& Box) {
          Asked << Box.text();
          AnswerBoxes(Buttons);
          Box.button(Answer)->click();
        });
  }

  // The second start ended having handed over, and the window answered as
  // many boxes as it was given.
  bool HandedOverAndAnswered(qsizetype Boxes)
  {
    return QTest::qWaitFor(
        [&] {
          return Second.state() == QProcess::NotRunning && Asked.size() >= Boxes &&
                 QApplication::activeModalWidget() == nullptr;
        },
        DesignerStartMs);
  }

  std::string SecondsErrors() { return Second.readAllStandardError().toStdString(); }

  // Starts the designer once more with Argument, beside the second start.
  void StartAnother(const QString& Argument)
  {
    auto& Started = *Later.emplace_back(std::make_unique<QProcess>());
    Started.setProcessEnvironment(Environment);
    Started.start(VM_DESIGNER_PROGRAM, {Argument});
  }

  bool LaterStartsEnded()
  {
    return QTest::qWaitFor(
        [&] {
          return std::all_of(Later.begin(), Later.end(),
                             [](const auto& Start) { return Start->state() == QProcess::NotRunning; });
        },
        DesignerStartMs);
  }

  // The buttons of a question that came up unasked are on.
  static bool Settled(const QMessageBox* Box) { return Box != nullptr && Box->button(QMessageBox::No)->isEnabled(); }

  // Answered, or about to be: a shortcut presses its button for a moment first.
  static bool Answered(const QMessageBox* Box)
  {
    if (Box == nullptr || !Box->isVisible())
      return true;
    const QList<QAbstractButton*> Buttons = Box->buttons();
    return std::any_of(Buttons.begin(), Buttons.end(), [](const QAbstractButton* Button) { return Button->isDown(); });
  }

  QTemporaryDir Home;
  QProcessEnvironment Environment;
  std::unique_ptr<TSingleInstance> Instance;
  QProcess Second;
  QByteArray Saved;
  QStringList Asked;
  QStringList StartedAgain;
  std::vector<std::unique_ptr<QProcess>> Later;

private:
  std::unique_ptr<TMessagePresenter> FDialogs;
};

} // namespace

// A design double-clicked while another one is changed: the save question
// runs in its own loop after the second start is gone. Yes keeps the change
// in its file and opens the other design, No opens it and leaves the file as
// it was, Cancel keeps the changed design open as it is.
TEST_F(SecondStartHandOver, ADesignHandedOverAsksToSaveTheChangedOneAndActsOnEachAnswer)
{
  const struct {
    QMessageBox::StandardButton Answer;
    bool OtherOpened;
    bool ChangeSaved;
  } Cases[] = {{QMessageBox::Cancel, false, false}, {QMessageBox::No, true, false}, {QMessageBox::Yes, true, true}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Answer);
    Asked.clear();
    AnswerBoxes({Case.Answer});
    StartSecond(Path("Other.kvf"));
    ASSERT_TRUE(HandedOverAndAnswered(1)) << SecondsErrors();
    EXPECT_EQ(Second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Second.exitCode(), 0) << SecondsErrors();
    EXPECT_EQ(Asked, QStringList{BroughtBy("Other.kvf", SaveQuestion)});
    EXPECT_TRUE(Window->isVisible());
    if (Case.OtherOpened) {
      EXPECT_EQ(Window->Document().FileName(), Path("Other.kvf"));
      EXPECT_FALSE(Window->AnyPageModified());
      EXPECT_EQ(Page()->Page().ObjectCount(), 1);
    } else {
      EXPECT_EQ(Window->Document().FileName(), Path("Work.kvf"));
      EXPECT_TRUE(Window->AnyPageModified()) << "Cancel keeps the work";
      EXPECT_EQ(Page()->Page().ObjectCount(), 2);
    }
    ExpectChangeSaved(Case.ChangeSaved);
    if (Case.OtherOpened)
      ChangeWorkAgain();
  }
}

// The launcher's close request, written by a process of its own as the
// launcher writes it, closes as the user's own close does: Yes saves the
// change and closes, No closes and leaves the file, Cancel keeps the window
// and the work.
TEST_F(SecondStartHandOver, TheLaunchersCloseRequestAsksToSaveAndActsOnEachAnswer)
{
  const struct {
    QMessageBox::StandardButton Answer;
    bool Closed;
    bool ChangeSaved;
  } Cases[] = {{QMessageBox::Cancel, false, false}, {QMessageBox::No, true, false}, {QMessageBox::Yes, true, true}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Answer);
    Asked.clear();
    AnswerBoxes({Case.Answer});
    StartSecond(DesignerCloseRequest);
    ASSERT_TRUE(HandedOverAndAnswered(1)) << SecondsErrors();
    EXPECT_EQ(Second.exitCode(), 0) << SecondsErrors();
    EXPECT_EQ(Asked, QStringList{ForUpdate(SaveQuestion)});
    EXPECT_EQ(Window->isVisible(), !Case.Closed);
    EXPECT_EQ(QFileInfo(Window->Settings.KXTempDir).isDir(), !Case.Closed) << "the temp folder goes with the window";
    ExpectChangeSaved(Case.ChangeSaved);
    if (!Case.Closed) {
      EXPECT_TRUE(Window->AnyPageModified()) << "Cancel keeps the work";
      EXPECT_EQ(Page()->Page().ObjectCount(), 2);
      continue;
    }
    // The next answer meets a designer started afresh, which listens again.
    EXPECT_FALSE(Instance->Listening()) << "a start while the window closed would be lost";
    Restart();
    Follow();
    ChangeWorkAgain();
  }
}

// Close asked by the launcher, Yes, and then No to replacing the file with
// a design whose label files another program removed: the window stays with
// the work, and the file keeps what it held.
TEST_F(SecondStartHandOver, NoToReplacingTheFileWithLessKeepsTheWindowTheLauncherAskedToClose)
{
  TKXDesigner* PerLabel = AddPage(AddressStock());
  PerLabel->SetDesignType(TDesignType::dtKVF);
  WriteLabelFile(*PerLabel, 0, 2);
  WriteLabelFile(*PerLabel, 5, 2);
  WriteLabelFile(*PerLabel, 1, 1);
  ASSERT_TRUE(Window->SaveToQuorvelFile(Path("Work.kvf")));
  Saved = ReadTestFile(Path("Work.kvf"));
  PerLabel->SetModified(true);
  Window->SetFileMenuEnabled();
  const QString Temp = QDir::cleanPath(Window->Settings.KXTempDir);
  ASSERT_TRUE(QDir(Temp).removeRecursively());
  QFile::remove(Temp + ".lock");

  AnswerBoxes({QMessageBox::Yes, QMessageBox::No});
  StartSecond(DesignerCloseRequest);
  ASSERT_TRUE(HandedOverAndAnswered(2)) << SecondsErrors();
  ASSERT_EQ(Asked.size(), 2);
  EXPECT_EQ(Asked.front(), ForUpdate(SaveQuestion));
  EXPECT_TRUE(Asked.back().contains("label 5")) << Asked.back().toStdString();
  EXPECT_TRUE(Window->isVisible());
  EXPECT_TRUE(Window->AnyPageModified());
  ExpectChangeSaved(false);
}

// Designs handed over while the window is minimised behind a box of its own:
// the window comes back at once, maximised as it was, and the box with it,
// which stays open; the window names the files that wait. Once the box
// closes they open in turn: the first after the changed design's save
// question, the next only if the user lets it take the place of the first.
// Cancel or No keeps the design that shows and names the files not opened.
TEST_F(SecondStartHandOver, DesignsHandedOverBehindABoxShowAtOnceAndOpenInTurnAfterTheBoxCloses)
{
  ASSERT_TRUE(QFile::copy(Path("Other.kvf"), Path("Three.kvf")));
  const QString InPlaceOfOther = QStringLiteral("\"Three.kvf\" was handed over after \"Other.kvf\"");
  // Data management refuses a design of two pages with a box.
  AddPage(AddressStock());
  QAction* DataManagement = Window->Action("lbtnDataManager");
  ASSERT_NE(DataManagement, nullptr);
  auto* Waiting = Window->findChild<QLabel*>("stbarWaitingFiles");
  ASSERT_NE(Waiting, nullptr);
  const struct {
    QStringList Files;
    QList<QMessageBox::StandardButton> Answers;
    QStringList Questions;
    QString Shown;
    QStringList NotOpened;
  } Cases[] = {{{"Other.kvf"}, {QMessageBox::No}, {BroughtBy("Other.kvf", SaveQuestion)}, "Other.kvf", {}},
               {{"Other.kvf", "Three.kvf"},
                {QMessageBox::No, QMessageBox::Yes},
                {BroughtBy("Other.kvf", SaveQuestion), InPlaceOfOther},
                "Three.kvf",
                {}},
               {{"Other.kvf", "Three.kvf"},
                {QMessageBox::No, QMessageBox::No},
                {BroughtBy("Other.kvf", SaveQuestion), InPlaceOfOther},
                "Other.kvf",
                {"Three.kvf"}},
               // Last: the changed design stays open.
               {{"Other.kvf", "Three.kvf"},
                {QMessageBox::Cancel},
                {BroughtBy("Other.kvf", SaveQuestion)},
                "Work.kvf",
                {"Other.kvf", "Three.kvf"}}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE((Case.Files.join(", ") + " answered " + QString::number(Case.Answers.back())).toStdString());
    Asked.clear();
    Window->statusBar()->clearMessage();
    Window->showMaximized();
    QString DesignWhileOpen, WaitingWhileOpen;
    bool Maximised = false;
    WhenDialogShows([&](QDialog& Shown) {
      auto* Refusal = qobject_cast<QMessageBox*>(&Shown);
      Asked << Refusal->text();
      Window->showMinimized();
      Refusal->showMinimized();
      auto* Poll = new QTimer(&PendingDialogActions());
      QObject::connect(Poll, &QTimer::timeout, [&, Poll, Refusal, Started = qsizetype(0)]() mutable {
        if (Second.state() == QProcess::NotRunning && Started < Case.Files.size())
          StartSecond(Path(Case.Files.at(Started++)));
        if (Instance->Waiting().size() < Case.Files.size() || Window->isMinimized() || Refusal->isMinimized())
          return;
        Poll->deleteLater();
        DesignWhileOpen = Window->Document().FileName();
        WaitingWhileOpen = Waiting->isVisible() ? Waiting->text() : QString();
        Maximised = Window->isMaximized();
        AnswerBoxes(Case.Answers);
        Refusal->accept();
      });
      Poll->start(10);
    });
    DataManagement->trigger();
    ASSERT_TRUE(HandedOverAndAnswered(1 + Case.Answers.size())) << SecondsErrors();
    EXPECT_EQ(DesignWhileOpen, Path("Work.kvf"));
    EXPECT_TRUE(Maximised) << "restored, not shown normal";
    for (const QString& File : Case.Files) {
      EXPECT_TRUE(WaitingWhileOpen.contains(File)) << WaitingWhileOpen.toStdString();
    }
    EXPECT_FALSE(Waiting->isVisible());
    ASSERT_EQ(Asked.size(), 1 + Case.Questions.size());
    EXPECT_TRUE(Asked.front().contains("multiple pages")) << Asked.front().toStdString();
    for (qsizetype Question = 0; Question < Case.Questions.size(); ++Question) {
      EXPECT_TRUE(Asked.at(1 + Question).startsWith(Case.Questions.at(Question)))
          << Asked.at(1 + Question).toStdString();
    }
    EXPECT_EQ(Window->Document().FileName(), Path(Case.Shown));
    ExpectChangeSaved(false);
    ExpectNamedNotOpened(Case.NotOpened);
    if (Case.Shown == "Work.kvf") {
      EXPECT_TRUE(Window->AnyPageModified()) << "Cancel keeps the work";
      break;
    }
    ChangeWorkAgain();
    AddPage(AddressStock());
  }
}

// Keys typed on into the in-place text box as a handed-over design's save
// question comes up over it answer nothing, however long the typing goes on:
// the box has no default answer and takes keys only once they stop. Cancel
// keeps the work, and the window says the other design was not opened.
TEST_F(SecondStartHandOver, KeysTypedAsTheQuestionComesUpAnswerNothing)
{
  ASSERT_NO_FATAL_FAILURE(TypeInPlace());

  // A typist's "n" and Return, to whatever has the keyboard: the question
  // once it shows. Twice the hold's quiet time of keys goes into it.
  constexpr int KeysIntoTheQuestion = 2 * TAnswerHold::QuietMs / 20;
  int IntoTheQuestion = 0;
  bool Held = true, HadDefault = false;
  QTimer Typist;
  QObject::connect(&Typist, &QTimer::timeout, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QWidget* Keyboard = Box != nullptr ? Box : QApplication::focusWidget();
    if (Keyboard != nullptr)
      QTest::keyClick(Keyboard, IntoTheQuestion % 5 == 4 ? Qt::Key_Return : Qt::Key_N);
    if (Box == nullptr)
      return;
    HadDefault = HadDefault || Box->defaultButton() != nullptr;
    for (QAbstractButton* Button : Box->buttons())
      Held = Held && !Button->isEnabled();
    if (++IntoTheQuestion < KeysIntoTheQuestion)
      return;
    Typist.stop();
    AnswerBoxes({QMessageBox::Cancel});
  });
  Typist.start(20);
  StartSecond(Path("Other.kvf"));
  ASSERT_TRUE(HandedOverAndAnswered(1)) << SecondsErrors();
  EXPECT_EQ(IntoTheQuestion, KeysIntoTheQuestion);
  EXPECT_TRUE(Held) << "a key or Return answered the question";
  EXPECT_FALSE(HadDefault);
  ExpectWorkKeptAndOtherNotOpened();
}

// A design handed over while the user types in place. Once the question's
// buttons are on, "now" typed after a pause, a click where No appeared under
// a pointer at rest, and Alt+N among keys typed while the window was busy
// answer nothing; the user's Escape then keeps the work, the text typed
// included, and the window says the other design was not opened.
TEST_F(SecondStartHandOver, OnlyADeliberateActAnswersAHandedOverDesignsQuestion)
{
  using namespace StampedInput;
  ASSERT_NO_FATAL_FAILURE(TypeInPlace());
  QStringList Answering;
  WhenDialogSettles<QMessageBox>(
      [](QMessageBox& Box) { return Settled(&Box); },
      [&](QMessageBox& Box) {
        Asked << Box.text();
        const QPointer<QMessageBox> Question(&Box);
        const auto Survived = [&](const char* Input) {
          QCoreApplication::processEvents();
          if (Answered(Question))
            Answering << Input;
          return !Answered(Question) && QTest::qWaitFor([&] { return Settled(Question); });
        };
        Type(&Box, "now", MadeAgo());
        if (!Survived("\"now\" after a pause"))
          return;
        const QPoint No = CentreIn(Box, *Box.button(QMessageBox::No));
        Move(&Box, No, MadeAgo(10000));
        Click(&Box, No, MadeAgo());
        if (!Survived("a click on No under a pointer at rest"))
          return;
        TypeWhileBusy(&Box, {{Qt::Key_O}, {Qt::Key_K}, {Qt::Key_N, Qt::AltModifier}, {Qt::Key_Space}});
        if (!Survived("Alt+N typed while the window was busy"))
          return;
        Key(&Box, Qt::Key_Escape, Qt::NoModifier, QString(), MadeAgo());
      });
  StartSecond(Path("Other.kvf"));
  ASSERT_TRUE(HandedOverAndAnswered(1)) << SecondsErrors();
  EXPECT_EQ(Answering, QStringList());
  ExpectWorkKeptAndOtherNotOpened();
}

// Designs double-clicked while a handed-over design's save question is open
// join the files that wait, each once: after Yes or No the next asks before
// it takes the place of the design just opened, and Cancel names every file
// not opened.
TEST_F(SecondStartHandOver, DesignsHandedOverDuringAQuestionWaitTheirTurn)
{
  ASSERT_TRUE(QFile::copy(Path("Other.kvf"), Path("Three.kvf")));
  const QString ThreeAfterOther = QStringLiteral("\"Three.kvf\" was handed over after \"Other.kvf\"");
  const struct {
    QList<QMessageBox::StandardButton> Answers;
    QStringList Questions;
    QString Shown;
    bool ChangeSaved;
    QStringList NotOpened;
  } Cases[] = {
      {{QMessageBox::Yes, QMessageBox::No},
       {BroughtBy("Other.kvf", SaveQuestion), ThreeAfterOther},
       "Other.kvf",
       true,
       {"Three.kvf"}},
      {{QMessageBox::No, QMessageBox::Yes},
       {BroughtBy("Other.kvf", SaveQuestion), ThreeAfterOther},
       "Three.kvf",
       false,
       {}},
      {{QMessageBox::Cancel}, {BroughtBy("Other.kvf", SaveQuestion)}, "Work.kvf", false, {"Other.kvf", "Three.kvf"}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Answers.front());
    Asked.clear();
    Later.clear();
    Window->statusBar()->clearMessage();
    QList<QMessageBox::StandardButton> Answers = Case.Answers;
    const QMessageBox::StandardButton First = Answers.takeFirst();
    WhenDialogSettles<QMessageBox>(
        [&](QMessageBox& Box) {
          if (Later.empty())
            for (const char* File : {"Three.kvf", "Other.kvf", "Three.kvf"})
              StartAnother(Path(File));
          return Instance->Waiting().size() == 3 && Box.button(First)->isEnabled();
        },
        [&](QMessageBox& Box) {
          Asked << Box.text();
          AnswerBoxes(Answers);
          Box.button(First)->click();
        });
    StartSecond(Path("Other.kvf"));
    ASSERT_TRUE(HandedOverAndAnswered(Case.Questions.size())) << SecondsErrors();
    ASSERT_TRUE(LaterStartsEnded());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    ASSERT_EQ(Asked.size(), Case.Questions.size()) << Asked.join("\n---\n").toStdString();
    for (qsizetype Question = 0; Question < Asked.size(); ++Question) {
      EXPECT_TRUE(Asked.at(Question).startsWith(Case.Questions.at(Question))) << Asked.at(Question).toStdString();
    }
    EXPECT_EQ(Window->Document().FileName(), Path(Case.Shown));
    ExpectChangeSaved(Case.ChangeSaved);
    ExpectNamedNotOpened(Case.NotOpened);
    if (Case.Shown == "Work.kvf") {
      EXPECT_TRUE(Window->AnyPageModified()) << "Cancel keeps the work";
      break;
    }
    ChangeWorkAgain();
  }
}

// Two designs double-clicked one after the other while a handed-over
// design's question is open; the first of them is deleted, or damaged,
// before its turn. Its error names it, the design opened before it stays,
// and the next still asks before it takes that design's place.
TEST_F(SecondStartHandOver, AFileOfAGroupThatFailsNamesItselfAndReplacesNothing)
{
  ASSERT_TRUE(QFile::copy(Path("Other.kvf"), Path("Three.kvf")));
  const QString ThreeAfterOther = QStringLiteral("\"Three.kvf\" was handed over after \"Other.kvf\"");
  const struct {
    const char* File;
    std::function<void(const QString& Path)> Spoil;
    QList<QMessageBox::StandardButton> Answers;
    QStringList Questions;
  } Cases[] = {
      {"Gone.kvf",
       [](const QString& File) { ASSERT_TRUE(QFile::remove(File)); },
       {QMessageBox::No, QMessageBox::Ok, QMessageBox::No},
       {BroughtBy("Other.kvf", SaveQuestion), BroughtBy("Gone.kvf", "The file has been moved or does not exist."),
        ThreeAfterOther}},
      {"Damaged.kvf",
       [](const QString& File) { WriteTestFile(File, QByteArray(64, 'x')); },
       {QMessageBox::No, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::No},
       {BroughtBy("Other.kvf", SaveQuestion), "\"Damaged.kvf\" was handed over after \"Other.kvf\"",
        BroughtBy("Damaged.kvf", "This is not a Quorvel design file."), ThreeAfterOther}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File);
    Asked.clear();
    Later.clear();
    Window->statusBar()->clearMessage();
    ASSERT_TRUE(QFile::copy(Path("Other.kvf"), Path(Case.File)));
    const QStringList Group{Case.File, "Three.kvf"};
    QList<QMessageBox::StandardButton> Answers = Case.Answers;
    const QMessageBox::StandardButton First = Answers.takeFirst();
    WhenDialogSettles<QMessageBox>(
        [&](QMessageBox& Box) {
          // One start after the other, so that they wait in this order.
          const qsizetype Arrived = Instance->Waiting().size();
          if (Later.size() == static_cast<std::size_t>(Arrived) && Arrived < Group.size())
            StartAnother(Path(Group.at(Arrived)));
          return Arrived == Group.size() && Box.button(First)->isEnabled();
        },
        [&](QMessageBox& Box) {
          Asked << Box.text();
          Case.Spoil(Path(Case.File));
          AnswerBoxes(Answers);
          Box.button(First)->click();
        });
    StartSecond(Path("Other.kvf"));
    ASSERT_TRUE(HandedOverAndAnswered(Case.Questions.size())) << SecondsErrors();
    ASSERT_TRUE(LaterStartsEnded());
    ASSERT_EQ(Asked.size(), Case.Questions.size()) << Asked.join("\n---\n").toStdString();
    for (qsizetype Question = 0; Question < Asked.size(); ++Question) {
      EXPECT_TRUE(Asked.at(Question).startsWith(Case.Questions.at(Question))) << Asked.at(Question).toStdString();
    }
    EXPECT_EQ(Window->Document().FileName(), Path("Other.kvf"));
    EXPECT_FALSE(Window->AnyPageModified());
    const QString Word = Window->statusBar()->currentMessage();
    EXPECT_TRUE(Word.contains("Three.kvf") && Word.contains("not opened")) << Word.toStdString();
    ChangeWorkAgain();
  }
}

// A design double-clicked while the print window covers the main window is
// named as waiting in the print window itself; once that closes, the design
// asks its question.
TEST_F(SecondStartHandOver, TheFilesThatWaitAreNamedOverThePrintWindow)
{
  bool Started = false;
  QString WaitingShown;
  WhenDialogSettles<TfrmPrnPreview>(
      [&](TfrmPrnPreview& Print) {
        if (!std::exchange(Started, true))
          StartSecond(Path("Other.kvf"));
        const auto* Line = Print.findChild<QLabel*>("stbarWaitingFiles");
        return Line != nullptr && Line->isVisible();
      },
      [&](TfrmPrnPreview& Print) {
        WaitingShown = Print.findChild<QLabel*>("stbarWaitingFiles")->text();
        AnswerBoxes({QMessageBox::Cancel});
        QTest::mouseClick(Print.btnClose, Qt::LeftButton);
      },
      DesignerStartMs);
  Press("lbtnPrint");
  ASSERT_TRUE(HandedOverAndAnswered(1)) << SecondsErrors();
  EXPECT_EQ(WaitingShown, "\"Other.kvf\" opens when the open window closes");
  EXPECT_FALSE(Window->findChild<QLabel*>("stbarWaitingFiles")->isVisible());
  ExpectWorkKeptAndOtherNotOpened();
}

// A second start or the launcher's close request that reaches the window
// while the user works in another program asks the window manager for the
// user's attention on the window; the window the user works in is left be.
TEST_F(SecondStartHandOver, ACallOnAWindowTheUserIsNotInAsksForAttention)
{
  std::vector<const QWidget*> Marked;
  const struct TRestore {
    TAttentionTaker Before;
    ~TRestore() { SetAttentionTaker(std::move(Before)); }
  } Restore{SetAttentionTaker([&Marked](QWidget& Window) { Marked.push_back(&Window); })};
  QWidget Elsewhere;
  Elsewhere.setWindowTitle("Another program");
  const struct {
    const char* Name;
    QString Argument;
    bool InFront;
  } Cases[] = {
      {"a second start, the user elsewhere", Path("Other.kvf"), false},
      {"the close request, the user elsewhere", DesignerCloseRequest, false},
      {"a second start, the user in the window", Path("Other.kvf"), true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Marked.clear();
    Asked.clear();
    QWidget* Active = Case.InFront ? static_cast<QWidget*>(Window.get()) : &Elsewhere;
    Active->show();
    Active->activateWindow();
    QApplication::setActiveWindow(Active);
    ASSERT_TRUE(QTest::qWaitFor([Active] { return QApplication::activeWindow() == Active; }));
    AnswerBoxes({QMessageBox::Cancel});
    StartSecond(Case.Argument);
    ASSERT_TRUE(HandedOverAndAnswered(1)) << SecondsErrors();
    EXPECT_EQ(std::count(Marked.begin(), Marked.end(), Window.get()) > 0, !Case.InFront);
    EXPECT_TRUE(Window->AnyPageModified()) << "Cancel keeps the work";
  }
}

// The launcher's close request arrives while the save question of a design
// handed over over the text being typed is open: it waits for the answer.
// Cancel keeps the work, the text being typed included; the close then asks
// its own question, and Cancel keeps the window.
TEST_F(SecondStartHandOver, ACloseRequestWhileAHandOversQuestionIsOpenWaitsForTheAnswer)
{
  ASSERT_NO_FATAL_FAILURE(TypeInPlace());
  int Calls = 0;
  QObject::connect(Instance.get(), &TSingleInstance::Called, [&Calls] { ++Calls; });
  WhenDialogSettles<QMessageBox>(
      [&](QMessageBox& Box) {
        if (Calls == 1 && Second.state() == QProcess::NotRunning)
          StartSecond(DesignerCloseRequest);
        return Calls == 2 && Box.button(QMessageBox::Cancel)->isEnabled();
      },
      [&](QMessageBox& Box) {
        Asked << Box.text();
        AnswerBoxes({QMessageBox::Cancel});
        Box.button(QMessageBox::Cancel)->click();
      });
  StartSecond(Path("Other.kvf"));
  ASSERT_TRUE(HandedOverAndAnswered(2)) << SecondsErrors();
  EXPECT_EQ(Asked, QStringList({BroughtBy("Other.kvf", SaveQuestion), ForUpdate(SaveQuestion)}));
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(Window->Document().FileName(), Path("Work.kvf"));
  EXPECT_TRUE(Window->AnyPageModified());
  ExpectChangeSaved(false);
  // The question took the keyboard, which ends typing in place with the text.
  const auto Typed =
      std::find_if(Page()->Page().Objects().begin(), Page()->Page().Objects().end(), [](const auto& Object) {
        const auto* Label = dynamic_cast<const TKXLabel*>(Object.get());
        return Label != nullptr && Label->Caption() == QStringLiteral("typed");
      });
  EXPECT_NE(Typed, Page()->Page().Objects().end()) << "the text typed was lost";
}

// A design double-clicked while the window's close asks to save never meets
// the closing window: after the user's own close it goes to a designer
// started again, after the launcher's close for an update it is named as not
// opened. The window stops taking hand-overs once it has closed.
TEST_F(SecondStartHandOver, ADesignHandedOverWhileTheWindowClosesIsStartedAgainOrNamed)
{
  for (const bool ByLauncher : {false, true}) {
    SCOPED_TRACE(ByLauncher ? "the launcher's close" : "the user's close");
    Asked.clear();
    StartedAgain.clear();
    bool Started = false;
    WhenDialogSettles<QMessageBox>(
        [&](QMessageBox& Box) {
          if (!Started && Second.state() == QProcess::NotRunning) {
            Started = true;
            StartSecond(Path("Other.kvf"));
          }
          return Started && Instance->Waiting() == QStringList{Path("Other.kvf")} &&
                 Box.button(QMessageBox::No)->isEnabled();
        },
        [&](QMessageBox& Box) {
          Asked << Box.text();
          if (ByLauncher)
            AnswerBoxes({QMessageBox::Ok});
          Box.button(QMessageBox::No)->click();
        });
    if (ByLauncher)
      StartSecond(DesignerCloseRequest);
    else
      Window->close();
    ASSERT_TRUE(HandedOverAndAnswered(ByLauncher ? 2 : 1)) << SecondsErrors();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_FALSE(Instance->Listening());
    EXPECT_EQ(Asked.front(), ByLauncher ? ForUpdate(SaveQuestion) : SaveQuestion);
    if (ByLauncher) {
      ASSERT_EQ(Asked.size(), 2);
      EXPECT_TRUE(Asked.back().contains(Path("Other.kvf")) && Asked.back().contains("update"))
          << Asked.back().toStdString();
      EXPECT_TRUE(StartedAgain.isEmpty());
    } else {
      EXPECT_EQ(Asked.size(), 1) << Asked.back().toStdString();
      EXPECT_EQ(StartedAgain, QStringList{Path("Other.kvf")});
    }
    Restart();
    Follow();
    ChangeWorkAgain();
  }
}

// A hand-over closes the object menu the user left open: its items would act
// on a design that is gone.
TEST_F(SecondStartHandOver, AHandOverClosesAnObjectsMenu)
{
  TKXGraphic* Rectangle = AddRectangle(5);
  Page()->UnselectAll();
  Page()->AddSelectedObject(Rectangle);
  QTest::mouseClick(Page()->viewport(), Qt::RightButton, {}, Rectangle->BoundsRect().ToQRect().center());
  auto* ObjectMenu = Window->findChild<QMenu*>("PMObject");
  ASSERT_NE(ObjectMenu, nullptr);
  ASSERT_TRUE(ObjectMenu->isVisible());
  AnswerBoxes({QMessageBox::No});
  StartSecond(Path("Other.kvf"));
  ASSERT_TRUE(HandedOverAndAnswered(1)) << SecondsErrors();
  EXPECT_FALSE(ObjectMenu->isVisible());
  EXPECT_EQ(Window->Document().FileName(), Path("Other.kvf"));
}
