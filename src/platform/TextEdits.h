#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

// Whether pasted or dropped data holds anything a text editor could insert.
// The text control of Qt 6.4 reads the first format of what it is given
// without asking whether there is one, and ends the program on data without
// any: what an empty clipboard hands over (after login, or once the program
// copied from has quit).
bool HoldsInsertableData(const QMimeData* Source);

// A text editor of the program: Ctrl+V or a drop of data without formats
// inserts nothing, and Paste is not offered for it.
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
    if (HoldsInsertableData(Source))
      TEdit::insertFromMimeData(Source);
  }
};

using TKXTextEdit = TPasteGuardedEdit<QTextEdit>;
using TKXPlainTextEdit = TPasteGuardedEdit<QPlainTextEdit>;
