#pragma once

#include <QString>
#include <QVariant>

// The data types a dataset field reports, with the names callers written for
// ADO datasets expect.
enum class TFieldType {
  ftUnknown,
  ftString,
  ftWideString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBytes,
  ftAutoInc,
  ftLargeint,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftMemo,
  ftWideMemo,
  ftBlob,
  ftVarBytes
};

// The type a column declared in SQLite reads as; an INTEGER PRIMARY KEY
// column is the autoincrement key of its table.
TFieldType FieldTypeOfDeclaration(const QString& Declared, bool IsRowKey);

// The length of a text column declared VARCHAR(n), else 0.
int FieldSizeOfDeclaration(const QString& Declared);

// A value as the database returned it, turned into the field's type: dates
// become QDateTime, Yes/No values bool (any non-zero number is Yes).
QVariant ValueFromStorage(const QVariant& Stored, TFieldType Type);

// A value for binding: dates as sortable text, Yes as −1 as Jet stores it.
QVariant ValueToStorage(const QVariant& Value, TFieldType Type);

// The text a date is stored as, and back.
QString DateTimeToStorageText(const QDateTime& Value);
QDateTime DateTimeFromStorageText(const QString& Text);
