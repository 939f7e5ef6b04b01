/*
 * Runs the special-character command against different selections and checks either the message it
 * gives or the text it changes. Unsuitable selections must end in exactly one message and no
 * window. With a single label being typed into, the command first ends the typing, then opens its
 * window, and the chosen character lands in the label's caption.
 */
#include "MainWindowPage.h"

#include "designer/view/KXDMemoBox.h"
#include "designer/view/KXDObjectCreation.h"
#include "document/KXDLabel.h"
#include "document/KXDVLabel.h"
#include "editors/UJSpecialCharacter.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

class SpecialCharacterCommand : public TMainWindowPage {
protected:
  // The special-character command, hidden on the ribbon, run as if it were shown.
  void RunCommand() { Window->Action("lbtnSpecialCharacter")->trigger(); }

  void Select(std::initializer_list<TKXGraphic*> Objects)
  {
    // AddSelectedObject adds to the selection, so what an earlier case left must go first.
    Page()->UnselectAll();
    for (TKXGraphic* Object : Objects)
      Page()->AddSelectedObject(Object);
  }
};

TEST_F(SpecialCharacterCommand, OnlyOneSelectedPlainTextOpensTheWindow)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  // The page takes ownership of adopted objects, and the pointers kept here only refer to them.
  TKXGraphic* Text = Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page()));
  TKXGraphic* Box = Designer->Creation().AddObject(TObjectType::otRect, {10, 60, 150, 90});
  // A TKXVLabel is refused just like the rectangle, although it is a text class.
  TKXGraphic* Vertical = Designer->AdoptObject(std::make_unique<TKXVLabel>(Designer->Page()));
  ASSERT_TRUE(Text && Box && Vertical);
  const struct {
    std::initializer_list<TKXGraphic*> Selection;
    const char* Message;
  } Cases[] = {
      {{}, "Try again after clicking on the string object."},
      {{Text, Box}, "Please select only one string object."},
      {{Box}, "Only horizontal / vertical string objects are available."},
      {{Vertical}, "Only horizontal / vertical string objects are available."},
  };
  // A window opened by mistake is closed again, so that the test ends.
  bool Opened = false;
  // A modal window runs its own event loop, in which this timer still fires. It can therefore
  // close a window while RunCommand is waiting for it.
  QTimer Watch;
  QObject::connect(&Watch, &QTimer::timeout, [&Opened] {
    if (auto* Window = qobject_cast<TfrmJSpecialCharacter*>(QApplication::activeModalWidget())) {
      Opened = true;
      Window->reject();
    }
  });
  Watch.start(10);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Message);
    Select(Case.Selection);
    // Messages pile up in the presenter, so it is emptied for each case to make the count of one
    // meaningful.
    TestPresenter().Reset();
    RunCommand();
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().front().Text, QString::fromLatin1(Case.Message));
  }
  EXPECT_FALSE(Opened);
}

TEST_F(SpecialCharacterCommand, TypingEndsAndTheChosenCharacterJoinsTheText)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->activateWindow();
  Press("lbtnLabel");
  ASSERT_EQ(Designer->ObjectCount(), 1);
  auto* Label = dynamic_cast<TKXLabel*>(Designer->Objects().back().get());
  ASSERT_NE(Label, nullptr);
  ASSERT_TRUE(Label->Editing);
  QTest::keyClicks(Designer->MemoBox(), QStringLiteral("Tel "));

  // Starts as true so that the check below also fails if the window never opens.
  bool EditingWhileOpen = true;
  WhenDialogShows([&](QDialog& Dialog) {
    // Read while the window is open, since reading it afterwards would not show when the typing
    // ended.
    EditingWhileOpen = Label->Editing;
    auto& Window = dynamic_cast<TfrmJSpecialCharacter&>(Dialog);
    // Row 0, column 11 holds the ℡ expected in the caption below.
    Window.SgFontKi->setCurrentCell(0, 11);
    QTest::mouseClick(Window.btnInput, Qt::LeftButton);
    // Inserting a character leaves the window open, so it is closed separately to let RunCommand
    // return.
    QTest::mouseClick(Window.btnClose, Qt::LeftButton);
  });
  RunCommand();
  EXPECT_FALSE(EditingWhileOpen);
  EXPECT_TRUE(Label->Visible());
  EXPECT_EQ(Label->Caption(), QStringLiteral("Tel ℡"));
  ASSERT_EQ(Designer->SelectedObjects().size(), 1u);
  EXPECT_TRUE(Designer->IsObjectSelected(Label));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

} // namespace
