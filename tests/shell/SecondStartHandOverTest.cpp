#include "MainWindowPage.h"

#include "LabelFileWriting.h"

#include "designer/page/KXDPageModel.h"
#include "document/KXDRectangle.h"
#include "platform/InstanceChannel.h"
#include "platform/MessagePresenter.h"
#include "shell/SingleInstance.h"
#include "support/ModalDialogs.h"
#include "support/PrivateUser.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// A loaded machine may take a while to start a designer.
constexpr int DesignerStartMs = 60000;

const QString SaveQuestion = QStringLiteral("Would you like to save the design you were working on?");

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
    FollowSecondStarts(*Instance, *Window);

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

  void AddRectangle(long double LeftMM)
  {
    TKXGraphic* Added = Page()->AdoptObject(std::make_unique<TKXRect>(Page()->Page()));
    Added->SetObjectBounds(LeftMM, 1, 20, 8);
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

  void ExpectChangeSaved(bool Saving) const
  {
    if (Saving)
      EXPECT_NE(ReadTestFile(Path("Work.kvf")), Saved);
    else
      EXPECT_EQ(ReadTestFile(Path("Work.kvf")), Saved) << "the file stays as it was";
  }

  // Starts the designer program a second time with Argument, as the desktop
  // does for a double-clicked design; it hands Argument over and ends.
  void StartSecond(const QString& Argument)
  {
    Second.setProcessEnvironment(Environment);
    Second.start(VM_DESIGNER_PROGRAM, {Argument});
  }

  // Clicks the buttons in order, each on the next message box as soon as it
  // shows inside its own loop, and keeps each box's text.
  void AnswerBoxes(QList<QMessageBox::StandardButton> Buttons)
  {
    if (Buttons.isEmpty())
      return;
    WhenDialogShows([this, Buttons](QDialog& Dialog) mutable {
      auto* Box = qobject_cast<QMessageBox*>(&Dialog);
      QAbstractButton* Button = Box != nullptr ? Box->button(Buttons.takeFirst()) : nullptr;
      if (Button == nullptr) {
        ADD_FAILURE() << "no box with that button: " << Dialog.objectName().toStdString();
        Dialog.reject();
        return;
      }
      Asked << Box->text();
      AnswerBoxes(Buttons);
      Button->click();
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

  QTemporaryDir Home;
  QProcessEnvironment Environment;
  std::unique_ptr<TSingleInstance> Instance;
  QProcess Second;
  QByteArray Saved;
  QStringList Asked;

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
    EXPECT_EQ(Asked, QStringList{SaveQuestion});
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
    EXPECT_EQ(Asked, QStringList{SaveQuestion});
    EXPECT_EQ(Window->isVisible(), !Case.Closed);
    EXPECT_EQ(QFileInfo(Window->Settings.KXTempDir).isDir(), !Case.Closed) << "the temp folder goes with the window";
    ExpectChangeSaved(Case.ChangeSaved);
    if (!Case.Closed) {
      EXPECT_TRUE(Window->AnyPageModified()) << "Cancel keeps the work";
      EXPECT_EQ(Page()->Page().ObjectCount(), 2);
      continue;
    }
    // The next answer meets a designer started afresh.
    Restart();
    FollowSecondStarts(*Instance, *Window);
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
  EXPECT_EQ(Asked.front(), SaveQuestion);
  EXPECT_TRUE(Asked.back().contains("label 5")) << Asked.back().toStdString();
  EXPECT_TRUE(Window->isVisible());
  EXPECT_TRUE(Window->AnyPageModified());
  ExpectChangeSaved(false);
}

// A design handed over while a message box is open waits for the box: the
// box closes as it was, and only then is the changed design's save question
// asked and the other design opened.
TEST_F(SecondStartHandOver, ADesignHandedOverWhileABoxIsOpenOpensAfterTheBoxCloses)
{
  // Data management refuses a design of two pages with a box.
  AddPage(AddressStock());
  QAction* DataManagement = Window->Action("lbtnDataManager");
  ASSERT_NE(DataManagement, nullptr);
  ASSERT_TRUE(DataManagement->isEnabled());
  auto* Server = Instance->findChild<QLocalServer*>();
  ASSERT_NE(Server, nullptr);
  bool Connected = false;
  QObject::connect(Server, &QLocalServer::newConnection, [&Connected] { Connected = true; });

  QString DesignWhileOpen;
  WhenDialogShows([&](QDialog& Shown) {
    auto* Refusal = qobject_cast<QMessageBox*>(&Shown);
    Asked << Refusal->text();
    StartSecond(Path("Other.kvf"));
    // The box stays open until the second start has handed over and the
    // window has read all it was sent.
    auto* Poll = new QTimer(&PendingDialogActions());
    QObject::connect(Poll, &QTimer::timeout, [&, Poll, Refusal] {
      const QList<QLocalSocket*> Sockets = Server->findChildren<QLocalSocket*>();
      const bool AllRead = std::all_of(Sockets.begin(), Sockets.end(), [](QLocalSocket* Socket) {
        return Socket->state() == QLocalSocket::UnconnectedState && Socket->bytesAvailable() == 0;
      });
      if (Second.state() != QProcess::NotRunning || !Connected || !AllRead)
        return;
      Poll->deleteLater();
      DesignWhileOpen = Window->Document().FileName();
      AnswerBoxes({QMessageBox::No});
      Refusal->accept();
    });
    Poll->start(10);
  });
  DataManagement->trigger();
  ASSERT_TRUE(HandedOverAndAnswered(2)) << SecondsErrors();
  EXPECT_EQ(DesignWhileOpen, Path("Work.kvf"));
  ASSERT_EQ(Asked.size(), 2);
  EXPECT_TRUE(Asked.front().contains("multiple pages")) << Asked.front().toStdString();
  EXPECT_EQ(Asked.back(), SaveQuestion);
  EXPECT_EQ(Window->Document().FileName(), Path("Other.kvf"));
  ExpectChangeSaved(false);
}
