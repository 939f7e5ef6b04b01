#include "MonkeyDriver.h"

#include "MonkeyKeyboard.h"

#include "datamerge/KXFieldPlacing.h"
#include "datamerge/UDataManager.h"
#include "datamerge/USetFieldPos.h"
#include "datamerge/UWizardData.h"
#include "designer/view/KXDMemoBox.h"
#include "designer/view/KXDesigner.h"
#include "platform/NavBar.h"
#include "printengine/KXPPrinter.h"
#include "shell/UPrintProg.h"
#include "shell/uMain.h"
#include "shell/uPrnPreview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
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

const QStringList Words{"Alpha", "Øre 12", "한글", "x", "  ", "9781234567897", "Zürich-Süd", "ab\ncd"};

bool Usable(const QAction* Action)
{
  return Action != nullptr && Action->isEnabled() && Action->isVisible();
}

bool Usable(const QWidget* Widget)
{
  return Widget != nullptr && Widget->isEnabled() && Widget->isVisible();
}

} // namespace

TMonkeyDriver::TMonkeyDriver(TMonkeyChoices& Choices, THost Host, int Steps)
    : FChoices(Choices), FHost(std::move(Host)), FSteps(Steps)
{
}

void TMonkeyDriver::Run()
{
  QEventLoop Loop;
  ScheduleTick(0);
  while (!FDone)
    Loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TMonkeyDriver::ScheduleTick(int DelayMs)
{
  QTimer::singleShot(DelayMs, this, [this] { Tick(); });
}

QWidget* TMonkeyDriver::Front() const
{
  if (QWidget* Popup = QApplication::activePopupWidget())
    return Popup;
  return QApplication::activeModalWidget();
}

bool TMonkeyDriver::ActingOn(QWidget* Target) const
{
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
  if (ActingOn(Target)) {
    ScheduleTick(TickMs);
    return;
  }
  const bool WindingDown = FChoices.Steps() >= FSteps;
  // Windows that keep opening each other again hold the user as surely as
  // one that stops answering.
  if (FChoices.Steps() >= FSteps + WindingDownStepLimit)
    qFatal("The windows did not close within %d steps of the run's end: each close opened another",
           WindingDownStepLimit);
  if (Target == nullptr && WindingDown) {
    if (FActing.empty())
      FDone = true;
    else
      ScheduleTick(TickMs);
    return;
  }
  ScheduleTick(TickMs);
  FActing.push_back({Target == nullptr, Target});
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
    FDone = true;
    return;
  }
  if (Window->BackstageVisible() && FChoices.OneIn(2)) {
    Click(QStringLiteral("confirm the stock"), Window->findChild<QPushButton*>("btnOK"));
    return;
  }
  TakeOne(MainCommands());
}

std::vector<TMonkeyDriver::TCommand> TMonkeyDriver::MainCommands()
{
  auto press = [this](const char* Name) { return [this, Name] { Press(QLatin1String(Name)); }; };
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
  };
}

void TMonkeyDriver::TakeOne(const std::vector<TCommand>& Commands)
{
  std::vector<int> Weights;
  for (const TCommand& Command : Commands)
    Weights.push_back(Command.Weight);
  Commands[static_cast<std::size_t>(FChoices.Weighted(Weights))].Take();
}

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
    FChoices.Step(QStringLiteral("%1 (off or hidden: nothing)").arg(What));
    return;
  }
  FChoices.Step(QStringLiteral("click %1").arg(What));
  QTest::mouseClick(Button, Qt::LeftButton);
}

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
  const int Typed = TMonkeyKeyboard::Type(Editor, Text);
  if (Typed < Text.size())
    FChoices.Note(QStringLiteral("the text closed after %1 characters").arg(Typed));
}

void TMonkeyDriver::ChoosePageTab()
{
  QTabBar* Tabs = FHost.Window()->PageTabs();
  if (!Usable(Tabs) || Tabs->count() < 2) {
    FChoices.Step(QStringLiteral("choose a page tab (one page: nothing)"));
    return;
  }
  const int Index = FChoices.Below(Tabs->count());
  FChoices.Step(QStringLiteral("choose page tab %1").arg(Tabs->tabText(Index)));
  QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Index).center());
}

