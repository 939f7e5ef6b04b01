#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The text of a stored value: Yes/No values as "True" and "False", dates in
// the storage form.
QString DbValueText(const QVariant& Value);
// The text a grid shows: dates without a time as dates, nothing for null.
QString DbDisplayText(const QVariant& Value);
// A stored Yes/No value read as a tick: "true" or a number other than 0.
bool DbValueIsTrue(const QVariant& Value);

// Whether two field names are one field's: names compare without case, one
// character for one. Names of other lengths are told apart without comparing
// their letters, which a print does for every field of every label.
inline bool SameFieldName(const QString& A, const QString& B)
{
  return A.size() == B.size() && A.compare(B, Qt::CaseInsensitive) == 0;
}

// One record's values apart from its data set. A print reads record n and
// hands these down, so that no cursor, and no grid following one, moves.
class TDbRecord {
public:
  TDbRecord() = default;
  // Values in the order of FieldNames; a record of a data set without rows
  // has the names and no values.
  TDbRecord(QStringList FieldNames, QVector<QVariant> Values);

  // Names compare without case, as the data set finds its fields.
  bool HasField(const QString& Name) const { return IndexOf(Name) >= 0; }
  // Null for a field the record lacks or has no value of.
  QVariant Value(const QString& Name) const;
  QString DisplayText(const QString& Name) const { return DbDisplayText(Value(Name)); }
  const QStringList& FieldNames() const { return FNames; }
  // The same record with its values' text and bytes copied, sharing none of
  // them with this one: a thread given a record to keep frees only what it
  // allocated itself, and its heap holds none of the giver's blocks.
  TDbRecord Unshared() const;

private:
  int IndexOf(const QString& Name) const;

  QStringList FNames;
  QVector<QVariant> FValues;
};
