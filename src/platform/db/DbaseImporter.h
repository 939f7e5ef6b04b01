#pragma once

#include "platform/sheet/Workbook.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

// A dBase table read as a sheet of values, its first row the field names,
// and the parts of it left out because they cannot be read.
struct TDbaseTable {
  TWorksheet Sheet;
  QStringList LeftOut;
};

// Where a dBase table's records keep the texts of its character fields
// (their places in a record, blanks around a text being no part of it), and
// the code page the importer reads them in.
struct TDbaseTextLayout {
  qint64 FirstRecord = 0;
  qint64 RecordLength = 0;
  qint64 Records = 0;
  struct TField {
    qsizetype Offset = 0;
    qsizetype Width = 0;
  };
  QList<TField> Fields;
  int CodePage = 0;
};

// Reads a dBase table (.dbf) into an open SQLite database as one table named
// after the file's title ("list.dbf" gives "list"), the way the dBase driver
// of the Access engine names it. Texts are decoded with the code page the
// table names (DbaseCodePage), memo fields read from the memo file beside it
// (TDbaseMemoFile), empty when it is missing, which the user is told; numeric, date and logical fields and FoxPro's
// binary numbers and date-times keep their types, and an empty field is empty; deleted records are left out. The files
// are only read.
class TDbaseImporter {
public:
  // Throws EDatabaseError of kind UnreadableFormat, naming the file.
  static void Import(const QString& DbaseFile, QSqlDatabase& Target);

  // The table as a sheet of values. Throws as Import does.
  static TDbaseTable ReadTable(const QString& DbaseFile);

  // Where the table's texts lie. Throws as Import does.
  static TDbaseTextLayout TextLayout(const QString& DbaseFile);
};
