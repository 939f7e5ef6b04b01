#include "shell/HandOverFollower.h"

#include "common/uCommonMessages.h"
#include "platform/AnswerHold.h"
#include "shell/uMain.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <utility>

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
  connect(&Instance, &TSingleInstance::WaitingChanged, this, &THandOverFollower::ShowWaiting);
  connect(&Instance, &TSingleInstance::Raised, this, [this](const QString& File) { OpenInTurn({File}); });
  connect(&Instance, &TSingleInstance::SeveralRaised, this, &THandOverFollower::OpenInTurn);
  connect(&Instance, &TSingleInstance::CloseRequested, this, &THandOverFollower::CloseForUpdate);
  connect(&Window, &TfrmMain::Closed, this, &THandOverFollower::WindowClosed);
  // A window started again after a close takes the hand-overs again.
  if (!Instance.Listening())
    Instance.Listen();
}

// The window shows one design: files handed over while it could not take
// them open one after the other, each as a file handed over alone opens, and
// so do those handed over while one of them asks something. One that would
// take the place of a design opened just before it, which the user has not
// seen yet, asks first; a file that fails to open leaves that design as it
// is. Cancel on the save question, or No to that one, keeps the design that
// shows and names every file left unopened; each of several is in the list
// of recent designs.
void THandOverFollower::OpenInTurn(const QStringList& Files)
{
  if (FWindow.IsClosing()) {
    FLeftOver << Files;
    return;
  }
  FTurnsLeft.clear();
  QStringList Given;
  JoinTurns(Files, Given);
  QString OpenedBefore;
  while (!FTurnsLeft.isEmpty()) {
    const QString File = FTurnsLeft.takeFirst();
    Given << File;
    ShowWaiting();
    // A file gone since it was handed over only says so, naming itself.
    bool Kept = !OpenedBefore.isEmpty() && QFileInfo::exists(File) && !MayReplace(OpenedBefore, File);
    if (!Kept) {
      const TUnaskedQuestions Why(QStringLiteral("%1 was double-clicked to open in the designer.").arg(Named(File)));
      const THandOverResult Result = FWindow.RaiseWithFile(File);
      Kept = Result == THandOverResult::Cancelled;
      if (Result == THandOverResult::Opened)
        OpenedBefore = File;
    }
    if (FInstance)
      JoinTurns(FInstance->TakeFilesInFront(), Given);
    if (Kept) {
      TellNotOpened(QStringList{File} + std::exchange(FTurnsLeft, {}));
      break;
    }
  }
  ShowWaiting();
}

// Files already given their turn in this run are not asked about again.
void THandOverFollower::JoinTurns(const QStringList& Files, const QStringList& Given)
{
  for (const QString& File : Files)
    if (!Given.contains(File) && !FTurnsLeft.contains(File))
      FTurnsLeft << File;
  if (Given.size() + FTurnsLeft.size() > 1)
    for (const QString& File : Files)
      if (QFileInfo(File).isFile())
        FWindow.AddRecentDesignFile(File);
}

bool THandOverFollower::MayReplace(const QString& Shown, const QString& Next)
{
  // The question says itself why it came.
  const TUnaskedQuestions Unasked;
  return QuestionBoxOwned(&FWindow, QStringLiteral("%1 was handed over after %2, which has just opened.\n\n"
                                                   "Open %1 in its place? No keeps %2 open, and the designs "
                                                   "handed over after it are not opened.")
                                        .arg(Named(Next), Named(Shown)));
}

void THandOverFollower::TellNotOpened(const QStringList& Files)
{
  QStringList Names;
  for (const QString& File : Files)
    Names << Named(File);
  FWindow.TellAboutHandOver(
      QStringLiteral("%1 %2 not opened: the design you were working on stays open.")
          .arg(Names.join(QStringLiteral(", ")), Names.size() == 1 ? QStringLiteral("was") : QStringLiteral("were")));
}

// The files handed over together that wait for their turn come before those
// that came since.
void THandOverFollower::ShowWaiting()
{
  FWindow.ShowWaitingFiles(FInstance ? FTurnsLeft + FInstance->Waiting() : FTurnsLeft);
}

void THandOverFollower::CloseForUpdate()
{
  FWindow.BringForward();
  const TUnaskedQuestions Why(QStringLiteral("An update wants to close the designer."));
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
