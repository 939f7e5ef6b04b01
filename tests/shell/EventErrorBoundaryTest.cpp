/*
 * Throws errors out of button handlers and a timer callback in the running window, and checks that
 * each becomes one error box while the window, the design and its data link carry on. A test hooks
 * a throwing handler to a button or starts a timer, sets it off, then calls ToldError(). That
 * helper waits for the box, matches it with the recorded escaped error and clears the presenter,
 * so errors are taken one at a time.
 */
#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/UDataManager.h"
#include "platform/GuardedApplication.h"
#include "platform/db/DbError.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/EscapedErrors.h"
#include "support/ModalDialogs.h"
#include "support/Sanitizers.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace {

// A handler of the program that fails with an error nobody caught: the
// program's application catches it before Qt's event loop, tells the user
// what failed and why, and the design stays open as it was.
class EventErrorBoundary : public TMainWindowPage {
protected:
  // More than one button may carry the same action, so the visible one is picked. Null means none
  // is shown yet, which lets a caller poll.
  QToolButton* ShownRibbonButton(const char* Name) const
  {
    for (auto* Button : Window->findChildren<QToolButton*>())
      if (Button->defaultAction() == Window->Action(Name) && Button->isVisible())
        return Button;
    return nullptr;
  }
  QString Counter() const { return Window->findChild<QLabel*>("stDataCounter")->text(); }

  // The one box the program showed for the error, which the test takes.
  static TMessageRequest ToldError()
  {
    // Waiting also runs the event loop, which the timer's error needs in order to happen at all.
    EXPECT_TRUE(QTest::qWaitFor([] { return !TestPresenter().Shown().isEmpty(); }));
    // The expectation above does not stop the function, and first() needs an entry.
    if (TestPresenter().Shown().isEmpty())
      return {};
    const TMessageRequest Told = TestPresenter().Shown().first();
    EXPECT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(Told.Icon, TMessageIcon::Error);
    EXPECT_EQ(EscapedErrors().Take(), QStringList{Told.Text});
    // Without this the next call would return at once with the old box.
    TestPresenter().Reset();
    return Told;
  }
};

} // namespace

TEST_F(EventErrorBoundary, AnErrorEscapingARibbonButtonOrATimerIsToldAndTheDesignGoesOn)
{
  AddPage(AddressStock());
  const QString File = Folders.Path("Clients.sqlite");
  // Three records, so that two steps forward read 2 / 3 and then 3 / 3.
  WriteClientsFile(File, {"Name"}, {{"Kim"}, {"Lee"}, {"Park"}});
  LinkThroughDataWizard(File);
  const size_t Objects = Page()->Objects().size();
  auto* Ribbon = Window->findChild<QTabWidget*>("rbMain");
  ASSERT_NE(Ribbon, nullptr);
  Ribbon->setCurrentWidget(Ribbon->findChild<QWidget*>("rtData"));
  QToolButton* Next = nullptr;
  // The button becomes visible only once its ribbon tab is in front, so it is polled for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (Next = ShownRibbonButton("lbtnDataNext")) != nullptr; }));

  const QMetaObject::Connection Failing = QObject::connect(
      Next, &QToolButton::clicked, [] { throw EDatabaseError(TDbErrorKind::Locked, "database is locked"); });
  TestPresenter().Reset();
  // Lives to the end of the test and so covers the timer's error as well as the click's.
  const TThrowingThroughQt Unwinding;
  QTest::mouseClick(Next, Qt::LeftButton);
  // From here on a click runs only the program's own command.
  QObject::disconnect(Failing);
  const TMessageRequest Told = ToldError();
  EXPECT_TRUE(Told.Text.startsWith("\"Next data\" in the window ")) << Told.Text.toStdString();
  EXPECT_TRUE(Told.Text.contains("could not be completed:\r\ndatabase is locked\r\n")) << Told.Text.toStdString();

  // The command ran before the failing handler, and the window goes on.
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(Page()->Objects().size(), Objects);
  EXPECT_TRUE(Window->MergeSet().Active());
  EXPECT_EQ(Counter(), "  Data number / total number of data : 2 / 3");
  QTest::mouseClick(Next, Qt::LeftButton);
  EXPECT_EQ(Counter(), "  Data number / total number of data : 3 / 3");

  // No button is involved and the error is a plain standard exception, so the text names a timed
  // task instead of a control.
  QTimer::singleShot(1, Window.get(), [] { throw std::runtime_error("the printer went away"); });
  EXPECT_EQ(ToldError().Text, TGuardedApplication::EscapedErrorText("A timed task", "the printer went away"));
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(Page()->Objects().size(), Objects);
}

TEST_F(EventErrorBoundary, AnErrorEscapingADialogsButtonLeavesTheDialogOpen)
{
  AddPage(AddressStock());
  bool StayedOpen = false;
  QString Told;
  // Registered before Press(), which does not return until the dialog has closed.
  WhenDialogShows([&](QDialog& Dialog) {
    auto& Manager = dynamic_cast<TfrmDataManager&>(Dialog);
    QObject::connect(Manager.btnDataOpen, &QPushButton::clicked,
                     [] { throw EKXError("The folder of data files cannot be read."); });
    const TThrowingThroughQt Unwinding;
    QTest::mouseClick(Manager.btnDataOpen, Qt::LeftButton);
    Told = ToldError().Text;
    // Read before reject(), which closes the dialog by intent and would hide the answer.
    StayedOpen = Manager.isVisible();
    Dialog.reject();
  });
  Press("lbtnDataManager");
  EXPECT_TRUE(StayedOpen);
  EXPECT_EQ(Told, TGuardedApplication::EscapedErrorText(
                      "\"Open Data\" in the window \"Data management - Open MDB, EXCEL data\"",
                      "The folder of data files cannot be read."));
  EXPECT_TRUE(Window->isVisible());
  // The command must be usable again once the dialog has gone.
  EXPECT_TRUE(Enabled("lbtnDataManager"));
}
