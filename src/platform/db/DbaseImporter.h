#pragma once

#include <QString>

class QSqlDatabase;
class TWorksheet;

// Reads a dBase table (.dbf) into an open SQLite database as one table named
// after the file's title ("list.dbf" gives "list"), the way the dBase driver
// of the Access engine names it. Texts are decoded with the code page the
// table names (DbaseCodePage), memo fields read from the memo file beside it
// (TDbaseMemoFile); numeric, date and logical fields and FoxPro's binary
// numbers and date-times keep their types, and an empty field is empty;
// deleted records are left out. The files are only read.
class TDbaseImporter {
public:
  // Throws EDatabaseError of kind UnreadableFormat, naming the file.
  static void Import(const QString& DbaseFile, QSqlDatabase& Target);

  // The table as a sheet of values, its first row the field names. Throws
  // as Import does.
  static TWorksheet ReadTable(const QString& DbaseFile);
};
