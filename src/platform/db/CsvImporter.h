#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// Reads a comma-separated text into an open SQLite database as one table
// named after the file's title with "#csv" appended ("list.csv" gives
// "list#csv"), the way the text driver of the Access engine names it. The
// first row names the columns; every value is text, so that numbers with
// leading zeros keep them. The file is only read.
class TCsvImporter {
public:
  // Throws EDatabaseError of kind UnreadableFormat.
  static void Import(const QString& CsvFile, QSqlDatabase& Target);

  // "list.csv" gives "list#csv".
  static QString TableName(const QString& CsvFile);

  // The rows of Text: fields split at commas outside double quotes, a doubled
  // quote inside quotes standing for one; lines end with LF or CR LF. A quote
  // that never closes throws EReadError naming its line.
  static QList<QStringList> ParseRows(const QString& Text);
};
