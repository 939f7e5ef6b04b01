#pragma once

#include <QString>

class QSqlDatabase;

// Reads every user table of a genuine Access file (.mdb, .accdb) through
// mdbtools into an open SQLite database, with Access column types kept as
// declarations. The Access file is only read.
class TAccessImporter {
public:
  // Throws EDatabaseError: UnreadableFormat when mdbtools cannot read the
  // file, PasswordProtected when it carries a database password.
  static void Import(const QString& AccessFile, QSqlDatabase& Target);
};
