#pragma once

#include "platform/db/CompanionFile.h"

#include <QHash>
#include <QString>

// The memo file (.dbt, or .fpt for FoxPro) beside a dBase table. A memo
// field holds only the number of the block its text starts at: dBase III
// writes blocks of 512 bytes and ends a text with 0x1A; dBase IV states its
// block size in the file's header and each text's length in the text's first
// block; FoxPro does the same with numbers in big-endian order.
class TDbaseMemoFile {
public:
  // TableFile is the .dbf, Version its first byte; the memo file is its
  // title with ".dbt" (".fpt" for FoxPro) in any case, in the same folder.
  // Texts are decoded with CodePage.
  TDbaseMemoFile(const QString& TableFile, unsigned char Version, int CodePage);

  // The memo text a field's stored block number points to; an empty or zero
  // block number is no memo. A memo file that is missing gives every memo
  // empty, the rest of the table being of use without them. Throws
  // EDatabaseError of kind UnreadableFormat, naming the table, when the block
  // lies outside the memo file. A text shared by several records is read once.
  QString Text(const QByteArray& BlockNumber);
  // The same for a block number kept as a number (Visual FoxPro).
  QString Text(qint64 Block);
  // Why memos were given empty: the memo file a memo was asked of is
  // missing; empty when none was.
  QString LeftOut() const;

private:
  void Open();
  QByteArray ReadDbase3(qint64 Start);
  QByteArray ReadDbase4(qint64 Start);
  QByteArray ReadFoxPro(qint64 Start);

  TMemoCompanion FMemos;
  bool FDbase4;
  bool FFoxPro;
  int FCodePage;
  bool FOpen = false;
  bool FMissing = false;
  qint64 FBlockBytes = 512;
  QHash<qint64, QString> FRead;
};
