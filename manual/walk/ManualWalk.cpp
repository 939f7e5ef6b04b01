/*
 * Finds controls by caption through the helpers of ManualCaptions, operates them and sends each
 * mismatch through Disagree to the subclass's Report. A command that opens modal windows blocks
 * inside its click, so its steps are queued first and handed out by the FPoll timer, which keeps
 * firing in the windows' own event loops. File dialogs and messages that go through the
 * replaceable chooser and presenter take no step: they are answered at once from FChoices or by a
 * fixed reply. The constructor installs both replacements and the destructor puts the old ones
 * back.
 */
#include "ManualWalk.h"

#include "ManualCaptions.h"

#include "shell/uMain.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextEdit>

#include <utility>

namespace {

// In may be a panel inside a window, so the title comes from its top-level window; an untitled one
// reads as the main window.
QString WindowName(const QWidget& In)
{
  const QString Title = In.window()->windowTitle();
  return Title.isEmpty() ? QStringLiteral("the main window") : QStringLiteral("the window \"%1\"").arg(Title);
}

// A window that only shows progress, with at most a button that stops the
// work, is waited for, never answered.
bool ShowsProgress(const QWidget& Window)
{
  // Hidden bars and buttons don't count. A visible bar with just a Cancel button gives 1 and is
  // waited for; a bar with Next and Cancel gives 2, so that window gets a step.
  bool Progress = false;
  int Buttons = 0;
  for (const auto* Bar : Window.findChildren<QProgressBar*>())
    Progress = Progress || Bar->isVisible();
  for (const auto* Button : Window.findChildren<QAbstractButton*>())
    Buttons += Button->isVisible() ? 1 : 0;
  return Progress && Buttons <= 1;
}

} // namespace

// A false result has already been reported, so callers just return and the walk goes on with its
// next step.
bool TManualWalk::Usable(QWidget* Control, QWidget& In, const QString& Caption, const QString& Kind)
{
  if (Control == nullptr) {
    Disagree(QStringLiteral("%1 shows no %2 \"%3\"").arg(WindowName(In), Kind, Caption));
    return false;
  }
  if (!Control->isEnabled()) {
    Disagree(QStringLiteral("the %1 \"%2\" in %3 cannot be used").arg(Kind, Caption, WindowName(In)));
    return false;
  }
  return true;
}

// Answers the program's file dialogs with the files the walk names next, as
// a user picks them; a dialog the walk did not expect is cancelled.
class TManualWalk::TChooser : public TFileChooser {
public:
  explicit TChooser(TManualWalk& Walk) : FWalk(Walk) {}
  std::optional<TFileChoice> Choose(const TFileRequest& Request) override
  {
    // Choices are used up in the order they were queued, one a dialog.
    if (FWalk.FChoices.empty()) {
      FWalk.Disagree(QStringLiteral("a file dialog \"%1\" opened that the chapter does not name").arg(Request.Title));
      return std::nullopt;
    }
    TFileChoice Choice = FWalk.FChoices.front();
    FWalk.FChoices.pop_front();
    return Choice;
  }

private:
  TManualWalk& FWalk;
};

// Answers each message as a user who goes on: Yes, OK.
class TManualWalk::TPresenter : public TMessagePresenter {
public:
  explicit TPresenter(TManualWalk& Walk) : FWalk(Walk) {}
  TMessageAnswer Present(const TMessageRequest& Request) override
  {
    FWalk.FMessages << Request.Text;
    // Any button set other than Ok alone is answered Yes.
    return Request.Buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::Yes;
  }

private:
  TManualWalk& FWalk;
};

TManualWalk::TManualWalk(TfrmMain& Window)
    : FWindow(Window), FOldChooser(SetFileChooser(std::make_unique<TChooser>(*this))),
      FOldPresenter(SetMessagePresenter(std::make_unique<TPresenter>(*this)))
{
  // A window passed over here isn't marked, so a later tick can still act on it, for instance once
  // its progress bar is hidden. FActedOn holds QPointers, which turn null when a window is
  // destroyed, so a new window at the same address isn't taken for an old one.
  QObject::connect(&FPoll, &QTimer::timeout, [this] {
    QWidget* Open = QApplication::activeModalWidget();
    if (Open == nullptr || FActedOn.contains(Open) || !Open->isVisible() || ShowsProgress(*Open) ||
        FNextStep >= FSteps.size())
      return;
    FActedOn << Open;
    // Run from an event of its own, so that a window this step opens gets the
    // next step while this one waits for it.
    QTimer::singleShot(0, Open, [this, Open, Step = FSteps[FNextStep++]] {
      Step(*Open);
      // A window left open would keep the command that opened it blocked, so a dialog is rejected
      // after the report.
      if (Open->isVisible() && QApplication::activeModalWidget() == Open) {
        Disagree(QStringLiteral("%1 stayed open").arg(WindowName(*Open)));
        if (auto* Dialog = qobject_cast<QDialog*>(Open))
          Dialog->reject();
      }
    });
  });
  FPoll.start(20);
}

