/*
 * Sorts SQLite's error text into a TDbErrorKind by looking for known phrases in lowercase; the
 * first match wins, and text without one becomes Statement.
 */
#include "platform/db/DbError.h"

TDbErrorKind ClassifySqliteError(const QString& DriverText)
{
  const QString text = DriverText.toLower();
  if (text.contains(QLatin1String("no such table")))
    return TDbErrorKind::NoSuchTable;
  // A read-only or unopenable file also counts as Locked, not ReadOnly.
  if (text.contains(QLatin1String("locked")) || text.contains(QLatin1String("busy")) ||
      text.contains(QLatin1String("readonly")) || text.contains(QLatin1String("unable to open")))
    return TDbErrorKind::Locked;
  if (text.contains(QLatin1String("encrypted")))
    return TDbErrorKind::PasswordProtected;
  if (text.contains(QLatin1String("not a database")) || text.contains(QLatin1String("malformed")))
    return TDbErrorKind::UnreadableFormat;
  return TDbErrorKind::Statement;
}
