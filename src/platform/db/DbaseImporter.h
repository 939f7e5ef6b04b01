#pragma once

#include <QString>

class QSqlDatabase;

// Reads a dBase table (.dbf) into an open SQLite database as one table named
// after the file's title ("list.dbf" gives "list"), the way the dBase driver
// of the Access engine names it. Character fields are decoded with the legacy
// code page, memo fields from the memo file beside it (TDbaseMemoFile);
// numeric, date and logical fields keep their types; deleted records are left
// out. The files are only read.
class TDbaseImporter {
public:
  // Throws EDatabaseError of kind UnreadableFormat, naming the file.
  static void Import(const QString& DbaseFile, QSqlDatabase& Target);
};
