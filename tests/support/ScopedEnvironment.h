#pragma once

#include <QByteArray>
#include <QtGlobal>

// An environment variable, as the user's session sets it (LC_ALL for the
// locale, the XDG folders for the desktop's applications).
class TScopedEnvironment {
public:
  TScopedEnvironment(const char* Name, const QByteArray& Value)
      : FName(Name), FWasSet(qEnvironmentVariableIsSet(Name)), FKept(qgetenv(Name))
  {
    qputenv(Name, Value);
  }
  ~TScopedEnvironment()
  {
    if (FWasSet)
      qputenv(FName, FKept);
    else
      qunsetenv(FName);
  }
  TScopedEnvironment(const TScopedEnvironment&) = delete;
  TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
  const char* FName;
  bool FWasSet;
  QByteArray FKept;
};

// The locale the user's session names for the character type.
class TScopedLocaleEnvironment : public TScopedEnvironment {
public:
  explicit TScopedLocaleEnvironment(const QByteArray& Locale) : TScopedEnvironment("LC_ALL", Locale) {}
};
