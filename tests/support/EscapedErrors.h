#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <utility>

// The errors the test program's application caught escaping an event handler
// during the running test. A test that provokes one takes it; any left when
// the test ends fail it, since the program would have shown them to a user.
class TEscapedErrors {
public:
  void Add(const QString& Message)
  {
    const QMutexLocker Lock(&FMutex);
    FMessages.append(Message);
  }
  QStringList Take()
  {
    const QMutexLocker Lock(&FMutex);
    return std::exchange(FMessages, {});
  }

private:
  QMutex FMutex;
  QStringList FMessages;
};

inline TEscapedErrors& EscapedErrors()
{
  static TEscapedErrors Errors;
  return Errors;
}
