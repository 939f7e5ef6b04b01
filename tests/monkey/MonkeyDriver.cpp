/*
 * Drives the running program as a random user would, one timed look at a time. Run spins the event
 * loop while Tick finds the window in front and hands it to the matching handler, which draws one
 * weighted command and carries it out. A command may block in a dialog's modal loop, so further
 * looks run nested inside it, and FActing records which windows are already being acted on. Once
 * the step count is used up, open windows are closed until nothing is left to do. Handlers must
 * expect a widget to be gone after any event they send.
 */
#include "MonkeyDriver.h"

#include "MonkeyKeyboard.h"
#include "MonkeyLists.h"
#include "MonkeySecondStart.h"

#include "datamerge/KXFieldPlacing.h"
#include "datamerge/UDataManager.h"
#include "datamerge/USetFieldPos.h"
#include "datamerge/UWizardData.h"
#include "designer/view/KXDMemoBox.h"
#include "designer/view/KXDesigner.h"
#include "platform/NavBar.h"
#include "printengine/KXPPrinter.h"
#include "shell/SingleInstance.h"
#include "shell/UPrintProg.h"
#include "shell/uMain.h"
#include "shell/uPrnPreview.h"
#include "support/StampedInput.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace {

// The steps between two looks at the window in front.
constexpr int TickMs = 15;
// After these steps a dialog is closed: a user does not stay in one for ever.
constexpr int DialogStepLimit = 8;
// Closing every open window at the end takes no more steps than this.
constexpr int WindingDownStepLimit = 40;

// Commands that reach outside the machine (web pages, servers, help videos);
// the rest of the window is fair game.
const std::set<QString> OutsideCommands{"btnChkUpdate", "btnSampleDesign",   "lbtnBeginnerGuide", "lbtnBuyPlace",
                                        "lbtnHelpList", "lbtnMoveHelp",      "lbtnNotice",        "lbtnQuorvelHomePage",
                                        "lbtnRemote",   "lbtnVantaMarkInfo", "lbtnDataPostZip",   "lbtnHomeImage",
                                        "lbtnClipArt",  "miRegInfo"};

// The object kinds a single press of their tool puts on the page.
const QStringList InsertTools{"lbtnLabel",     "lbtnHeightLabel", "lbtnFxLabel",         "lbtnRichLabel", "lbtnBarCode",
                              "lbtn2DBarcode", "lbtnZipBarCode",  "lbtnTable",           "lbtnWordArt",   "lbtnData",
                              "lbtnImage",     "lbtnGradRect",    "lbtnSpecialCharacter"};

// Texts typed on the page and into cells. The one with a line break is written to the diary in
// escaped form, and EditCell does not look for that one or the blank one in the lists.
const QStringList Words{"Alpha", "Øre 12", "한글", "x", "  ", "9781234567897", "Zürich-Süd", "ab\ncd"};

// Every kind of design file the program opens; a run saves some of them.
const QStringList DesignKinds{"*.kvf", "*.kvt", "*.kvz", "*.kvn", "*.kvm", "*.kvo"};

// Both versions accept null, so the result of a findChild or a lookup by name can be passed
// straight in and counts as unusable.
bool Usable(const QAction* Action)
{
  return Action != nullptr && Action->isEnabled() && Action->isVisible();
}

// Qt reports a widget as visible only when its parents are shown too, so a button on a hidden page
// is not usable.
bool Usable(const QWidget* Widget)
{
  return Widget != nullptr && Widget->isEnabled() && Widget->isVisible();
}

// How long the window may take to read what a second start handed over.
constexpr int HandOverArrivalMs = 5000;

// Tells whether editing keys make sense in the widget. A combo box is settled first, as one with a
// fixed list takes no text; item views count because their cells can be edited.
bool Editor(const QWidget* Widget)
{
  if (const auto* Box = qobject_cast<const QComboBox*>(Widget))
    return Box->isEditable();
  return qobject_cast<const QLineEdit*>(Widget) || qobject_cast<const QTextEdit*>(Widget) ||
         qobject_cast<const QPlainTextEdit*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget) ||
         qobject_cast<const QAbstractItemView*>(Widget);
}

// How the diary names the design a start opens.
QString Named(const QString& Design)
{
  return Design.isEmpty() ? QStringLiteral("no design") : QStringLiteral("the design ") + QFileInfo(Design).fileName();
}

// A double click as the windowing system delivers it: the second press comes
// before the double click, which a view takes as one only on the item that
// press fell on (QTest's double click has no second press).
void DoubleClick(QWidget* Target, const QPoint& At)
{
  // Any of these events can destroy the widget, so it is checked again before each later one. The
  // target sees press, release, press, double click, release.
  const QPointer<QWidget> Clicked(Target);
  QTest::mouseClick(Target, Qt::LeftButton, {}, At);
  if (Clicked)
    QTest::mousePress(Clicked, Qt::LeftButton, {}, At);
  if (Clicked) {
    QMouseEvent Twice(QEvent::MouseButtonDblClick, At, Clicked->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the event before it returns, which the event on the stack needs; a posted
    // one would have to be allocated and handed to the queue.
    QApplication::sendEvent(Clicked, &Twice);
  }
  if (Clicked)
    QTest::mouseRelease(Clicked, Qt::LeftButton, {}, At);
}

QString NameOf(const QWidget* Widget)
{
  // A widget without an object name goes by its class name, so the diary line still says where the
  // step went.
  return Widget->objectName().isEmpty() ? QString::fromLatin1(Widget->metaObject()->className()) : Widget->objectName();
}

// True while the box has buttons and all of them are disabled. The check for an empty list
// matters: none_of is true for no buttons at all, and the run would then wait for ever on a box
// that has none.
bool AnswersHeld(const QMessageBox& Box)
{
  const QList<QAbstractButton*> Buttons = Box.buttons();
  return !Buttons.isEmpty() && std::none_of(Buttons.begin(), Buttons.end(),
                                            [](const QAbstractButton* Button) { return Button->isEnabled(); });
}

} // namespace