TManualWalk::~TManualWalk()
{
  SetFileChooser(std::move(FOldChooser));
  SetMessagePresenter(std::move(FOldPresenter));
}

void TManualWalk::Disagree(const QString& What)
{
  Report(FChapter.isEmpty() ? What : QStringLiteral("%1: %2").arg(FChapter, What));
}

void TManualWalk::PressOnRibbon(const QString& Tab, const QString& Caption)
{
  QApplication::setActiveWindow(&FWindow);
  if (!ShowTabCaptioned(FWindow, Tab)) {
    Disagree(QStringLiteral("the ribbon has no tab \"%1\"").arg(Tab));
    return;
  }
  // Lets the events of the tab change be handled before the button is looked up.
  QCoreApplication::processEvents();
  Press(FWindow, Caption);
}

void TManualWalk::Press(QWidget& In, const QString& Caption)
{
  QAbstractButton* Button = ButtonCaptioned(In, Caption);
  if (Usable(Button, In, Caption, QStringLiteral("button")))
    Button->click();
}

void TManualWalk::Tick(QWidget& In, const QString& Caption, bool Ticked)
{
  QAbstractButton* Box = ButtonCaptioned(In, Caption);
  // A plain button with the same caption counts as missing, since clicking it would run a command
  // instead of setting a state.
  if (Box != nullptr && !Box->isCheckable())
    Box = nullptr;
  // A click toggles a tick box, so one already in the wanted state is left alone.
  if (Usable(Box, In, Caption, QStringLiteral("box to tick")) && Box->isChecked() != Ticked)
    Box->click();
}

