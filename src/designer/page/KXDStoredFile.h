#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes before it is replaced, to put back when a later file of the
// same store fails or an edit is taken back.
struct TStoredFile {
  QString FileName;
  QByteArray Bytes;
  bool Existed = false;
};

TStoredFile RememberStoredFile(const QString& FileName);
void PutBackStoredFile(const TStoredFile& Old);
