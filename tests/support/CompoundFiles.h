#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct TCompoundStream {
  QString Name;
  QByteArray Bytes;
};

// An OLE compound file (version 3, sectors of 512 bytes) whose root storage
// holds Streams. Each stream is padded with zero bytes to 4096, the least a
// stream outside the mini stream holds, so that every one lies in sectors of
// its own; the file holds at most 64 KB.
QByteArray CompoundFile(QList<TCompoundStream> Streams);

// An .xlsx as a password encrypts it: a compound file of the key's
// description ("EncryptionInfo") and the encrypted package, of made-up bytes.
QByteArray EncryptedWorkbook();