void TManualWalk::Choose(QWidget& In, const QString& Caption, const QString& Item)
{
  QWidget* Control = ControlCaptioned(In, Caption, {&QComboBox::staticMetaObject, &QListWidget::staticMetaObject});
  if (!Usable(Control, In, Caption, QStringLiteral("list")))
    return;
  if (auto* List = qobject_cast<QComboBox*>(Control)) {
    const int Index = List->findText(Item);
    if (Index < 0) {
      Disagree(QStringLiteral("\"%1\" in %2 does not offer \"%3\"").arg(Caption, WindowName(In), Item));
      return;
    }
    List->setCurrentIndex(Index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so code listening for
    // it has to be told here.
    emit List->activated(Index);
  } else if (auto* Items = qobject_cast<QListWidget*>(Control)) {
    QListWidgetItem* Found = Items->findItems(Item, Qt::MatchExactly).value(0);
    if (Found == nullptr) {
      Disagree(QStringLiteral("\"%1\" in %2 does not list \"%3\"").arg(Caption, WindowName(In), Item));
      return;
    }
    Items->setCurrentItem(Found);
    emit Items->itemClicked(Found);
  }
}

void TManualWalk::Type(QWidget& In, const QString& Caption, const QString& Text)
{
  QWidget* Control = ControlCaptioned(
      In, Caption, {&QLineEdit::staticMetaObject, &QTextEdit::staticMetaObject, &QPlainTextEdit::staticMetaObject});
  if (!Usable(Control, In, Caption, QStringLiteral("box to type into")))
    return;
  if (auto* Line = qobject_cast<QLineEdit*>(Control)) {
    Line->setText(Text);
    // setText doesn't emit editingFinished, so leaving the box is signalled by hand.
    emit Line->editingFinished();
  } else if (auto* Box = qobject_cast<QTextEdit*>(Control)) {
    Box->setPlainText(Text);
  } else if (auto* Plain = qobject_cast<QPlainTextEdit*>(Control)) {
    Plain->setPlainText(Text);
  }
}

void TManualWalk::TypeNumber(QWidget& In, const QString& Caption, double Value)
{
  QWidget* Control = ControlCaptioned(In, Caption, {&QDoubleSpinBox::staticMetaObject, &QSpinBox::staticMetaObject});
  if (!Usable(Control, In, Caption, QStringLiteral("number box")))
    return;
  if (auto* Box = qobject_cast<QDoubleSpinBox*>(Control)) {
    Box->setValue(Value);
    emit Box->editingFinished();
  } else if (auto* Whole = qobject_cast<QSpinBox*>(Control)) {
    // The cast drops the fraction, 7.9 becoming 7, and setValue keeps the result within the box's
    // range.
    Whole->setValue(static_cast<int>(Value));
    emit Whole->editingFinished();
  }
}

void TManualWalk::ShowTab(QWidget& In, const QString& Caption)
{
  if (!ShowTabCaptioned(In, Caption))
    Disagree(QStringLiteral("%1 shows no tab \"%2\"").arg(WindowName(In), Caption));
}

void TManualWalk::ExpectCaptions(QWidget& In, const QStringList& Captions)
{
  for (const QString& Caption : Captions)
    if (!HasCaption(In, Caption))
      Disagree(QStringLiteral("%1 has no \"%2\"").arg(WindowName(In), Caption));
}

void TManualWalk::ExpectOffers(QWidget& In, const QString& Caption, const QStringList& Items)
{
  // A disabled list passes here, as only its items are checked, not whether it can be used.
  auto* List = qobject_cast<QComboBox*>(ControlCaptioned(In, Caption, {&QComboBox::staticMetaObject}));
  if (List == nullptr) {
    Disagree(QStringLiteral("%1 shows no list \"%2\"").arg(WindowName(In), Caption));
    return;
  }
  for (const QString& Item : Items)
    if (List->findText(Item) < 0)
      Disagree(QStringLiteral("\"%1\" in %2 does not offer \"%3\"").arg(Caption, WindowName(In), Item));
}

void TManualWalk::PressOpening(QWidget& In, const QString& Caption, std::vector<TWindowStep> Steps)
{
  // The steps must be in place before the click, which may not return until the windows have
  // closed.
  WhenWindowsOpen(std::move(Steps));
  Press(In, Caption);
  CheckWindowsOpened();
}

void TManualWalk::PressOnRibbonOpening(const QString& Tab, const QString& Caption, std::vector<TWindowStep> Steps)
{
  WhenWindowsOpen(std::move(Steps));
  PressOnRibbon(Tab, Caption);
  CheckWindowsOpened();
}

void TManualWalk::WhenWindowsOpen(std::vector<TWindowStep> Steps)
{
  // Reports and drops steps still waiting from an earlier call. A step that itself opens windows
  // should therefore use Press, with their steps further on in the same list; PressOpening there
  // would discard the rest of that list.
  CheckWindowsOpened();
  FSteps = std::move(Steps);
  FNextStep = 0;
  FActedOn.clear();
}

void TManualWalk::CheckWindowsOpened()
{
  // With 3 steps queued and 1 taken, 2 windows are reported.
  if (FNextStep < FSteps.size())
    Disagree(QStringLiteral("%1 of the windows the chapter opens did not open").arg(FSteps.size() - FNextStep));
  FSteps.clear();
  FNextStep = 0;
}

void TManualWalk::ChooseFileNext(const QString& File, int FilterIndex)
{
  // Must be queued before the command that opens the dialog; an unused choice stays for a later
  // one.
  FChoices.push_back({File, FilterIndex});
}

void TManualWalk::TypeFileName(QWidget& Dialog, const QString& File)
{
  auto* Files = qobject_cast<QFileDialog*>(&Dialog);
  if (Files == nullptr) {
    Disagree(QStringLiteral("%1 opened where a file window was to ask for %2")
                 .arg(WindowName(Dialog), QFileInfo(File).fileName()));
    // Closing it here also keeps the poll from reporting the same window again as left open.
    if (auto* Other = qobject_cast<QDialog*>(&Dialog))
      Other->reject();
    return;
  }
  // The directory goes first, because only the bare file name is typed and it is resolved against
  // that directory.
  Files->setDirectory(QFileInfo(File).absolutePath());
  Files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(File).fileName());
  // QFileDialog declares accept protected, so it is called through the meta-object.
  QMetaObject::invokeMethod(Files, "accept");
}
