#pragma once

#include <QString>

class TDbConnection;

// The user's own tables (recent design files, data files and label stocks,
// table TA400) in a database of the user's data folder: the catalogue beside
// the program is only read, and may not be the user's to write.
class TKXUserDatabase {
public:
  // The file of the current user's database.
  static QString FileName();

  // The connection to it, opened (the file made when missing) with its table.
  // A file that cannot be read or written is set aside and a fresh one made;
  // one held by another program, or that cannot be replaced, is left and the
  // connection stays closed for the run. Either way the user is told once.
  static TDbConnection& Tables();

  // A change or a read of the tables failed for Reason: the user is told once
  // and the lists are not kept for the rest of the run, so no command fails
  // for what is only a convenience.
  static void Lost(const QString& Reason);
};
