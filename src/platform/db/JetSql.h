#pragma once

#include <QString>
#include <QStringList>

// Turns the Access (Jet/ACE) SQL that callers write into SQLite statements:
// bracketed and double-quoted forms, Access type names, TOP, SELECT … INTO,
// several columns in one ALTER TABLE, True/False as −1/0, #date# literals, &
// for joining texts and the few Access functions in use. Parameters (:Name, ?)
// pass through for binding. One Access statement may become several.
class TJetSql {
public:
  static QStringList Translate(const QString& JetStatement);

  // A name from a user or a file as a bracketed Access identifier; a "]" in it
  // is doubled, so the name can never end the bracket early.
  static QString QuoteName(const QString& Name);

  // The same name quoted for a statement written in SQLite's own dialect.
  static QString NativeName(const QString& Name);

  // The SQLite column declaration for an Access type such as "VARCHAR(30)",
  // "LONG" or "AUTOINCREMENT".
  static QString ColumnType(const QString& AccessType);

  // True when the statement only reads (a SELECT without INTO).
  static bool IsQuery(const QString& JetStatement);
};
