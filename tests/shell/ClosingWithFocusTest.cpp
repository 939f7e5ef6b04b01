#include "MainWindowPage.h"

#include "designer/view/KXDMemoBox.h"
#include "document/KXDLabel.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// A control the user types into or steps through: the kinds whose focus-out,
// editing-finished and change signals run handlers of the window.
bool IsInputControl(const QWidget* Control)
{
  return qobject_cast<const QLineEdit*>(Control) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(Control) != nullptr ||
         qobject_cast<const QComboBox*>(Control) != nullptr ||
         qobject_cast<const QAbstractSlider*>(Control) != nullptr ||
         qobject_cast<const QAbstractItemView*>(Control) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(Control) != nullptr || qobject_cast<const QTextEdit*>(Control) != nullptr;
}

QString Described(const QWidget* Control)
{
  QStringList Path;
  for (const QWidget* Step = Control; Step != nullptr; Step = Step->parentWidget())
    Path.prepend(Step->objectName().isEmpty() ? QString::fromLatin1(Step->metaObject()->className())
                                              : Step->objectName());
  return Path.join(QLatin1Char('/'));
}

// Brings the tab or stacked page that holds Control to the front, outermost first.
void ShowPagesHolding(QWidget* Control)
{
  QList<QWidget*> Chain;
  for (QWidget* Step = Control; Step != nullptr; Step = Step->parentWidget())
    Chain.prepend(Step);
  for (QWidget* Step : Chain) {
    auto* Stack = qobject_cast<QStackedWidget*>(Step->parentWidget());
    if (Stack == nullptr)
      continue;
    if (auto* Tabs = qobject_cast<QTabWidget*>(Stack->parentWidget()))
      Tabs->setCurrentWidget(Step);
    else
      Stack->setCurrentWidget(Step);
  }
}

// The main window closed and freed while a control still holds the keyboard
// focus, as when the user closes the window in the middle of typing.
class ClosingWithFocus : public TMainWindowPage {
protected:
  // A fresh window on a page whose one text is selected, so that the font and
  // position boxes are enabled.
  void OpenPageWithSelectedText()
  {
    Restart();
    AddPage(AddressStock());
    auto* Text = static_cast<TKXLabel*>(Page()->AdoptObject(std::make_unique<TKXLabel>(Page()->Page())));
    Text->SetObjectBounds(2, 2, 30, 8);
    Page()->UnselectAll();
    Page()->AddSelectedObject(Text);
    QApplication::processEvents();
  }

  // The window's input controls, without the parts a control is built of
  // (a spin box's line, a combo box's list).
  std::vector<QWidget*> InputControls() const
  {
    std::vector<QWidget*> Found;
    for (QWidget* Control : Window->findChildren<QWidget*>())
      if (IsInputControl(Control) && Control->focusPolicy() != Qt::NoFocus && !IsPartOfInputControl(Control))
        Found.push_back(Control);
    return Found;
  }

  static bool IsPartOfInputControl(const QWidget* Control)
  {
    for (const QWidget* Step = Control->parentWidget(); Step != nullptr; Step = Step->parentWidget())
      if (IsInputControl(Step))
        return true;
    return false;
  }

  // Gives Control the focus and starts typing in it where it takes text.
  static void FocusAndType(QWidget* Control)
  {
    ShowPagesHolding(Control);
    Control->window()->activateWindow();
    Control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (Control->isEnabled() &&
        (qobject_cast<QLineEdit*>(Control) != nullptr || qobject_cast<QAbstractSpinBox*>(Control) != nullptr ||
         qobject_cast<QComboBox*>(Control) != nullptr))
      QTest::keyClicks(Control, QStringLiteral("7"));
  }
};

// Freed while still shown, the window is hidden only as its last part goes:
// that is when the focused control loses the focus.
TEST_F(ClosingWithFocus, EveryInputControlMayHoldTheFocusWhenTheWindowGoes)
{
  OpenPageWithSelectedText();
  const size_t Count = InputControls().size();
  ASSERT_GT(Count, 10u);
  int Focused = 0;
  for (size_t Index = 0; Index < Count; ++Index) {
    OpenPageWithSelectedText();
    const std::vector<QWidget*> Controls = InputControls();
    ASSERT_EQ(Controls.size(), Count) << "a fresh window makes the same controls";
    QWidget* Control = Controls[Index];
    SCOPED_TRACE(Described(Control).toStdString());
    FocusAndType(Control);
    Focused += Control->hasFocus() ? 1 : 0;
    Window.reset();
  }
  EXPECT_GT(Focused, 10) << "the controls the test reaches really held the focus";
}

TEST_F(ClosingWithFocus, TextBeingTypedInPlaceWhenTheWindowCloses)
{
  for (const bool ClosedFirst : {true, false}) {
    SCOPED_TRACE(ClosedFirst ? "closed, then freed" : "freed while shown");
    Restart();
    TKXDesigner* Designer = AddPage(AddressStock());
    Window->activateWindow();
    Press("lbtnLabel");
    TKXMemoBox* Editor = Designer->MemoBox();
    ASSERT_NE(Editor, nullptr);
    QTest::keyClicks(Editor, QStringLiteral("typed"));
    ASSERT_TRUE(Editor->hasFocus());
    Window->Document().SetModified(false);
    if (ClosedFirst)
      Window->close();
    Window.reset();
  }
}

} // namespace
