#include "platform/TextEdits.h"

#include "platform/MessagePresenter.h"
#include "platform/XClipboardText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Markup up to this size is read in a moment; more would hold the window
// while its text is laid out, whatever that text's length.
constexpr qsizetype LongestReadMarkup = 8 * LongestPastedText;

// The size of the markup a rich-text editor would read from Source, in bytes;
// 0 when it would take the plain text.
qsizetype RichMarkupSize(const QMimeData* Source)
{
  const QStringList Formats = Source->formats();
  if (Formats.first() == QLatin1String("text/markdown"))
    return Source->data(Formats.first()).size();
  if (Source->hasFormat(QStringLiteral("application/x-qrichtext")))
    return Source->data(QStringLiteral("application/x-qrichtext")).size();
  if (Source->hasHtml())
    return Source->data(QStringLiteral("text/html")).size();
  return 0;
}

// Text up to this many bytes is decoded to be counted; a UTF-8 character
// takes at most three bytes per UTF-16 unit, so longer text is past any limit
// of an editor whatever it holds.
constexpr qsizetype LongestDecodedText = 3 * LongestPastedText;

// The UTF-16 length of UTF-8 Bytes, without decoding them: a unit for each
// character, two for one past the basic plane.
qsizetype Utf16Length(const QByteArray& Bytes)
{
  qsizetype Units = 0;
  for (const char Byte : Bytes) {
    const auto Unsigned = static_cast<unsigned char>(Byte);
    Units += (Unsigned & 0xC0) != 0x80 ? 1 : 0;
    Units += Unsigned >= 0xF0 ? 1 : 0;
  }
  return Units;
}

// The plain text of Source as UTF-8 bytes. Another program's X clipboard
// offers text as plain text, which Qt decodes and encodes again, holding
// three times its size at once; most programs also offer it declared as
// UTF-8, which arrives as the bytes sent and is held once.
QByteArray PlainTextBytes(const QMimeData* Source)
{
  const QString DeclaredUtf8 = QStringLiteral("text/plain;charset=utf-8");
  return Source->data(Source->hasFormat(DeclaredUtf8) ? DeclaredUtf8 : QStringLiteral("text/plain"));
}

// Text another program hands over arrives as bytes, and decoding would copy
// it at twice their size: text of many megabytes is counted in its bytes.
qsizetype PlainTextLength(const QMimeData* Source)
{
  const QByteArray Bytes = PlainTextBytes(Source);
  return Bytes.size() > LongestDecodedText ? Utf16Length(Bytes) : Source->text().size();
}

// Another program's text on the X clipboard or selection that Source stands
// for, read unless it is past any editor's limit.
TXClipboardText ForeignText(const QMimeData* Source)
{
  const QClipboard* Clipboard = QGuiApplication::clipboard();
  if (Source == Clipboard->mimeData(QClipboard::Clipboard))
    return TXClipboardText::Read(QClipboard::Clipboard, LongestDecodedText);
  if (Clipboard->supportsSelection() && Source == Clipboard->mimeData(QClipboard::Selection))
    return TXClipboardText::Read(QClipboard::Selection, LongestDecodedText);
  return {};
}

// Qt's limit of a one-line box that was given none of its own.
constexpr int UnsetLineLimit = 32767;

void TellTooLongPaste(QWidget* Editor, const QString& Text)
{
  // The box waits for the event loop: an editor typed in place ends when it
  // loses the focus, which a box shown from inside its own paste would take.
  const QPointer<QWidget> Owner(Editor->window());
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [Owner, Text] {
        PresentMessage(Owner, QStringLiteral("Warning"), Text, TMessageIcon::Warning, TMessageButtons::Ok);
      },
      Qt::QueuedConnection);
}

// A one-line box left at Qt's limit, which would cut a longer paste there.
bool CutsPastesSilently(const QLineEdit& Edit)
{
  return !Edit.isReadOnly() && Edit.maxLength() == UnsetLineLimit;
}

