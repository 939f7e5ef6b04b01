#include "MainWindowPage.h"

#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDSheet.h"
#include "document/KXDImage.h"
#include "document/KXDLabel.h"
#include "document/KXDRectangle.h"
#include "platform/PictureLoader.h"
#include "shell/uMainPendingCommands.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/PictureFiles.h"
#include "support/RecordingDesktopServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include <algorithm>
#include <functional>

namespace {

// What a user can see of the window: its picture, the boxes it showed and
// the dialogs it opened.
struct TWindowState {
  QImage Picture;
  qsizetype Messages = 0;
  int Dialogs = 0;
  bool operator==(const TWindowState&) const = default;
};

// A 1,000-pixel screen less a title bar.
constexpr int TallestDialogPx = 960;

// Closes every modal dialog and pop-up menu a command opens, as a user
// pressing Esc would, and counts them: opening one is what the command does.
// It measures each dialog on the way: one taller than the screen hides its
// buttons.
class TDialogCloser {
public:
  TDialogCloser()
  {
    FTimer.setInterval(30);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      QWidget* Open = QApplication::activeModalWidget();
      if (Open == nullptr)
        Open = QApplication::activePopupWidget();
      if (Open == nullptr)
        return;
      // A window that asks before it closes and stayed open was answered
      // Cancel: this time the user answers No.
      if (Open == FLastClosed)
        TestPresenter().QueueAnswer(TMessageAnswer::No);
      else
        ++Count;
      FLastClosed = Open;
      if (auto* Dialog = qobject_cast<QDialog*>(Open)) {
        Measure(*Dialog);
        Dialog->reject();
      } else
        Open->close();
    });
    FTimer.start();
  }

  int Count = 0;
  // "name: height" of every dialog that was taller than the screen.
  QStringList TooTall;

private:
  void Measure(const QDialog& Dialog)
  {
    // A maximised window takes the screen it is on; what it needs at least must fit.
    const int HeightPx = std::max(Dialog.minimumSizeHint().height(), Dialog.isMaximized() ? 0 : Dialog.height());
    if (HeightPx > TallestDialogPx)
      TooTall << QStringLiteral("%1: %2").arg(Dialog.objectName()).arg(HeightPx);
  }

  QTimer FTimer;
  QPointer<QWidget> FLastClosed;
};

class EnabledCommands : public TMainWindowPage {
protected:
  TDialogCloser FCloser;

