#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// One table of an HTML page: its name and its rows of cell texts.
struct THtmlTable {
  QString Name;
  QList<QStringList> Rows;
};

// Reads the tables of an HTML page into an open SQLite database, one table
// each, the way the HTML import of the Access engine lists them: named by
// the table's caption, else "Table1", "Table2", … by their order. The first
// row names the columns; every value is text. The page is decoded by its
// byte-order mark, else by the character set its head declares, else as UTF-8
// when it is valid UTF-8 and with the legacy code page when not. The file is
// only read.
class THtmlTableImporter {
public:
  // Throws EDatabaseError of kind UnreadableFormat, naming the file.
  static void Import(const QString& HtmlFile, QSqlDatabase& Target);

  // The outermost tables of Html with their cell texts: tags dropped,
  // character references replaced, white space folded; a table inside a
  // cell gives its texts to that cell, a cell spanning columns or rows its
  // text to every place it covers. Time and memory follow the length of
  // Html: spans asking for far more cells than that, and a table the page
  // never closes, throw EDatabaseError of kind UnreadableFormat.
  static QList<THtmlTable> ParseTables(const QString& Html);
};
