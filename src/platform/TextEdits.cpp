#include "platform/TextEdits.h"

#include "platform/MessagePresenter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMimeData>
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

} // namespace

bool HoldsInsertableData(const QMimeData* Source)
{
  return Source != nullptr && !Source->formats().isEmpty();
}

qsizetype PastedLength(const QMimeData* Source, bool AcceptsRichText)
{
  if (AcceptsRichText) {
    const qsizetype Markup = RichMarkupSize(Source);
    if (Markup > LongestReadMarkup || (Markup > 0 && !Source->hasText()))
      return Markup;
  }
  return Source->text().size();
}

void RefuseTooLongPaste(QWidget* Editor, qsizetype Length)
{
  const QLocale English(QLocale::English);
  const QString Text = QStringLiteral("The text cannot be pasted: a text holds at most %1 characters, and with what "
                                      "is pasted it would hold %2.")
                           .arg(English.toString(LongestPastedText), English.toString(Length));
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
