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
  // Not connected when it cannot be made or read: the user is told once why
  // the recent lists stay empty.
  static TDbConnection& Tables();
};
