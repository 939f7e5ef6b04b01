#pragma once

#include "platform/db/CompanionFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The memo file (.mb) beside a Paradox table. A memo field keeps the start
// of its text in the record and, in its last ten bytes, where the whole text
// stands in the memo file, its length and a modification number; a text that
// fits in the record stays there. The memo file holds blocks of one long text
// and blocks shared by up to 64 short ones. pxlib's own reader of these files
// fails on every file, so they are read here, every position checked against
// the file.
class TParadoxMemoFile {
public:
  // TableFile is the .db; the memo file is its title with ".mb" in any case,
  // in the same folder.
  explicit TParadoxMemoFile(const QString& TableFile);

  // The bytes of the memo whose field is Field. Throws EDatabaseError of
  // kind UnreadableFormat, naming the table, when the memo file is missing or
  // does not hold what the field says. A text several fields point to is read
  // once.
  QByteArray Bytes(QByteArrayView Field);

private:
  QByteArray ReadAt(qint64 Offset, qint64 Count);
  QByteArray ReadLongText(qint64 Offset, qint64 Size);
  QByteArray ReadShortText(qint64 Offset, int Index, qint64 Size);
  [[noreturn]] void Damaged(const QString& Why) const;

  TMemoCompanion FMemos;
  QHash<quint32, QByteArray> FRead;
};