// Whether pasting Source into Edit is refused, the user told why. A paste
// replaces the selection; a drop inserts beside it.
bool RefusedInOneLine(QLineEdit& Edit, const QMimeData* Source, bool ReplacesSelection = true)
{
  if (Source == nullptr || !Source->hasText())
    return false;
  const qsizetype Replaced = ReplacesSelection ? Edit.selectedText().size() : 0;
  const qsizetype Length = Edit.text().size() - Replaced + MeasurePaste(Source, false).Length;
  if (Length <= Edit.maxLength())
    return false;
  const QLocale English(QLocale::English);
  TellTooLongPaste(&Edit, QStringLiteral("The text cannot be pasted: this box holds at most %1 characters, and with "
                                         "what is pasted it would hold %2.")
                              .arg(English.toString(Edit.maxLength()), English.toString(Length)));
  return true;
}

// The box's own context menu pastes through the same check as its keys: its
// Paste item, found by the paste Qt connected it to by name, is connected
// anew.
void GuardPasteItemOf(QMenu& Menu)
{
  auto* Edit = qobject_cast<QLineEdit*>(Menu.parent());
  if (Edit == nullptr)
    return;
  for (QAction* Item : Menu.actions())
    if (QObject::disconnect(Item, SIGNAL(triggered()), Edit, SLOT(paste())))
      QObject::connect(Item, &QAction::triggered, Edit, [Edit] {
        if (!CutsPastesSilently(*Edit) || !RefusedInOneLine(*Edit, QApplication::clipboard()->mimeData()))
          Edit->paste();
      });
}

// A drop the box would cut is refused; the box's drop cursor goes back to
// where its text cursor was, as when the drag leaves it.
bool RefusedDrop(QLineEdit& Edit, QDropEvent& Drop)
{
  if (!RefusedInOneLine(Edit, Drop.mimeData(), false))
    return false;
  Drop.setDropAction(Qt::IgnoreAction);
  Drop.ignore();
  QDragLeaveEvent Leave;
  QCoreApplication::sendEvent(&Edit, &Leave);
  return true;
}

} // namespace

bool TOneLinePasteGuard::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::Show) {
    if (auto* Menu = qobject_cast<QMenu*>(Watched))
      GuardPasteItemOf(*Menu);
    return false;
  }
  auto* Edit = qobject_cast<QLineEdit*>(Watched);
  if (Edit == nullptr || !CutsPastesSilently(*Edit))
    return false;
  switch (Event->type()) {
  case QEvent::KeyPress:
    return static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Paste) &&
           RefusedInOneLine(*Edit, QApplication::clipboard()->mimeData());
  case QEvent::MouseButtonRelease:
    return static_cast<QMouseEvent*>(Event)->button() == Qt::MiddleButton &&
           QApplication::clipboard()->supportsSelection() &&
           RefusedInOneLine(*Edit, QApplication::clipboard()->mimeData(QClipboard::Selection));
  case QEvent::Drop:
    return RefusedDrop(*Edit, *static_cast<QDropEvent*>(Event));
  default:
    return false;
  }
}

bool HoldsInsertableData(const QMimeData* Source)
{
  return Source != nullptr && !Source->formats().isEmpty();
}

TMeasuredPaste MeasurePaste(const QMimeData* Source, bool AcceptsRichText)
{
  const qsizetype Markup = AcceptsRichText ? RichMarkupSize(Source) : 0;
  if (Markup > LongestReadMarkup || (Markup > 0 && !Source->hasText()))
    return {Markup, nullptr};
  if (Markup == 0 && Source->hasText()) {
    const TXClipboardText Foreign = ForeignText(Source);
    if (Foreign.State() == TXClipboardText::TState::TooLong)
      return {Foreign.Size(), nullptr};
    if (Foreign.State() == TXClipboardText::TState::Read) {
      auto Text = std::make_unique<QMimeData>();
      Text->setText(QString::fromUtf8(Foreign.Utf8()));
      const qsizetype Length = Text->text().size();
      return {Length, std::move(Text)};
    }
  }
  return {PlainTextLength(Source), nullptr};
}

void RefuseTooLongPaste(QWidget* Editor, qsizetype Length)
{
  const QLocale English(QLocale::English);
  TellTooLongPaste(Editor, QStringLiteral("The text cannot be pasted: a text holds at most %1 characters, and with "
                                          "what is pasted it would hold %2.")
                               .arg(English.toString(LongestPastedText), English.toString(Length)));
}