  TWindowState State() const
  {
    // A dialog or menu the command opened is closed and counted first; then
    // a new window's panels are laid out.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr; },
        10000));
    QCoreApplication::processEvents();
    // A file dialog is answered by the test's chooser, and counts as a dialog;
    // a page the desktop's browser opens counts as one too.
    return {Window->grab().toImage(), TestPresenter().Shown().size(),
            FCloser.Count + static_cast<int>(TestFileChooser().Shown().size() + TestDesktop().Opened.size())};
  }

  // The window's commands a user can reach: ribbon items and panel buttons
  // that are not hidden. A ribbon item with a menu counts by its menu's items.
  QStringList ReachableEnabledCommands() const
  {
    QStringList Names;
    for (QAction* Action : Window->findChildren<QAction*>()) {
      if (Action->objectName().isEmpty() || !Action->isVisible() || !Action->isEnabled() || Action->menu() ||
          qobject_cast<QWidgetAction*>(Action) || (!Action->associatedObjects().isEmpty() && OnlyInPopupMenus(Action)))
        continue;
      Names << Action->objectName();
    }
    for (QPushButton* Button : Window->findChildren<QPushButton*>()) {
      if (!Button->objectName().isEmpty() && Reachable(Button) && Button->isEnabled() && !Button->menu())
        Names << Button->objectName();
    }
    Names.removeDuplicates();
    return Names;
  }

  // The page's pop-up menus take their items' state from the panel buttons
  // as they open; the buttons stand for them here.
  static bool OnlyInPopupMenus(const QAction* Action)
  {
    const QList<QObject*> Shown = Action->associatedObjects();
    return std::all_of(Shown.begin(), Shown.end(), [](const QObject* Where) {
      auto* Menu = qobject_cast<const QMenu*>(Where);
      return Menu != nullptr && OnlyInPopupMenus(Menu->menuAction());
    });
  }

  // Hidden itself or inside a hidden panel; a page behind its tab can be reached.
  bool Reachable(const QWidget* Control) const
  {
    for (const QWidget* Shown = Control; Shown != nullptr && Shown != Window.get(); Shown = Shown->parentWidget()) {
      if (Shown->isHidden() && !qobject_cast<QStackedWidget*>(Shown->parentWidget()))
        return false;
    }
    return true;
  }

  // A command is used where the user sees it: its ribbon tab or panel tab comes forward.
  void BringForward(const QString& Name)
  {
    if (QAction* Action = Window->Action(Name)) {
      for (QObject* Shown : Action->associatedObjects())
        if (auto* Button = qobject_cast<QWidget*>(Shown))
          BringForward(Button);
      return;
    }
    BringForward(Window->findChild<QPushButton*>(Name));
  }

  void BringForward(QWidget* Control)
  {
    for (QWidget* Shown = Control; Shown != nullptr && Shown != Window.get(); Shown = Shown->parentWidget()) {
      if (auto* Stack = qobject_cast<QStackedWidget*>(Shown->parentWidget()))
        Stack->setCurrentWidget(Shown);
    }
  }

  void Trigger(const QString& Name)
  {
    // A colour box is used through its button, not through the item that places it.
    if (QAction* Action = Window->Action(Name); Action != nullptr && !qobject_cast<QWidgetAction*>(Action)) {
      Action->trigger();
      return;
    }
    auto* Button = Window->findChild<QPushButton*>(Name);
    ASSERT_NE(Button, nullptr) << Name.toStdString();
    Button->click();
  }

  // A command before may have changed the view settings the window keeps.
  void StartAsNewUser()
  {
    Close();
    QDir(Folders.Path("config")).removeRecursively();
    Restart();
  }

  // Filled shapes that overlap, so that a change of their order shows: three
  // selected, unevenly spaced, with a fourth between them in the stacking order.
  void StartWithShapesSelected()
  {
    TKXDesigner* Designer = AddPage(AddressStock());
    const struct {
      long double LeftMM;
      long double TopMM;
      TColor Fill;
      bool Selected;
    } Shapes[] = {{5, 3, clRed, true}, {10, 6, clYellow, false}, {15, 8, clGreen, true}, {40, 12, clBlue, true}};
    for (const auto& Made : Shapes) {
      TKXGraphic* Shape = Designer->AdoptObject(std::make_unique<TKXRect>(Designer->Page()));
      Shape->SetObjectBounds(Made.LeftMM, Made.TopMM, 20, 8);
      Shape->SetBrush({Made.Fill, bsSolid});
      if (Made.Selected)
        Designer->AddSelectedObject(Shape);
    }
  }

  // A picture of four coloured quadrants, so that a turn or a flip shows.
  void StartWithPictureSelected()
  {
    TKXDesigner* Designer = AddPage(AddressStock());
    auto Picture = std::make_unique<TKXImage>(Designer->Page());
    Picture->SetPicture(DecodePicture(PictureFiles::Encoded(PictureFiles::Quadrants(80, 40), "PNG")));
    Picture->SetImageAlign(3);
    TKXGraphic* Shown = Designer->AdoptObject(std::move(Picture));
    Shown->SetObjectBounds(5, 3, 20, 10);
    Designer->AddSelectedObject(Shown);
  }
};

// The situations a window is in when each command is tried. Each is a case
// of its own, so that the three walks, each of which starts the window anew
// for every command, run side by side.
enum class TSituation { AtStartWithAStock, WithShapesSelected, WithAPictureSelected };

class EveryEnabledCommand : public EnabledCommands, public testing::WithParamInterface<TSituation> {
protected:
  void Prepare()
  {
    switch (GetParam()) {
    case TSituation::AtStartWithAStock:
      AddPage(AddressStock());
      break;
    case TSituation::WithShapesSelected:
      StartWithShapesSelected();
      break;
    case TSituation::WithAPictureSelected:
      StartWithPictureSelected();
      break;
    }
  }
};

