#pragma once

#include <QByteArray>
#include <QClipboard>

// Text another program holds on the X clipboard or selection, asked for as
// UTF-8 on a connection of its own and measured before it is read: its size
// is known from the property it arrives in, or, sent in parts, from the size
// the other program declares and the parts counted as they come. Text past a
// bound is refused without being held; a window that reads it waits at most a
// few seconds for a program that does not answer.
class TXClipboardText {
public:
  enum class TState {
    // Not read: no X server, the program's own text, no other program holding
    // any, none offered as UTF-8, or no answer in time.
    Unread,
    Read,
    TooLong
  };

  // The text of Mode's selection, read unless it takes more than LongestBytes.
  static TXClipboardText Read(QClipboard::Mode Mode, qsizetype LongestBytes);

  TState State() const { return FState; }
  // The UTF-8 bytes read.
  const QByteArray& Utf8() const { return FUtf8; }
  // How many bytes the text takes: those read, or for text too long, those
  // declared or counted before it was given up.
  qsizetype Size() const { return FSize; }

private:
  TState FState = TState::Unread;
  QByteArray FUtf8;
  qsizetype FSize = 0;

  class TTransfer;
};