TMonkeyDriver::TMonkeyDriver(TMonkeyChoices& Choices, THost Host, int Steps)
    : FChoices(Choices), FClipboard(Choices), FHost(std::move(Host)), FSteps(Steps)
{
  // Counts the calls that reached the running instance. Tick compares the count with FHandedOver,
  // so that a run does not end while a hand-over is still on its way.
  if (FHost.Instance != nullptr)
    connect(FHost.Instance, &TSingleInstance::Called, this, [this] { ++FArrived; });
}

void TMonkeyDriver::Run()
{
  QEventLoop Loop;
  // The first look is queued rather than called, so it already runs from the event loop like the
  // later ones.
  ScheduleTick(0);
  // The wait sleeps until an event arrives, so it depends on a look being queued as long as FDone
  // is false. FDone is tested again after each round of events.
  while (!FDone)
    Loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TMonkeyDriver::ScheduleTick(int DelayMs)
{
  // The timer fires once, so a path through Tick that wants another look has to ask for it. With
  // this as its context, a pending look is dropped if the driver is destroyed.
  QTimer::singleShot(DelayMs, this, [this] { Tick(); });
}

QWidget* TMonkeyDriver::Front() const
{
  // A pop-up lies over a modal dialog and takes the input first, so it is asked for first. Null
  // means that neither is open and the main window is in front.
  if (QWidget* Popup = QApplication::activePopupWidget())
    return Popup;
  return QApplication::activeModalWidget();
}

bool TMonkeyDriver::ActingOn(QWidget* Target) const
{
  // A null Target stands for the main window and is matched by the Main flag alone. Say a step on
  // the main window opens dialog A: FActing holds the main entry, A does not match, and the next
  // look acts on A. While that step is still waiting, looks that find A in front match and do
  // nothing.
  return std::any_of(FActing.begin(), FActing.end(), [Target](const TActing& Acting) {
    return Target == nullptr ? Acting.Main : !Acting.Main && Acting.Window == Target;
  });
}

// Each look is a timer event of its own, so a look comes while a step waits in
// a dialog's modal loop, and an exception a step lets out reaches the
// application's event handling as a user's click would.
void TMonkeyDriver::Tick()
{
  QWidget* Target = Front();
  // A step on this window has not returned yet, so a second one would run in the middle of it. The
  // look is just put off.
  if (ActingOn(Target)) {
    ScheduleTick(TickMs);
    return;
  }
  // A box that came up unasked takes no answer for a moment: the user waits
  // for its buttons, and so does the run, taking no step meanwhile.
  if (auto* Box = qobject_cast<QMessageBox*>(Target); Box != nullptr && AnswersHeld(*Box)) {
    ScheduleTick(TickMs);
    return;
  }
  // With FSteps at 200, winding down begins once 200 steps are written, and the run is aborted at
  // 240 if windows still keep coming. Steps are counted by the diary, so one command can use up
  // several.
  const bool WindingDown = FChoices.Steps() >= FSteps;
  // Windows that keep opening each other again hold the user as surely as
  // one that stops answering.
  if (FChoices.Steps() >= FSteps + WindingDownStepLimit)
    qFatal("The windows did not close within %d steps of the run's end: each close opened another",
           WindingDownStepLimit);
  // The run ends after two settled looks in a row: no step still waiting and no hand-over
  // outstanding. The second look, 15 ms later, gives a window that is just about to open the time
  // to show up.
  if (Target == nullptr && WindingDown) {
    const bool Settled = FActing.empty() && FArrived >= FHandedOver;
    FDone = Settled && FSettledBefore;
    FSettledBefore = Settled;
    if (!FDone)
      ScheduleTick(TickMs);
    return;
  }
  // Something is still open or still to be done, so the two settled looks have to start over.
  FSettledBefore = false;
  // The next look must be queued before the step is taken. The step may sit in a modal loop until
  // a later look answers the dialog, and without this line that look would not come.
  ScheduleTick(TickMs);
  FActing.push_back({Target == nullptr, Target});
  // The entry is removed in a destructor, so it goes away even when the step throws. Removing the
  // last one is right because a nested look finishes before the one it interrupted.
  const struct TDone {
    std::vector<TActing>& Acting;
    ~TDone() { Acting.pop_back(); }
  } Done{FActing};
  if (auto* Menu = qobject_cast<QMenu*>(Target)) {
    FChoices.Step(QStringLiteral("close the pop-up menu"));
    Menu->close();
  } else if (auto* Dialog = qobject_cast<QDialog*>(Target)) {
    ActOnDialog(*Dialog, WindingDown);
  } else if (Target != nullptr) {
    // Reached by pop-ups that are no menu, such as the list of a combo box, and by modal windows
    // that are no dialog.
    FChoices.Step(QStringLiteral("close the window %1").arg(Target->objectName()));
    Target->close();
  } else {
    StepOnMainWindow();
  }
}

void TMonkeyDriver::StepOnMainWindow()
{
  TfrmMain* Window = FHost.Window();
  if (Window == nullptr) {
    // Without a main window there is nothing left to drive, so the run ends at once, skipping the
    // settled looks.
    FDone = true;
    return;
  }
  // A close request may have closed the window; the user starts it again.
  if (!Window->isVisible()) {
    StartAgain();
    return;
  }
  // While BackstageVisible() holds, about half the steps confirm it and the rest fall through to
  // the ordinary commands. The draw is made only in that state.
  if (Window->BackstageVisible() && FChoices.OneIn(2)) {
    Click(QStringLiteral("confirm the stock"), Window->findChild<QPushButton*>("btnOK"));
    return;
  }
  TakeOne(MainCommands());
}

std::vector<TMonkeyDriver::TCommand> TMonkeyDriver::MainCommands()
{
  // The lambda keeps the bare pointer to the name, which works because it is given string
  // literals, and those last as long as the program.
  auto press = [this](const char* Name) { return [this, Name] { Press(QLatin1String(Name)); }; };
  // The weights add up to 69, so the data manager comes up in 8 of 69 draws. A draw of 0 to 7
  // takes it, 8 to 10 takes the data wizard, and so on down the list; changing the order or a
  // weight changes what a seed does.
  return {
      {8, press("lbtnDataManager")},
      {3, press("lbtnDataWizard")},
      {2, press("lbtnDataClose")},
      {1, press("lbtnDataNext")},
      {1, press("lbtnDataPre")},
      {1, press("lbtnDataLast")},
      {3, press("lbtnPrint")},
      {2, press("btnNewPage")},
      {2, press("btnPageDel")},
      {1, press("btnCopyPage")},
      {1, press("btnPastePage")},
      {1, press("btnNowPaste")},
      {1, press("btnAllPaste")},
      {3, press("btnUndo")},
      {4, [this] { Press(InsertTools[FChoices.Below(static_cast<int>(InsertTools.size()))]); }},
      {3, [this] { ClickOnSurface(false); }},
      {1, [this] { ClickOnSurface(true); }},
      {1, [this] { TypeInPlace(); }},
      {2, press("btnDelete")},
      {1, press("btnCut")},
      {1, press("btnCopy")},
      {1, press("lbtnPaste")},
      {1, press("lbtnViewZin")},
      {1, press("lbtnViewZOut")},
      {1, press("lbtnViewZReal")},
      {2, press("btnFileSave")},
      {1, press("btnSaveAs")},
      {2, press("btnFileOpen")},
      {1, press("btnFileNew")},
      {1, [this] { ChoosePageTab(); }},
      {1, [this] { ReopenWindow(); }},
      {3, [this] { PressAnyCommand(); }},
      {3, [this] { PressEditingKeyOnPage(); }},
      // A rich text opens its editor as it is placed.
      {2,
       [this] {
         // Choosing the tool and clicking the page are two steps of one command, so that the click
         // follows the tool directly. A dialog opened by the first is answered before the second
         // starts.
         Press(QStringLiteral("lbtnRichLabel"));
         ClickOnSurface(false);
       }},
      {2, [this] { HandOver(AnyFileToHandOver()); }},
      {1, [this] { HandOver(QString()); }},
      {2, [this] { TypeInPlaceAsAHandOverArrives(); }},
      {1, [this] { TypeAsAHandOverArrives(FHost.Window()); }},
  };
}

void TMonkeyDriver::TakeOne(const std::vector<TCommand>& Commands)
{
  std::vector<int> Weights;
  for (const TCommand& Command : Commands)
    Weights.push_back(Command.Weight);
  // One draw picks the command, and its index in Weights is its index in Commands, so both lists
  // must keep the same order. The list must not be empty, as index 0 is the fallback.
  Commands[static_cast<std::size_t>(FChoices.Weighted(Weights))].Take();
}

// The name is looked up as an action first and as a button second. A name that fits neither ends
// up as a null button, which Click writes down as a step that did nothing.
void TMonkeyDriver::Press(const QString& Name)
{
  TfrmMain* Window = FHost.Window();
  if (QAction* Action = Window->Action(Name)) {
    Trigger(Name, Action);
    return;
  }
  Click(Name, Window->findChild<QAbstractButton*>(Name));
}

void TMonkeyDriver::Click(const QString& What, QAbstractButton* Button)
{
  if (!Usable(Button)) {
    // A command that is off still counts as a step, so a run that keeps drawing such commands
    // still reaches its end.
    FChoices.Step(QStringLiteral("%1 (off or hidden: nothing)").arg(What));
    return;
  }
  // Written before the click, since the click may not return until a dialog it opened is closed.
  // The steps taken in that dialog then follow this one in the diary.
  FChoices.Step(QStringLiteral("click %1").arg(What));
  QTest::mouseClick(Button, Qt::LeftButton);
}

// A box that came up unasked takes only a click on a button the pointer
// was moved onto, as a user moves it there to answer.
void TMonkeyDriver::ClickAnswer(const QString& What, QAbstractButton* Button)
{
  if (!Usable(Button)) {
    FChoices.Step(QStringLiteral("%1 (off or hidden: nothing)").arg(What));
    return;
  }
  FChoices.Step(QStringLiteral("click %1").arg(What));
  StampedInput::Move(Button, QPoint(-1, -1), StampedInput::MadeAgo());
  StampedInput::Click(Button, Button->rect().center(), StampedInput::MadeAgo());
}

// The counterpart of Click for actions: it runs the command directly, without a pointer event, and
// returns when the command's handlers have returned.
void TMonkeyDriver::Trigger(const QString& What, QAction* Action)
{
  if (!Usable(Action)) {
    FChoices.Step(QStringLiteral("%1 (off or hidden: nothing)").arg(What));
    return;
  }
  FChoices.Step(QStringLiteral("press %1").arg(What));
  Action->trigger();
}

void TMonkeyDriver::ClickOnSurface(bool Twice)
{
  TKXDesigner* Designer = FHost.Window()->CurrentDesigner();
  if (!Usable(Designer)) {
    FChoices.Step(QStringLiteral("click on the page (no page shown: nothing)"));
    return;
  }
  // Below leaves out its upper bound, so a page 800 wide gives 0 to 799 and the point stays inside
  // the widget.
  const QPoint At(FChoices.Below(Designer->width()), FChoices.Below(Designer->height()));
  FChoices.Step(
      QStringLiteral("%1 on the page at %2, %3").arg(Twice ? "double-click" : "click").arg(At.x()).arg(At.y()));
  if (Twice)
    QTest::mouseDClick(Designer, Qt::LeftButton, {}, At);
  else
    QTest::mouseClick(Designer, Qt::LeftButton, {}, At);
}

void TMonkeyDriver::TypeInPlace()
{
  TKXDesigner* Designer = FHost.Window()->CurrentDesigner();
  QWidget* Editor = Designer != nullptr ? Designer->MemoBox() : nullptr;
  if (!Usable(Editor)) {
    FChoices.Step(QStringLiteral("type (no text open for typing: nothing)"));
    return;
  }
  const QString Text = Words[FChoices.Below(static_cast<int>(Words.size()))];
  // The step stays on one line of the run's diary, which the report reads.
  FChoices.Step(QStringLiteral("type \"%1\"").arg(QString(Text).replace('\n', QStringLiteral("\\n"))));
  // The count returned tells how far the typing got. With "Alpha", a result of 2 means that the
  // text closed after two of five letters, and the diary says so.
  const int Typed = TMonkeyKeyboard::Type(Editor, Text);
  if (Typed < Text.size())
    FChoices.Note(QStringLiteral("the text closed after %1 characters").arg(Typed));
}

void TMonkeyDriver::TypeInPlaceAsAHandOverArrives()
{
  TKXDesigner* Designer = FHost.Window()->CurrentDesigner();
  // When no text is open, the label tool is pressed to get one. That is a step of its own and may
  // change the page shown, so the designer is fetched again afterwards.
  if (Designer != nullptr && !Usable(Designer->MemoBox()))
    Press(QStringLiteral("lbtnLabel"));
  Designer = FHost.Window()->CurrentDesigner();
  QWidget* Editor = Designer != nullptr ? Designer->MemoBox() : nullptr;
  // Being open is not enough here: the keys after the hand-over follow the keyboard focus, so the
  // text has to hold it at the start.
  if (!Usable(Editor) || !Editor->hasFocus()) {
    FChoices.Step(QStringLiteral("type on the page as a hand-over arrives (no text open for typing: nothing)"));
    return;
  }
  const bool CloseRequest = FChoices.OneIn(3);
  FChoices.Step(QStringLiteral("type into the text on the page as a hand-over arrives"));
  // What the hand-over opens or closes, answered inside it, takes the text
  // away with its design.
  const QPointer<QWidget> Typing(Editor);
  TMonkeyKeyboard::Type(Editor, QStringLiteral("Typed "));
  // A file is drawn only when this is no request to close, so the two cases use up different
  // amounts of the random sequence.
  HandOver(CloseRequest ? QString() : AnyFileToHandOver());
  TypeOn(Typing);
}

// Types three more letters after a hand-over, looking up their target afresh for each. The focused
// widget comes first, then the modal window, then the text typed in before; with none of them, the
// typing ends.
void TMonkeyDriver::TypeOn(const QPointer<QWidget>& Typing)
{
  // Each key goes where the keyboard is now, a question that came up over
  // the text included.
  for (const QChar Letter : QStringLiteral("now")) {
    QWidget* Focus = QApplication::focusWidget();
    if (Focus == nullptr)
      Focus = QApplication::activeModalWidget();
    if (Focus == nullptr && Usable(Typing))
      Focus = Typing;
    if (Focus == nullptr)
      break;
    FChoices.Note(QStringLiteral("\"%1\" typed into %2").arg(Letter).arg(NameOf(Focus)));
    TMonkeyKeyboard::Type(Focus, QString(Letter));
    // Lets the program react between two letters. The "n" may still go into the text, while the
    // "o" lands in a question that came up in between.
    QCoreApplication::processEvents();
  }
}

void TMonkeyDriver::TypeAsAHandOverArrives(QWidget* Root)
{
  // The search goes through all levels of children, so the line edit inside a spin box or an
  // editable combo box is found as well.
  QList<QWidget*> TextEditors;
  for (QWidget* Widget : Root->findChildren<QWidget*>())
    if (Usable(Widget) &&
        (qobject_cast<QLineEdit*>(Widget) || qobject_cast<QTextEdit*>(Widget) || qobject_cast<QPlainTextEdit*>(Widget)))
      TextEditors << Widget;
  if (TextEditors.isEmpty()) {
    FChoices.Step(QStringLiteral("type into %1 as a hand-over arrives (no text box: nothing)").arg(NameOf(Root)));
    return;
  }
  QWidget* Chosen = TextEditors[FChoices.Below(static_cast<int>(TextEditors.size()))];
  const bool CloseRequest = FChoices.OneIn(3);
  FChoices.Step(QStringLiteral("type into %1's %2 as a hand-over arrives").arg(NameOf(Root), NameOf(Chosen)));
  // The hand-over can destroy the text box, and TypeOn then finds a null pointer instead of a dead
  // widget.
  const QPointer<QWidget> Typing(Chosen);
  Chosen->setFocus();
  TMonkeyKeyboard::Type(Chosen, QStringLiteral("Typed "));
  HandOver(CloseRequest ? QString() : AnyFileToHandOver());
  TypeOn(Typing);
}

void TMonkeyDriver::ChoosePageTab()
{
  QTabBar* Tabs = FHost.Window()->PageTabs();
  // With a single tab there is no other page to choose, so the step is written down and nothing is
  // clicked.
  if (!Usable(Tabs) || Tabs->count() < 2) {
    FChoices.Step(QStringLiteral("choose a page tab (one page: nothing)"));
    return;
  }
  const int Index = FChoices.Below(Tabs->count());
  FChoices.Step(QStringLiteral("choose page tab %1").arg(Tabs->tabText(Index)));
  QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Index).center());
}

