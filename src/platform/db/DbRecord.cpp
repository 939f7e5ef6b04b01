/*
 * Turns stored values into text or a tick, and looks up the values of a detached record by field
 * name. DbDisplayText handles nulls and dates without a time itself and leaves the rest to
 * DbValueText. TDbRecord pairs names and values by position alone, so both lists must keep the
 * same order.
 */
#include "platform/db/DbRecord.h"

#include "platform/db/DbFieldType.h"

#include <QDateTime>

#include <utility>

QString DbValueText(const QVariant& Value)
{
  // QVariant would write a bool in lower case.
  if (Value.typeId() == QMetaType::Bool)
    return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (Value.typeId() == QMetaType::QDateTime)
    return DateTimeToStorageText(Value.toDateTime());
  return Value.toString();
}

QString DbDisplayText(const QVariant& Value)
{
  if (Value.isNull())
    return {};
  if (Value.typeId() == QMetaType::QDateTime) {
    const QDateTime When = Value.toDateTime();
    return When.time() == QTime(0, 0) ? When.date().toString(QStringLiteral("yyyy-MM-dd"))
                                      : DateTimeToStorageText(When);
  }
  return DbValueText(Value);
}

bool DbValueIsTrue(const QVariant& Value)
{
  if (Value.typeId() == QMetaType::QString)
    return Value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           Value.toString().toLongLong() != 0;
  // toLongLong turns 0.25 into 0; toBool still sees that it is not zero. A null is false by both.
  return Value.toLongLong() != 0 || Value.toBool();
}

TDbRecord::TDbRecord(QStringList FieldNames, QVector<QVariant> Values)
    : FNames(std::move(FieldNames)), FValues(std::move(Values))
{
}

QVariant TDbRecord::Value(const QString& Name) const
{
  const int Index = IndexOf(Name);
  // With names but no values the index is found yet lies past the end, so the answer is null.
  return Index >= 0 && Index < FValues.size() ? FValues.at(Index) : QVariant();
}

int TDbRecord::IndexOf(const QString& Name) const
{
  for (int i = 0; i < FNames.size(); ++i)
    if (SameFieldName(FNames.at(i), Name))
      return i;
  return -1;
}

TDbRecord TDbRecord::Unshared() const
{
  QVector<QVariant> Values;
  Values.reserve(FValues.size());
  for (const QVariant& Value : FValues) {
    // A null text or byte array holds no block of its own, and stays null.
    if (Value.typeId() == QMetaType::QString) {
      // Building from pointer and length allocates a new block; copying the QString would only
      // share the old one.
      const auto& Text = *static_cast<const QString*>(Value.constData());
      Values.push_back(Text.isNull() ? Value : QVariant(QString(Text.constData(), Text.size())));
    } else if (Value.typeId() == QMetaType::QByteArray) {
      const auto& Bytes = *static_cast<const QByteArray*>(Value.constData());
      Values.push_back(Bytes.isNull() ? Value : QVariant(QByteArray(Bytes.constData(), Bytes.size())));
    } else {
      Values.push_back(Value);
    }
  }
  return TDbRecord(FNames, std::move(Values));
}