TEST_P(EveryEnabledCommand, ChangesWhatTheUserSees)
{
  // Copies the current label onto the page's other labels, which shows when
  // the user moves to another label, not in the window as it stands.
  const QString ShowsOnOtherLabels = "btnNowPaste";
  StartAsNewUser();
  Prepare();
  const QStringList Commands = ReachableEnabledCommands();
  ASSERT_FALSE(Commands.isEmpty());
  for (const QString& Name : Commands) {
    SCOPED_TRACE(Name.toStdString());
    EXPECT_FALSE(PendingCommands::IsPending(Name));
    StartAsNewUser();
    Prepare();
    BringForward(Name);
    const TWindowState Before = State();
    Trigger(Name);
    const TWindowState After = State();
    TestPresenter().Reset();
    if (Name == ShowsOnOtherLabels)
      continue;
    EXPECT_FALSE(After == Before) << "an enabled command that changes nothing";
    if (After == Before)
      Before.Picture.save(QString(VM_TEST_OUTPUT_DIR "/shell_Unchanged_%1.png").arg(Name));
  }
  EXPECT_EQ(FCloser.TooTall, QStringList()) << "dialogs taller than a 1,000-pixel screen";
}

const char* NameOf(TSituation Situation)
{
  static const char* const Names[] = {"AtStartWithAStock", "WithShapesSelected", "WithAPictureSelected"};
  return Names[static_cast<int>(Situation)];
}

// A case is listed by its situation's name, not by the bytes of its parameter.
void PrintTo(TSituation Situation, std::ostream* Out)
{
  *Out << NameOf(Situation);
}

std::string SituationName(const testing::TestParamInfo<TSituation>& Info)
{
  return NameOf(Info.param);
}

INSTANTIATE_TEST_SUITE_P(Situations, EveryEnabledCommand,
                         testing::Values(TSituation::AtStartWithAStock, TSituation::WithShapesSelected,
                                         TSituation::WithAPictureSelected),
                         SituationName);

TEST_F(EnabledCommands, PictureCommandsFollowAPictureInTheSelection)
{
  const char* PictureCommands[] = {"lbtnImageEdit", "btnImageEdit", "lbtnImageInfo", "btnImageInfo",
                                   "lbtn90CW",      "btn90CW",      "lbtnHFlip",     "btnHFlip"};
  StartWithPictureSelected();
  for (const char* Name : PictureCommands)
    EXPECT_TRUE(Enabled(Name)) << Name;

  // A click on an empty part of the label leaves nothing selected.
  const TRect Label = Page()->Sheet().PaintBox().Bounds();
  const QPoint Empty(Label.Left + Page()->MM2PixelAtZoom(Page()->Zoom(), 55),
                     Label.Top + Page()->MM2PixelAtZoom(Page()->Zoom(), 20));
  QTest::mouseClick(Page()->viewport(), Qt::LeftButton, {}, Empty);
  ASSERT_TRUE(Page()->SelectedObjects().empty());
  for (const char* Name : PictureCommands)
    EXPECT_FALSE(Enabled(Name)) << Name;
}

TEST_F(EnabledCommands, ThePaintBucketGivesASelectedTextTheHighlightColour)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  auto* Text = static_cast<TKXLabel*>(Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page())));
  Text->SetObjectBounds(5, 3, 40, 10);
  Text->SetCaption("Bucket");
  Designer->AddSelectedObject(Text);
  ASSERT_TRUE(Text->Transparent());
  ASSERT_TRUE(Enabled("btnBGColor"));
  Press("btnBGColor");
  EXPECT_FALSE(Text->Transparent()) << "the bucket fills the text's box with the picker's colour";
  EXPECT_TRUE(Designer->Modified());
}

TEST_F(EnabledCommands, PendingCommandsStayOffWhateverIsSelected)
{
  StartWithShapesSelected();
  Window->SetEditMenuEnabled(true);
  Window->SetFontAttribMenuEnabled(true);
  for (const char* Name : {"btnFileSave", "lbtnDataFirst"})
    EXPECT_FALSE(Enabled(Name)) << Name;
}

TEST_F(EnabledCommands, YesInTheCloseQuestionOfANewDesignAsksForANameAndCancelKeepsTheWindow)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Designer->SetModified(true);
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  EXPECT_FALSE(Window->close());
  ASSERT_EQ(TestFileChooser().Shown().size(), 1);
  EXPECT_EQ(TestFileChooser().Shown().front().Title, "Save Design File");
  EXPECT_TRUE(Designer->Modified());
  Designer->SetModified(false);
}

} // namespace