// The folder is read anew on each call, so designs saved during the run are offered too. Sorting
// by name makes the same draw pick the same file again.
QStringList TMonkeyDriver::DesignFiles() const
{
  QStringList Designs;
  for (const QFileInfo& File : QDir(FHost.Files).entryInfoList(DesignKinds, QDir::Files, QDir::Name))
    Designs << File.absoluteFilePath();
  return Designs;
}

void TMonkeyDriver::ReopenWindow()
{
  const QStringList Designs = DesignFiles();
  // With no design in the folder, value returns an empty string, and the window is started again
  // without one.
  const QString Design = Designs.value(FChoices.Below(static_cast<int>(Designs.size())));
  FChoices.Step(QStringLiteral("close the main window and start again on %1").arg(Named(Design)));
  if (!FHost.Reopen(Design))
    FChoices.Note(QStringLiteral("the window stayed open"));
}

void TMonkeyDriver::PressAnyCommand()
{
  TfrmMain* Window = FHost.Window();
  // Gathers the names of all commands that can be used right now, apart from those in
  // OutsideCommands. Objects without a name are left out, since Press finds its target by name.
  QStringList Names;
  for (const QAction* Action : Window->findChildren<QAction*>())
    if (!Action->objectName().isEmpty() && Usable(Action) && !OutsideCommands.count(Action->objectName()))
      Names << Action->objectName();
  for (const QAbstractButton* Button : Window->findChildren<QAbstractButton*>())
    if (!Button->objectName().isEmpty() && Usable(Button) && !OutsideCommands.count(Button->objectName()))
      Names << Button->objectName();
  // An action and a button of the same name count once, as Press would reach the action for both.
  // Sorting frees the draw from the order in which the window created its objects.
  Names.removeDuplicates();
  Names.sort();
  if (Names.isEmpty()) {
    FChoices.Step(QStringLiteral("any command (none on: nothing)"));
    return;
  }
  Press(Names[FChoices.Below(static_cast<int>(Names.size()))]);
}

