#pragma once

#include "MonkeyChoices.h"
#include "MonkeyClipboard.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QDialog;
class QMessageBox;
class TfrmDataManager;
class TfrmMain;
class TSingleInstance;

// Takes a run's steps on the main window the way a user does: one command or
// click at a time, each on the window in front (a modal dialog, a pop-up menu
// or the main window), and answers every dialog a command opens from inside
// its modal loop. It never acts on a window while a step it took there is
// still at work, as a user cannot click into a window that is busy.
class TMonkeyDriver : public QObject {
public:
  struct THost {
    std::function<TfrmMain*()> Window;
    // Closes the main window as its title bar does and, when it closed,
    // starts the program again on Design; false when the window stayed.
    std::function<bool(const QString& Design)> Reopen;
    // Starts the program again on Design after its window closed.
    std::function<void(const QString& Design)> Start;
    // The folder of the run's designs and data files.
    QString Files;
    // The single-instance channel the window listens on, and its name.
    TSingleInstance* Instance;
    QString Channel;
  };

  TMonkeyDriver(TMonkeyChoices& Choices, THost Host, int Steps);

  // Takes the steps and returns once every window a step opened is closed again.
  void Run();

private:
  struct TCommand {
    int Weight;
    std::function<void()> Take;
  };

  void Tick();
  void ScheduleTick(int DelayMs);
  QWidget* Front() const;
  bool ActingOn(QWidget* Target) const;

  void StepOnMainWindow();
  std::vector<TCommand> MainCommands();
  // Takes one of Commands, each as likely as its weight.
  void TakeOne(const std::vector<TCommand>& Commands);
  void ActOnDialog(QDialog& Dialog, bool WindingDown);
  // Answers a question the program asks through the real modal loop; the
  // window behind repaints, timers run and a second start may hand its file
  // over while it is open.
  void ActOnMessageBox(QMessageBox& Box, bool WindingDown);
  void ActOnDataManager(QDialog& Dialog);
  void ActOnDataWizard(QDialog& Dialog);
  void ActOnFieldPlacement(QDialog& Dialog);
  void ActOnPrintWindow(QDialog& Dialog);
  void ActOnPrintProgress(QDialog& Dialog, bool WindingDown);
  void ActOnOtherDialog(QDialog& Dialog);
  // Closes Dialog as its title bar does; one that stays is rejected, then hidden.
  void CloseDialog(QDialog& Dialog);

  // Presses the main window's command or button Name as a user does, when it
  // is on and shown.
  void Press(const QString& Name);
  void Click(const QString& What, QAbstractButton* Button);
  void ClickAnswer(const QString& What, QAbstractButton* Button);
  void Trigger(const QString& What, QAction* Action);
  void ClickOnSurface(bool Twice);
  void TypeInPlace();
  // Types into the text open on the page (a new one when none is) while a
  // second start or the close request arrives, and goes on typing.
  void TypeInPlaceAsAHandOverArrives();
  void ChoosePageTab();
  void ReopenWindow();
  void StartAgain();
  // A second start hands a design over, or the close request for an empty Design.
  void HandOver(const QString& Design);
  QString AnyFileToHandOver();
  // Repaints every window behind Front, as when a box is moved over them.
  void RepaintBehind(QWidget* Front);
  // Types into one of Root's text editors while a second start hands a
  // design over, and goes on typing into whatever has the keyboard then.
  void TypeAsAHandOverArrives(QWidget* Root);
  // Types the rest of a word a user goes on typing, not yet having seen what
  // a hand-over brought, into wherever the keyboard is now; Typing when
  // nothing else has it.
  void TypeOn(const QPointer<QWidget>& Typing);
  // Presses an editing key in one of Root's editors.
  void PressEditingKey(QWidget* Root);
  void PressEditingKeyOnPage();
  // Opens a cell of the data manager's grid, types into it (while a second
  // start hands a design over, when WhileHandingOver says) or presses an
  // editing key there, and clicks another cell.
  void EditCell(TfrmDataManager& Manager, bool WhileHandingOver = false);
  // Any command of the window that is on, by name.
  void PressAnyCommand();
  QStringList DesignFiles() const;

  TMonkeyChoices& FChoices;
  TMonkeyClipboard FClipboard;
  THost FHost;
  int FSteps;
  bool FDone = false;
  // Hand-overs a second start sent and those the window has read: the run
  // ends only once every one has arrived and the tick before found nothing
  // left to do, so what they bring is answered within the run.
  int FHandedOver = 0;
  int FArrived = 0;
  bool FSettledBefore = false;
  // The print being started is to be stopped.
  bool FStopPrint = false;
  // The windows the steps still at work act on.
  struct TActing {
    bool Main;
    QPointer<QWidget> Window;
  };
  std::vector<TActing> FActing;
  // How many steps each dialog has had, so that none is kept open for ever.
  QHash<const QObject*, int> FDialogSteps;
};
