#include "shell/HandOverFollower.h"

#include "common/uCommonMessages.h"
#include "shell/uMain.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

QString Named(const QString& FileName)
{
  return QStringLiteral("\"%1\"").arg(QFileInfo(FileName).fileName());
}

} // namespace

THandOverFollower::THandOverFollower(TSingleInstance& Instance, TfrmMain& Window, TStartAgain StartAgain)
    : QObject(&Window), FInstance(&Instance), FWindow(Window), FStartAgain(std::move(StartAgain))
{
  connect(&Instance, &TSingleInstance::Called, this, [this] { FWindow.BringForward(); });
  connect(&Instance, &TSingleInstance::WaitingChanged, this,
          [this](const QStringList& Files) { FWindow.ShowWaitingFiles(Files); });
  connect(&Instance, &TSingleInstance::Raised, this, &THandOverFollower::Open);
  connect(&Instance, &TSingleInstance::SeveralRaised, this, &THandOverFollower::OpenOneOf);
  connect(&Instance, &TSingleInstance::CloseRequested, this, &THandOverFollower::CloseForUpdate);
  connect(&Window, &TfrmMain::Closed, this, &THandOverFollower::WindowClosed);
  // A window started again after a close takes the hand-overs again.
  if (!Instance.Listening())
    Instance.Listen();
}

void THandOverFollower::Open(const QString& FileName)
{
  if (FWindow.IsClosing()) {
    FLeftOver << FileName;
    return;
  }
  if (FWindow.RaiseWithFile(FileName) == THandOverResult::Cancelled)
    FWindow.TellAboutHandOver(
        QStringLiteral("%1 was not opened: the design you were working on stays open.").arg(Named(FileName)));
}

// The window shows one design: of several files handed over while it could
// not take them, the user is asked once whether the last should open; none is
// lost, as each stays in the recent designs.
void THandOverFollower::OpenOneOf(const QStringList& Files)
{
  if (FWindow.IsClosing()) {
    FLeftOver << Files;
    return;
  }
  QStringList Names;
  for (const QString& File : Files)
    Names << QFileInfo(File).fileName();
  const QString Text = QStringLiteral("These designs were handed over while another window was open:\n\n%1\n\n"
                                      "The designer shows one design at a time. Open the last one, \"%2\"? "
                                      "Each of them is in the list of recent designs.")
                           .arg(Names.join(QLatin1Char('\n')), Names.back());
  for (const QString& File : Files)
    if (QFileInfo(File).isFile())
      FWindow.AddRecentDesignFile(File);
  if (QuestionBoxOwned(&FWindow, Text))
    Open(Files.back());
  else
    FWindow.TellAboutHandOver(
        QStringLiteral("The handed-over designs were not opened; they are in the list of recent designs."));
}

void THandOverFollower::CloseForUpdate()
{
  FWindow.BringForward();
  const QScopedValueRollback<bool> ForUpdate(FClosingForUpdate, true);
  FWindow.close();
}

void THandOverFollower::WindowClosed()
{
  QStringList Files = FLeftOver;
  FLeftOver.clear();
  if (FInstance) {
    // Later starts find nobody to hand over to and start a designer of their own.
    FInstance->StopListening();
    Files << FInstance->TakeWaiting();
  }
  Files.removeDuplicates();
  if (Files.isEmpty())
    return;
  if (FClosingForUpdate || !FStartAgain) {
    const QString Why = FClosingForUpdate ? QStringLiteral(" for an update") : QString();
    InfoBoxOwned(&FWindow, QStringLiteral("The designer closed%1 before it could open:\n\n%2\n\nOpen it again once "
                                          "the designer has started again.")
                               .arg(Why, Files.join(QLatin1Char('\n'))));
    return;
  }
  for (const QString& File : Files)
    FStartAgain(File);
}
