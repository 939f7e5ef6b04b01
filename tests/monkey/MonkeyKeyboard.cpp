/*
 * Sends a text to a widget from front to back as key and input method events. Each turn of the
 * loop in Type picks one route for what stands at the index, a single key or a composed run, and
 * moves the index past it, so the index is also the count returned.
 */
#include "MonkeyKeyboard.h"

#include "MonkeyVerdict.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {

bool OnUsKeyboard(QChar Letter)
{
  return Letter.unicode() >= 0x20 && Letter.unicode() < 0x7f;
}

// The characters from Start that an input method commits together: the run
// of letters beyond ASCII.
qsizetype ComposedRun(const QString& Text, qsizetype Start)
{
  // Both halves of a surrogate pair lie above 0x80, so a run from its start keeps the pair whole.
  // From 0 the run is 1 in "Øre" and 2 in "한글".
  qsizetype End = Start;
  while (End < Text.size() && Text[End].unicode() >= 0x80)
    ++End;
  return End - Start;
}

void Commit(QWidget* Target, const QString& Letters)
{
  if (Target->testAttribute(Qt::WA_InputMethodEnabled)) {
    QInputMethodEvent Event;
    Event.setCommitString(Letters);
    QCoreApplication::sendEvent(Target, &Event);
    return;
  }
  for (const QChar Letter : Letters)
    QTest::sendKeyEvent(QTest::Click, Target, Qt::Key_unknown, QString(Letter), Qt::NoModifier);
}

} // namespace

int TMonkeyKeyboard::Type(QWidget* Target, const QString& Text)
{
  const QPointer<QWidget> Typing(Target);
  qsizetype At = 0;
  while (At < Text.size()) {
    // Asked before each key, as the one before may have hidden or deleted the widget: "ab\ncd"
    // into an editor that hides on Return gives 3.
    if (!Typing || !Typing->isVisible())
      break;
    const QChar Letter = Text[At];
    if (Letter == '\r' || Letter == '\n') {
      // A line break typed on Windows' terms is still one press of Return.
      At += Text.mid(At, 2) == QStringLiteral("\r\n") ? 2 : 1;
      QTest::sendKeyEvent(QTest::Click, Typing, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    } else if (Letter == '\t') {
      ++At;
      QTest::sendKeyEvent(QTest::Click, Typing, Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier);
    } else if (OnUsKeyboard(Letter)) {
      ++At;
      QTest::keyClick(Typing, Letter.toLatin1());
    } else if (const qsizetype Run = ComposedRun(Text, At); Run > 0) {
      Commit(Typing, Text.mid(At, Run));
      At += Run;
    } else {
      MonkeyOwnFault(QStringLiteral("no key types the character U+%1").arg(Letter.unicode(), 4, 16, QChar('0')));
    }
  }
  return static_cast<int>(At);
}
