#include "platform/Fonts.h"
#include "platform/GuardedApplication.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/EscapedErrors.h"
#include "support/ModalDialogs.h"
#include "support/PrivatePrintServer.h"
#include "support/RecordingDesktopServices.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

namespace {

// Each test starts with no queued answers and no boxes remembered, and
// leaves no dialog action behind.
class TResetPresenterListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override
  {
    TestPresenter().Reset();
    TestFileChooser().Reset();
    EscapedErrors().Take();
  }
  void OnTestEnd(const testing::TestInfo&) override
  {
    ForgetPendingDialogActions();
    for (const QString& Message : EscapedErrors().Take())
      ADD_FAILURE() << "an error escaped an event handler: " << Message.toStdString();
  }
};

} // namespace

int main(int argc, char** argv)
{
  // Every test runs headless, at 96 pixels per inch, with pinned fonts; a
  // test that starts this program again on a virtual display, or on a
  // headless screen of a given size, asks for its screen.
  if (qEnvironmentVariableIsSet("VM_TEST_SCREEN_CONFIG"))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + qgetenv("VM_TEST_SCREEN_CONFIG"));
  else if (!qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "1");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_FONT_DPI");
  InstallFontSubstitutions();
  // No test reaches the machine's printers: the print system is the tests' own server.
  TPrivatePrintServer::PointPrintingHere();

  // The program's own application, so that tests meet its net under the
  // event handlers; what it catches fails the test unless the test takes it.
  TGuardedApplication application(argc, argv);
  application.OnEscapedError = [](const QString& Message) { EscapedErrors().Add(Message); };
  QApplication::setFont(QFont("Liberation Sans", 9));
  SetMessagePresenter(std::make_unique<TAnsweringMessagePresenter>());
  SetFileChooser(std::make_unique<TAnsweringFileChooser>());
  // No test opens a browser or starts a program of the desktop.
  SetDesktopServices(std::make_unique<TRecordingDesktopServices>());

  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TResetPresenterListener);
  const int Result = RUN_ALL_TESTS();
  TPrivatePrintServer::Stop();
  return Result;
}