void TMonkeyDriver::StartAgain()
{
  // The same draw as in ReopenWindow, but here the window has already gone, so the program is
  // started instead of being closed first.
  const QStringList Designs = DesignFiles();
  const QString Design = Designs.value(FChoices.Below(static_cast<int>(Designs.size())));
  FChoices.Step(QStringLiteral("start the program again on %1, as its window closed").arg(Named(Design)));
  FHost.Start(Design);
}

QString TMonkeyDriver::AnyFileToHandOver()
{
  // Now and then a file that is no design, as a user double-clicks anything.
  QStringList Files = DesignFiles();
  for (const QFileInfo& File : QDir(FHost.Files).entryInfoList({"*.csv", "*.sqlite"}, QDir::Files, QDir::Name))
    Files << File.absoluteFilePath();
  // An empty folder gives an empty string, which HandOver takes as a request to close.
  return Files.value(FChoices.Below(static_cast<int>(Files.size())));
}

// Plays a second start of the program: a design is handed over to the running one, and an empty
// name stands for a request to close.
void TMonkeyDriver::HandOver(const QString& Design)
{
  FChoices.Step(Design.isEmpty() ? QStringLiteral("the launcher asks the designer to close for an update")
                                 : QStringLiteral("a second start hands %1 over").arg(QFileInfo(Design).fileName()));
  bool Arrived = false;
  // Only what this hand-over brings counts.
  QObject Receipt;
  // The connections hang on Receipt, which goes away when this method returns. A signal that comes
  // later then no longer writes to Arrived, which is gone by that time too.
  connect(FHost.Instance, &TSingleInstance::Raised, &Receipt, [&Arrived] { Arrived = true; });
  connect(FHost.Instance, &TSingleInstance::CloseRequested, &Receipt, [&Arrived] { Arrived = true; });
  if (!MonkeySecondStart::HandOver(FHost.Channel, Design)) {
    FChoices.Note(QStringLiteral("the second start found no designer to hand over to"));
    return;
  }
  // Counted only after the hand-over went out; a failed one would leave Tick waiting for an
  // arrival that does not come.
  ++FHandedOver;
  // Over a dialog it arrives whenever the window reads it, as it does for a
  // user. Over the window alone, the step that follows waits for it, so the
  // run takes its steps in the same order again.
  if (Front() != nullptr)
    return;
  // The pending looks wake this wait about every 15 ms, so the deadline is noticed even when
  // nothing else happens. They take no further step on the main window meanwhile, but do answer a
  // dialog that the hand-over brings up.
  const QDeadlineTimer Deadline(HandOverArrivalMs);
  while (!Arrived && !Deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!Arrived)
    FChoices.Note(QStringLiteral("the window had not taken it yet"));
}