QStringList TMonkeyDriver::DesignFiles() const
{
  QStringList Designs;
  for (const QFileInfo& File : QDir(FHost.Files).entryInfoList({"*.kvz"}, QDir::Files, QDir::Name))
    Designs << File.absoluteFilePath();
  return Designs;
}

void TMonkeyDriver::ReopenWindow()
{
  const QStringList Designs = DesignFiles();
  const QString Design = Designs.value(FChoices.Below(static_cast<int>(Designs.size())));
  FChoices.Step(QStringLiteral("close the main window and start again on %1").arg(QFileInfo(Design).fileName()));
  if (!FHost.Reopen(Design))
    FChoices.Note(QStringLiteral("the window stayed open"));
}

void TMonkeyDriver::PressAnyCommand()
{
  TfrmMain* Window = FHost.Window();
  QStringList Names;
  for (const QAction* Action : Window->findChildren<QAction*>())
    if (!Action->objectName().isEmpty() && Usable(Action) && !OutsideCommands.count(Action->objectName()))
      Names << Action->objectName();
  for (const QAbstractButton* Button : Window->findChildren<QAbstractButton*>())
    if (!Button->objectName().isEmpty() && Usable(Button) && !OutsideCommands.count(Button->objectName()))
      Names << Button->objectName();
  Names.removeDuplicates();
  Names.sort();
  if (Names.isEmpty()) {
    FChoices.Step(QStringLiteral("any command (none on: nothing)"));
    return;
  }
  Press(Names[FChoices.Below(static_cast<int>(Names.size()))]);
}

void TMonkeyDriver::ActOnDialog(QDialog& Dialog, bool WindingDown)
{
  int& Taken = FDialogSteps[&Dialog];
  if (Taken == 0)
    connect(&Dialog, &QObject::destroyed, this, [this, Gone = &Dialog] { FDialogSteps.remove(Gone); });
  ++Taken;
  if (qobject_cast<TfrmPrintProg*>(&Dialog))
    ActOnPrintProgress(Dialog, WindingDown);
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
      {3, [&] { CloseDialog(Dialog); }},
  };
  TakeOne(Commands);
}

void TMonkeyDriver::ActOnDataWizard(QDialog& Dialog)
{
  auto& Wizard = static_cast<TfrmWizardData&>(Dialog);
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
         Print.cbPrinterName->setCurrentText(PdfFileEntry);
         // Chosen now, so that the run's choices do not hang on how many
         // looks the print lasts.
         FStopPrint = FChoices.OneIn(3);
         Click(FStopPrint ? QStringLiteral("the print window's Print to a PDF file, then its Stop")
                          : QStringLiteral("the print window's Print to a PDF file"),
               Print.btnPrint);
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
  if (StandardDialog || Buttons.isEmpty() || FChoices.OneIn(3)) {
    CloseDialog(Dialog);
    return;
  }
  QAbstractButton* Button = Buttons[FChoices.Below(static_cast<int>(Buttons.size()))];
  const QString Name = Button->objectName().isEmpty() ? Button->text() : Button->objectName();
  Click(QStringLiteral("%1's %2").arg(
            Dialog.objectName().isEmpty() ? Dialog.metaObject()->className() : Dialog.objectName(), Name),
        Button);
}

void TMonkeyDriver::CloseDialog(QDialog& Dialog)
{
  const QPointer<QDialog> Closing(&Dialog);
  const QString Name = Dialog.objectName().isEmpty() ? Dialog.metaObject()->className() : Dialog.objectName();
  const int Taken = FDialogSteps.value(&Dialog);
  FChoices.Step(QStringLiteral("close %1 by its title bar").arg(Name));
  Dialog.close();
  // A dialog that keeps refusing to close is rejected, then hidden, so a run
  // always ends; the notes say so.
  if (Closing && Closing->isVisible() && Taken > 2 * DialogStepLimit) {
    FChoices.Note(QStringLiteral("%1 stayed open: rejected").arg(Name));
    Closing->reject();
  }
  if (Closing && Closing->isVisible() && Taken > 3 * DialogStepLimit) {
    FChoices.Note(QStringLiteral("%1 stayed open: hidden").arg(Name));
    Closing->hide();
  }
}
