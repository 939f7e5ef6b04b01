#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class QSqlDatabase;

// Splits comma-separated text into rows as it is fed, so that a file is read
// a line at a time: fields split at commas outside double quotes, a doubled
// quote inside quotes standing for one; lines end with LF or CR LF. Each
// piece fed must end after a line feed, the last one excepted.
class TCsvRowReader {
public:
  explicit TCsvRowReader(std::function<void(QStringList& Row)> OnRow) : FOnRow(std::move(OnRow)) {}
  void Feed(QStringView Text);
  // The text ended; a quote that never closed throws EReadError naming its line.
  void Finish();

private:
  void EndField();
  void EndRow();

  std::function<void(QStringList& Row)> FOnRow;
  QStringList FRow;
  QString FField;
  bool FQuoted = false;
  // A quote opens a quoted field only at the field's start; inside an
  // unquoted field (5" disk) it is one of its characters.
  bool FFieldStarted = false;
  bool FRowHasContent = false;
  int FLine = 1;
  int FQuoteLine = 0;
};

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