void TMonkeyDriver::RepaintBehind(QWidget* Front)
{
  FChoices.Step(QStringLiteral("move the box: the windows behind it repaint"));
  // update() only queues the repaint; the windows paint once the event loop runs again.
  for (QWidget* Window : QApplication::topLevelWidgets())
    if (Window != Front && Window->isVisible())
      Window->update();
}

void TMonkeyDriver::PressEditingKey(QWidget* Root)
{
  QList<QWidget*> Editors;
  for (QWidget* Widget : Root->findChildren<QWidget*>())
    if (Editor(Widget) && Usable(Widget))
      Editors << Widget;
  // The diary still gets its step, as with a button that is off.
  if (Editors.isEmpty()) {
    FChoices.Step(QStringLiteral("an editing key in %1 (no editor: nothing)").arg(NameOf(Root)));
    return;
  }
  // Text editors are where users paste most; they are chosen half the time.
  QList<QWidget*> TextEditors;
  for (QWidget* Widget : Editors)
    if (qobject_cast<QTextEdit*>(Widget) || qobject_cast<QPlainTextEdit*>(Widget))
      TextEditors << Widget;
  // With one text editor among four editors, that one is picked in 5 of 8 cases: half the time
  // from the short list, and otherwise with a chance of 1 in 4 from the full one.
  if (!TextEditors.isEmpty() && FChoices.OneIn(2))
    Editors = TextEditors;
  QWidget* Chosen = Editors[FChoices.Below(static_cast<int>(Editors.size()))];
  FClipboard.PressEditingKey(QStringLiteral("%1's %2").arg(NameOf(Root), NameOf(Chosen)), Chosen);
}

