#include "MonkeyKeyboard.h"
#include "MonkeySecondStart.h"
#include "MonkeyVerdict.h"

#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Writes down each key and each input method's commit a widget receives.
class TReceivedKeys : public QObject {
public:
  QStringList Keys;

protected:
  bool eventFilter(QObject*, QEvent* Event) override
  {
    if (Event->type() == QEvent::KeyPress) {
      const auto* Key = static_cast<QKeyEvent*>(Event);
      if (Key->key() == Qt::Key_Return)
        Keys << "<Return>";
      else if (Key->key() == Qt::Key_Tab)
        Keys << "<Tab>";
      else if (Key->key() == Qt::Key_Space)
        Keys << "<Space>";
      else
        Keys << Key->text();
    } else if (Event->type() == QEvent::InputMethod) {
      Keys << "[" + static_cast<QInputMethodEvent*>(Event)->commitString() + "]";
    }
    return false;
  }
};

} // namespace

// A text arrives as a keyboard and an input method give it, so an editor gets
// it whole and Qt's test library is never asked for a key it lacks.
TEST(MonkeyKeyboard, TypesEveryTextAsTheProgramReceivesIt)
{
  const struct {
    QString Typed;
    bool InputMethod;
    QString Text;
    QString Received;
  } Cases[] = {
      {"ab\ncd", true, "ab\ncd", "a b <Return> c d"},
      {"a\r\nb", true, "a\nb", "a <Return> b"},
      {"\tx", true, "\tx", "<Tab> x"},
      {"Øre 12", true, "Øre 12", "[Ø] r e <Space> 1 2"},
      {"한글", true, "한글", "[한글]"},
      {"Zürich-Süd", false, "Zürich-Süd", "Z ü r i c h - S ü d"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Typed.toStdString());
    QPlainTextEdit Editor;
    Editor.setAttribute(Qt::WA_InputMethodEnabled, Case.InputMethod);
    Editor.show();
    TReceivedKeys Received;
    Editor.installEventFilter(&Received);
    EXPECT_EQ(TMonkeyKeyboard::Type(&Editor, Case.Typed), Case.Typed.size());
    EXPECT_EQ(Editor.toPlainText(), Case.Text);
    EXPECT_EQ(Received.Keys.join(' '), Case.Received);
  }
}

// An editor that closes on Return takes no more keys, as for a user.
TEST(MonkeyKeyboard, StopsWhereTheEditorCloses)
{
  QLineEdit Editor;
  QObject::connect(&Editor, &QLineEdit::returnPressed, &Editor, &QWidget::hide);
  Editor.show();
  EXPECT_EQ(TMonkeyKeyboard::Type(&Editor, "ab\ncd"), 3);
  EXPECT_EQ(Editor.text(), "ab");
}

// Only a run the program ended badly is put down to the program, work it
// threw away unasked by its name.
TEST(MonkeyVerdict, NamesTheMonkeysOwnFaultsApartFromTheProgramsFaults)
{
  const QByteArray Passed = "[  PASSED  ] 1 test.\n";
  const QByteArray TestLibraryAssert = "step 39: type \"ab\"\n"
                                       "ASSERT: \"false\" in file ./src/testlib/qasciikey.cpp, line 192\n";
  const struct {
    TMonkeyRunEnd End;
    QString Verdict;
  } Cases[] = {
      {{.Crashed = false, .ExitCode = 0, .Output = Passed, .Errors = ""}, ""},
      {{.Crashed = true, .ExitCode = 0, .Output = "", .Errors = TestLibraryAssert},
       "the monkey's own fault: Qt's test library refused a step "
       "(ASSERT: \"false\" in file ./src/testlib/qasciikey.cpp, line 192)"},
      {{.Crashed = true, .ExitCode = 0, .Output = "", .Errors = "the monkey's own fault: no key types U+0001\n"},
       "the monkey's own fault: no key types U+0001"},
      {{.Crashed = true,
        .ExitCode = 0,
        .Output = "",
        .Errors = "ASSERT: \"Page\" in file src/shell/uMain.cpp, line 9\n"},
       "the program crashed"},
      {{.Crashed = true, .ExitCode = 0, .Output = "", .Errors = "Segmentation fault\n"}, "the program crashed"},
      {{.Crashed = true,
        .ExitCode = 0,
        .Output = "",
        .Errors = "work lost without a question: the design a.kvf closed with its window\n"},
       "work lost without a question: the design a.kvf closed with its window"},
      {{.Crashed = false, .ExitCode = 1, .Output = "", .Errors = ""}, "the run ended with exit code 1"},
      {{.Crashed = false, .ExitCode = 0, .Output = "", .Errors = ""}, "the run did not take its steps"},
      {{.Crashed = false, .ExitCode = 0, .Output = Passed, .Errors = "ERROR: LeakSanitizer: detected memory leaks\n"},
       "a sanitizer reported a fault"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(MonkeyVerdict(Case.End), Case.Verdict) << Case.End.Errors.toStdString();
}

// The second start reaches the window listening with its file or the close
// request, and says when nobody listens, so a run never takes a hand-over
// that went nowhere for one the window survived.
TEST(MonkeySecondStart, ReachesTheWindowListening)
{
  const QString Channel =
      QDir::temp().filePath(QStringLiteral("vm-monkey-harness-%1").arg(QCoreApplication::applicationPid()));
  TSingleInstance Window(Channel);
  ASSERT_TRUE(Window.Listen());
  QSignalSpy Raised(&Window, &TSingleInstance::Raised);
  QSignalSpy CloseRequested(&Window, &TSingleInstance::CloseRequested);
  EXPECT_TRUE(MonkeySecondStart::HandOver(Channel, QStringLiteral("/tmp/a design 한글.kvz")));
  ASSERT_TRUE(Raised.wait());
  EXPECT_EQ(Raised.at(0).at(0).toString(), QStringLiteral("/tmp/a design 한글.kvz"));
  EXPECT_TRUE(MonkeySecondStart::HandOver(Channel, QString()));
  EXPECT_TRUE(CloseRequested.wait());
  EXPECT_FALSE(MonkeySecondStart::HandOver(Channel + QStringLiteral("-nobody"), QStringLiteral("/tmp/x.kvz")));
}
