#pragma once

#include <QString>

#include <stdexcept>

// Base of the errors that reach callers as exceptions; Message() keeps the
// text as the user should read it.
class EKXError : public std::runtime_error {
public:
  explicit EKXError(const QString& Message) : std::runtime_error(Message.toStdString()), FMessage(Message) {}
  const QString& Message() const { return FMessage; }

private:
  QString FMessage;
};

// What the user reads about a data file locked by a password, whatever kind
// of file it is: the program never asks for a password to read one.
inline QString PasswordProtectedFileMessage()
{
  return QStringLiteral("The original file has a password or cannot be converted.");
}

// A stream ended early or held bytes that do not decode.
class EReadError : public EKXError {
public:
  using EKXError::EKXError;
};

class EWriteError : public EKXError {
public:
  using EKXError::EKXError;
};

// A text that cannot be converted to or from its code page.
class EConvertError : public EKXError {
public:
  using EKXError::EKXError;
};

// An archive that cannot be read or written, or an entry that may not be unpacked.
class EZipError : public EKXError {
public:
  using EKXError::EKXError;
};
