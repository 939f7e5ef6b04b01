#pragma once

#include <QString>

class QSqlDatabase;
class TWorksheet;

// Reads a Paradox table (.db) into an open SQLite database as one table named
// after the file's title ("list.db" gives "list"), the way the Paradox driver
// of the Access engine names it. Alpha and memo fields are decoded with the
// code page the table's header names (the legacy one when it names none), long memos read from the memo file beside the
// table
// (".mb"); numbers, dates, times and logical fields keep their types, and an
// empty one is empty. The files are only read.
class TParadoxImporter {
public:
  // Throws EDatabaseError of kind UnreadableFormat (PasswordProtected for an
  // encrypted table), naming the file.
  static void Import(const QString& ParadoxFile, QSqlDatabase& Target);

  // The table as a sheet of values, its first row the field names. pxlib is
  // not made for damaged files: a trial read in a child process finds out
  // those it would crash or loop on.
  static TWorksheet ReadTable(const QString& ParadoxFile);
};