// In the text being typed on the page when there is one, else on the page.
void TMonkeyDriver::PressEditingKeyOnPage()
{
  TKXDesigner* Designer = FHost.Window()->CurrentDesigner();
  if (!Usable(Designer)) {
    FChoices.Step(QStringLiteral("an editing key on the page (no page shown: nothing)"));
    return;
  }
  // No step is written here, because the clipboard helper writes it together with the key and the
  // contents it drew.
  if (QWidget* Memo = Designer->MemoBox(); Usable(Memo))
    FClipboard.PressEditingKey(QStringLiteral("the text typed on the page"), Memo);
  else
    FClipboard.PressEditingKey(QStringLiteral("the page"), Designer);
}

// Edits one cell as a user does: double-click it, type or press an editing key in the editor that
// opens, then click a cell to finish. With WhileHandingOver, a file arrives between the typing and
// that last click.
void TMonkeyDriver::EditCell(TfrmDataManager& Manager, bool WhileHandingOver)
{
  TKXDataGridView* Grid = Manager.dgMember;
  QAbstractItemModel* Records = Grid != nullptr ? Grid->model() : nullptr;
  if (!Usable(Grid) || Records == nullptr || Records->rowCount() == 0 || Records->columnCount() == 0) {
    FChoices.Step(QStringLiteral("edit a cell of the data manager's grid (no records shown: nothing)"));
    return;
  }
  // A cell in sight, as a user sees it.
  auto InSight = [Grid, Records] {
    // rowAt and columnAt return -1 where there is no cell. With 5 records in a view with room for
    // 30 rows, the lookup at the bottom gives -1 and the last row becomes 4, so rows 0 to 4 are in
    // sight.
    const int FirstRow = qMax(0, Grid->rowAt(0));
    const int LastRow = Grid->rowAt(Grid->viewport()->height() - 1);
    const int FirstColumn = qMax(0, Grid->columnAt(0));
    const int LastColumn = Grid->columnAt(Grid->viewport()->width() - 1);
    return std::pair{QPair{FirstRow, LastRow < 0 ? Records->rowCount() - 1 : LastRow},
                     QPair{FirstColumn, LastColumn < 0 ? Records->columnCount() - 1 : LastColumn}};
  };
  auto AnyCell = [&] {
    // Asked again for each cell, since the edit or a hand-over may have scrolled the grid or
    // changed its records. With rows 10 to 19 in sight, the row is 10 plus a draw from 0 to 9.
    const auto [Rows, Columns] = InSight();
    return Records->index(Rows.first + FChoices.Below(Rows.second - Rows.first + 1),
                          Columns.first + FChoices.Below(Columns.second - Columns.first + 1));
  };
  const QModelIndex Edited = AnyCell();
  FChoices.Step(QStringLiteral("double-click the data manager's cell %1, %2").arg(Edited.row()).arg(Edited.column()));
  const QPointer<TKXDataGridView> Editing(Grid);
  DoubleClick(Grid->viewport(), Grid->visualRect(Edited).center());
  // The double click may have closed the data manager or destroyed its grid, so nothing below may
  // touch them unchecked.
  if (!Editing || !Usable(Editing))
    return;
  // The cell's editor lies on the grid's viewport; the focus may be
  // elsewhere while the window is not the active one.
  QWidget* CellEditor = nullptr;
  // Stays empty when no editor opened or an editing key was pressed instead, which keeps those
  // cases out of the check of the lists at the end.
  QString Typed;
  for (QWidget* Child : Grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (Child->isVisible())
      CellEditor = Child;
  if (CellEditor == nullptr) {
    FChoices.Note(QStringLiteral("no editor opened"));
  } else if (FChoices.OneIn(3)) {
    FClipboard.PressEditingKey(QStringLiteral("the cell's editor"), CellEditor);
  } else {
    Typed = Words[FChoices.Below(static_cast<int>(Words.size()))];
    FChoices.Step(QStringLiteral("type \"%1\" into the cell").arg(QString(Typed).replace('\n', QStringLiteral("\\n"))));
    const QPointer<QWidget> Typing(CellEditor);
    TMonkeyKeyboard::Type(CellEditor, Typed);
    if (WhileHandingOver) {
      HandOver(AnyFileToHandOver());
      TypeOn(Typing);
    }
  }
  if (!Editing || !Usable(Editing))
    return;
  // This may be the very cell that was edited, as nothing excludes it from the draw.
  const QModelIndex Other = AnyCell();
  FChoices.Step(QStringLiteral("click the data manager's cell %1, %2").arg(Other.row()).arg(Other.column()));
  QTest::mouseClick(Editing->viewport(), Qt::LeftButton, {}, Editing->visualRect(Other).center());
  // A text of one line that the cell took whole is now in the list's file.
  if (!Typed.trimmed().isEmpty() && !Typed.contains('\n') && MonkeyListsHold(FHost.Files, Typed))
    FChoices.Note(QStringLiteral("the edit reached the list"));
}

void TMonkeyDriver::ActOnDialog(QDialog& Dialog, bool WindingDown)
{
  // Counts the steps taken on this dialog, starting from 0. The reference must not be used once a
  // handler runs, because a nested step may add or remove entries.
  int& Taken = FDialogSteps[&Dialog];
  // A new dialog may be given the address of a destroyed one, so the count is removed with its
  // dialog. The pointer serves as a key there and is not followed.
  if (Taken == 0)
    connect(&Dialog, &QObject::destroyed, this, [this, Gone = &Dialog] { FDialogSteps.remove(Gone); });
  ++Taken;
  // The print progress and message boxes are tested before the step limit, because they are not
  // closed by their title bar: the one is left to run or stopped, the other is answered. Other
  // dialogs get eight steps of their own kind and are closed from the ninth on.
  if (qobject_cast<TfrmPrintProg*>(&Dialog))
    ActOnPrintProgress(Dialog, WindingDown);
  else if (auto* Box = qobject_cast<QMessageBox*>(&Dialog))
    ActOnMessageBox(*Box, WindingDown || Taken > DialogStepLimit);
  else if (WindingDown || Taken > DialogStepLimit)
    CloseDialog(Dialog);
  else if (qobject_cast<TfrmDataManager*>(&Dialog))
    ActOnDataManager(Dialog);
  else if (qobject_cast<TfrmWizardData*>(&Dialog))
    ActOnDataWizard(Dialog);
  else if (qobject_cast<TfrmSetFieldPos*>(&Dialog))
    ActOnFieldPlacement(Dialog);
  else if (qobject_cast<TfrmPrnPreview*>(&Dialog))
    ActOnPrintWindow(Dialog);
  else
    ActOnOtherDialog(Dialog);
}

void TMonkeyDriver::ActOnDataManager(QDialog& Dialog)
{
  // The cast relies on ActOnDialog having tested the type just before.
  auto& Manager = static_cast<TfrmDataManager&>(Dialog);
  const std::vector<TCommand> Commands{
      {4, [&] { Trigger(QStringLiteral("the data manager's Open"), Manager.biOpenData); }},
      {4, [&] { Click(QStringLiteral("the data manager's Label design"), Manager.btnLabelDesign); }},
      {3, [&] { Trigger(QStringLiteral("the data manager's Close data"), Manager.biDataClose); }},
      {1, [&] { Trigger(QStringLiteral("the data manager's Save as Excel"), Manager.biSaveToXLS); }},
      {1, [&] { Trigger(QStringLiteral("the data manager's recent files"), Manager.biRecentFileOpen); }},
      {1, [&] { Click(QStringLiteral("the data manager's Open of a recent file"), Manager.btnSelectOpen1_4); }},
      {1, [&] { Click(QStringLiteral("the data manager's new record"), Manager.btnDataAdd1_3); }},
      {1, [&] { Click(QStringLiteral("the data manager's next record"), Manager.btnDataNext1_3); }},
      {4, [&] { EditCell(Manager); }},
      {1, [&] { EditCell(Manager, true); }},
      {2, [&] { PressEditingKey(&Dialog); }},
      {1, [this] { HandOver(AnyFileToHandOver()); }},
      {3, [&] { CloseDialog(Dialog); }},
  };
  // The commands may close or destroy the dialog, so nothing here uses it after this call. The
  // lambdas refer to locals, which is fine because the command runs before they go out of scope.
  TakeOne(Commands);
}

void TMonkeyDriver::ActOnDataWizard(QDialog& Dialog)
{
  auto& Wizard = static_cast<TfrmWizardData&>(Dialog);
  // The method does not track how far the wizard has got. A button that is hidden or off costs a
  // step and does nothing, and a later draw finds one that works.
  const std::vector<TCommand> Commands{
      {3, [&] { Click(QStringLiteral("the data wizard's file button"), Wizard.edFileNameButton); }},
      {3, [&] { Click(QStringLiteral("the data wizard's Next"), Wizard.btnNext); }},
      {1, [&] { Click(QStringLiteral("the data wizard's Back"), Wizard.btnPrev); }},
      {2, [&] { Click(QStringLiteral("the data wizard's Add all"), Wizard.Placing->btnAddAll); }},
      {3, [&] { Click(QStringLiteral("the data wizard's OK"), Wizard.btnOk); }},
      {1, [&] { CloseDialog(Dialog); }},
  };
  TakeOne(Commands);
}

void TMonkeyDriver::ActOnFieldPlacement(QDialog& Dialog)
{
  auto& Placement = static_cast<TfrmSetFieldPos&>(Dialog);
  // Confirm has 3 of the 7 shares, so the placement is more often accepted than cancelled or
  // closed.
  const std::vector<TCommand> Commands{
      {2, [&] { Click(QStringLiteral("the field placement's Add all"), Placement.Placing->btnAddAll); }},
      {3, [&] { Click(QStringLiteral("the field placement's Confirm"), Placement.btnOk); }},
      {1, [&] { Click(QStringLiteral("the field placement's Cancel"), Placement.btnCancel); }},
      {1, [&] { CloseDialog(Dialog); }},
  };
  TakeOne(Commands);
}

void TMonkeyDriver::ActOnPrintWindow(QDialog& Dialog)
{
  auto& Print = static_cast<TfrmPrnPreview&>(Dialog);
  const std::vector<TCommand> Commands{
      {3,
       [&] {
         // The printer is set right before each print, so a choice made elsewhere in the window
         // cannot send the output to another one.
         Print.cbPrinterName->setCurrentText(PdfFileEntry);
         // Chosen now, so that the run's choices do not hang on how many
         // looks the print lasts.
         FStopPrint = FChoices.OneIn(3);
         Click(FStopPrint ? QStringLiteral("the print window's Print to a PDF file, then its Stop")
                          : QStringLiteral("the print window's Print to a PDF file"),
               Print.btnPrint);
         // While the click waits for the print, nested looks read this flag in ActOnPrintProgress.
         // It is cleared afterwards so that a later print is not stopped by an old choice.
         FStopPrint = false;
       }},
      {1, [&] { Click(QStringLiteral("the print window's next page"), Print.btnNextPage); }},
      {1, [&] { Click(QStringLiteral("the print window's zoom in"), Print.btnZPlus); }},
      {2, [&] { Click(QStringLiteral("the print window's Close"), Print.btnClose); }},
  };
  TakeOne(Commands);
}

// The print goes on while the monkey waits, unless the step that started it
// chose to stop it. No choice is drawn here: how often the monkey looks at a
// print depends on the machine.
void TMonkeyDriver::ActOnPrintProgress(QDialog& Dialog, bool WindingDown)
{
  auto* Stop = Dialog.findChild<QPushButton*>("btAbort");
  if ((WindingDown || FStopPrint) && Usable(Stop)) {
    // A note rather than a step, because steps are counted and the number of looks at a print
    // varies from run to run.
    FChoices.Note(QStringLiteral("the print's Stop pressed"));
    QTest::mouseClick(Stop, Qt::LeftButton);
  }
}

void TMonkeyDriver::ActOnOtherDialog(QDialog& Dialog)
{
  const bool StandardDialog = qobject_cast<QFileDialog*>(&Dialog) || qobject_cast<QColorDialog*>(&Dialog) ||
                              qobject_cast<QFontDialog*>(&Dialog) || qobject_cast<QInputDialog*>(&Dialog);
  QList<QAbstractButton*> Buttons;
  for (QAbstractButton* Button : Dialog.findChildren<QAbstractButton*>())
    if (Usable(Button))
      Buttons << Button;
  // Qt's own dialogs are closed without trying their controls, and so is a dialog that has no
  // button to click.
  if (StandardDialog || Buttons.isEmpty()) {
    CloseDialog(Dialog);
    return;
  }
  const std::vector<TCommand> Commands{
      {6,
       [&] {
         // The list was gathered for this step, so it holds the buttons that are usable now; they
         // are gathered again at the next one.
         QAbstractButton* Button = Buttons[FChoices.Below(static_cast<int>(Buttons.size()))];
         Click(QStringLiteral("%1's %2").arg(NameOf(&Dialog),
                                             Button->objectName().isEmpty() ? Button->text() : Button->objectName()),
               Button);
       }},
      {3, [&] { CloseDialog(Dialog); }},
      {3, [&] { PressEditingKey(&Dialog); }},
      {1, [this] { HandOver(AnyFileToHandOver()); }},
      {1, [&] { TypeAsAHandOverArrives(&Dialog); }},
  };
  TakeOne(Commands);
}

void TMonkeyDriver::ActOnMessageBox(QMessageBox& Box, bool WindingDown)
{
  const QList<QAbstractButton*> Buttons = Box.buttons();
  // The weights are 1, 1, 1 and 6, so two of three steps answer the box. When winding down they
  // are 0, 0, 0 and 6: a draw of 4 is not below any of the zeros, is below 6, and so picks the
  // answer.
  const std::vector<TCommand> Commands{
      {WindingDown ? 0 : 1, [&] { RepaintBehind(&Box); }},
      {WindingDown ? 0 : 1, [this] { HandOver(AnyFileToHandOver()); }},
      {WindingDown ? 0 : 1, [this] { HandOver(QString()); }},
      {6,
       [&] {
         QAbstractButton* Button = Buttons.value(FChoices.Below(static_cast<int>(Buttons.size())));
         // A box without buttons gives a null button here, which ClickAnswer writes down as
         // nothing done. The "&" that marks a button's shortcut letter is taken out of the diary
         // text.
         ClickAnswer(
             QStringLiteral("the message box's %1").arg(Button ? QString(Button->text()).remove('&') : QString()),
             Button);
       }},
  };
  TakeOne(Commands);
}

void TMonkeyDriver::CloseDialog(QDialog& Dialog)
{
  // Closing can destroy the dialog, so its name and step count are read before the close, and the
  // pointer is tested after it.
  const QPointer<QDialog> Closing(&Dialog);
  const QString Name = NameOf(&Dialog);
  const int Taken = FDialogSteps.value(&Dialog);
  FChoices.Step(QStringLiteral("close %1 by its title bar").arg(Name));
  Dialog.close();
  // A dialog that keeps refusing to close is rejected, then hidden, so a run
  // always ends; the notes say so.
  if (Closing && Closing->isVisible() && Taken > 2 * DialogStepLimit) {
    FChoices.Note(QStringLiteral("%1 stayed open: rejected").arg(Name));
    Closing->reject();
  }
  // With a limit of 8, closing starts at step 9, rejecting is added from step 17 and hiding from
  // step 25. All of it fits into the 40 steps allowed for winding down. Visibility is tested again
  // because the reject may already have worked.
  if (Closing && Closing->isVisible() && Taken > 3 * DialogStepLimit) {
    FChoices.Note(QStringLiteral("%1 stayed open: hidden").arg(Name));
    Closing->hide();
  }
}
