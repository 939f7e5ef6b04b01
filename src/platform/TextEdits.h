#pragma once

#include <QMimeData>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>
#include <type_traits>

class QWidget;

// Whether pasted or dropped data holds anything a text editor could insert.
// The text control of Qt 6.4 reads the first format of what it is given
// without asking whether there is one, and ends the program on data without
// any: what an empty clipboard hands over (after login, or once the program
// copied from has quit).
bool HoldsInsertableData(const QMimeData* Source);

// The longest text, in UTF-16 code units, that a paste or drop may leave in a
// text editor. A label is at most a sheet, and a sheet in the smallest
// readable type holds well under this; no barcode symbol encodes a tenth of
// it. Without a bound a wrong Ctrl+V of a log or a sheet's column (tens of
// megabytes) holds the window for minutes and takes gigabytes.
constexpr qsizetype LongestPastedText = 65536;

// A paste or drop of Source measured before it is inserted: how many
// characters it would insert, rich text counted by its plain text, and markup
// that would take the window long to read as longer than any text an editor
// takes. Plain text another program holds on the X clipboard is measured
// before it is read, and text past any editor's limit is never read whole;
// text that was read comes with it, for the paste to insert without reading
// it again.
struct TMeasuredPaste {
  qsizetype Length = 0;
  std::unique_ptr<QMimeData> ReadText;
};
TMeasuredPaste MeasurePaste(const QMimeData* Source, bool AcceptsRichText);

// Tells the user, once the paste's handler has returned, that a paste was
// refused because the editor's text would have grown to Length characters.
void RefuseTooLongPaste(QWidget* Editor, qsizetype Length);

// One-line boxes hold at most 32,767 characters unless the program sets a
// limit of its own, and would cut a longer paste there without a word.
// Installed on the application, this refuses such a paste into any one-line
// box with a word, inserting nothing: by Ctrl+V or Shift+Insert, the box's
// context menu, the middle button or a drop. A box given a limit of its own
// (a postal code, a code of six digits) takes what fits, as it always did.
class TOneLinePasteGuard : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// A text editor of the program: Ctrl+V or a drop of data without formats
// inserts nothing, and Paste is not offered for it; a paste or drop that
// would make its text longer than LongestPastedText is refused with a word.
template <class TEdit> class TPasteGuardedEdit : public TEdit {
public:
  using TEdit::TEdit;

protected:
  bool canInsertFromMimeData(const QMimeData* Source) const override
  {
    return HoldsInsertableData(Source) && TEdit::canInsertFromMimeData(Source);
  }
  void insertFromMimeData(const QMimeData* Source) override
  {
    if (!HoldsInsertableData(Source))
      return;
    const QTextCursor Cursor = this->textCursor();
    const qsizetype Kept = this->document()->characterCount() - 1 - (Cursor.selectionEnd() - Cursor.selectionStart());
    const TMeasuredPaste Pasted = MeasurePaste(Source, AcceptsRichText());
    const qsizetype Length = Kept + Pasted.Length;
    if (Length > LongestPastedText) {
      RefuseTooLongPaste(this, Length);
      return;
    }
    TEdit::insertFromMimeData(Pasted.ReadText ? Pasted.ReadText.get() : Source);
  }

private:
  bool AcceptsRichText() const
  {
    if constexpr (std::is_base_of_v<QTextEdit, TEdit>)
      return this->acceptRichText();
    else
      return false;
  }
};

using TKXTextEdit = TPasteGuardedEdit<QTextEdit>;
using TKXPlainTextEdit = TPasteGuardedEdit<QPlainTextEdit>;
