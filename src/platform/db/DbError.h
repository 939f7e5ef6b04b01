#pragma once

#include "platform/Exceptions.h"

// Why a database operation failed, so that callers choose their message by
// kind instead of reading the driver's text.
enum class TDbErrorKind {
  MissingFile,       // the data file does not exist
  Locked,            // another program holds the file, or it may not be opened for writing
  PasswordProtected, // the file carries a database password or is encrypted
  UnreadableFormat,  // not a database this system can read
  ReaderMissing,     // the reader of this kind of file is not installed
  NoSuchTable,       // a statement names a table the file does not hold
  NoSuchField,       // a dataset was asked for a field it does not have
  ReadOnly,          // a change to a file that is only read (the user declined the conversion)
  Stopped,           // the user stopped reading the file
  Statement          // any other error of a statement
};

class EDatabaseError : public EKXError {
public:
  EDatabaseError(TDbErrorKind Kind, const QString& Message) : EKXError(Message), FKind(Kind) {}
  TDbErrorKind Kind() const { return FKind; }

private:
  TDbErrorKind FKind;
};

// Sorts a driver's error text into a kind.
TDbErrorKind ClassifySqliteError(const QString& DriverText);
