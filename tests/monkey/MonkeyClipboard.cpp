/*
 * Puts the clipboard into one of three states, then presses one of four editing keys in a widget.
 * The contents are drawn first so that the step can name both, and the step is written before the
 * key goes out.
 */
#include "MonkeyClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {

struct TEditingKey {
  const char* Name;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
};

const TEditingKey EditingKeys[] = {
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    {"Delete", Qt::Key_Delete, Qt::NoModifier},
};

} // namespace

QString TMonkeyClipboard::Fill()
{
  QClipboard* Clipboard = QGuiApplication::clipboard();
  switch (FChoices.Below(3)) {
  case 0:
    Clipboard->clear();
    return QStringLiteral("nothing");
  case 1:
    Clipboard->setText(QStringLiteral("Pasted 한글 text"));
    return QStringLiteral("a text");
  default:
    // The clipboard takes ownership of the new object, so nothing here deletes it.
    Clipboard->setMimeData(new QMimeData);
    return QStringLiteral("data of no format");
  }
}

void TMonkeyClipboard::PressEditingKey(const QString& What, QWidget* Editor)
{
  const QString Holds = Fill();
  const TEditingKey& Key = EditingKeys[FChoices.Below(static_cast<int>(std::size(EditingKeys)))];
  FChoices.Step(QStringLiteral("press %1 in %2, the clipboard holding %3").arg(Key.Name, What, Holds));
  // Setting the focus or pressing the key can destroy the editor; this pointer then turns null and
  // the remaining events are skipped.
  const QPointer<QWidget> Pressed(Editor);
  Editor->setFocus(Qt::ShortcutFocusReason);
  // A key that closes the editor gets no release, as the editor is gone.
  if (Pressed)
    QTest::keyPress(Pressed, Key.Key, Key.Modifiers);
  if (Pressed)
    QTest::keyRelease(Pressed, Key.Key, Key.Modifiers);
}
