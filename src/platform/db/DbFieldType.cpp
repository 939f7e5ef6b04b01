/*
 * Maps declared column types to TFieldType and converts values between their stored form and the
 * form fields hold. The type chosen from a declaration later steers ValueFromStorage, while
 * ValueToStorage goes mainly by the type the value itself carries. Dates are written as text in
 * one fixed format but read in several, and Yes/No values are written as -1 and 0. Null stays null
 * in both directions.
 */
#include "platform/db/DbFieldType.h"

#include <QDateTime>
#include <QRegularExpression>

TFieldType FieldTypeOfDeclaration(const QString& Declared, bool IsRowKey)
{
  const QString type = Declared.trimmed().toUpper();
  // The row key is ftAutoInc whatever type it was declared with.
  if (IsRowKey)
    return TFieldType::ftAutoInc;
  auto startsWithAny = [&type](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (type.startsWith(QLatin1String(name)))
        return true;
    return false;
  };
  // Names match as prefixes and the first hit wins, so LONGTEXT and LONGCHAR must be tested before
  // LONG, which would make them integers.
  if (startsWithAny({"LONGTEXT", "MEMO", "NOTE", "LONGCHAR", "TEXT", "CLOB"}))
    return TFieldType::ftMemo;
  if (startsWithAny({"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "STRING", "ALPHANUMERIC"}))
    return TFieldType::ftWideString;
  if (startsWithAny({"TINYINT", "BYTE"}))
    return TFieldType::ftWord;
  if (startsWithAny({"SMALLINT", "SHORT"}))
    return TFieldType::ftSmallint;
  if (startsWithAny({"BIGINT"}))
    return TFieldType::ftLargeint;
  if (startsWithAny({"LONG", "INT", "COUNTER"}))
    return TFieldType::ftInteger;
  if (startsWithAny({"LOGICAL", "BIT", "YESNO", "BOOL"}))
    return TFieldType::ftBoolean;
  if (startsWithAny({"CURRENCY", "MONEY"}))
    return TFieldType::ftCurrency;
  if (startsWithAny({"DECIMAL", "NUMERIC"}))
    return TFieldType::ftBCD;
  if (startsWithAny({"DOUBLE", "FLOAT", "REAL", "SINGLE", "NUMBER"}))
    return TFieldType::ftFloat;
  // Must come before DATE and TIME, which are prefixes of DATETIME and TIMESTAMP.
  if (startsWithAny({"DATETIME", "TIMESTAMP"}))
    return TFieldType::ftDateTime;
  if (startsWithAny({"DATE"}))
    return TFieldType::ftDate;
  if (startsWithAny({"TIME"}))
    return TFieldType::ftTime;
  if (startsWithAny({"BINARY", "VARBINARY"}))
    return TFieldType::ftVarBytes;
  if (startsWithAny({"OLEOBJECT", "LONGBINARY", "BLOB", "IMAGE", "GENERAL"}))
    return TFieldType::ftBlob;
  return TFieldType::ftUnknown;
}

int FieldSizeOfDeclaration(const QString& Declared)
{
  // Group 2 holds the digits: "VARCHAR(50)" gives 50, while "TEXT(50)" or a bare "VARCHAR" gives
  // 0.
  static const QRegularExpression sized(QStringLiteral("^\\s*N?(VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = sized.match(Declared);
  return match.hasMatch() ? match.captured(2).toInt() : 0;
}

QString DateTimeToStorageText(const QDateTime& Value)
{
  // Whole seconds only; milliseconds are dropped.
  return Value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime DateTimeFromStorageText(const QString& Text)
{
  QDateTime value = QDateTime::fromString(Text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!value.isValid())
    value = QDateTime::fromString(Text, Qt::ISODateWithMs);
  // Last attempt, a bare date taken as midnight; text that fails here too yields an invalid
  // QDateTime.
  if (!value.isValid())
    value = QDateTime(QDate::fromString(Text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
  return value;
}

QVariant ValueFromStorage(const QVariant& Stored, TFieldType Type)
{
  if (Stored.isNull())
    return {};
  switch (Type) {
  case TFieldType::ftBoolean:
    // Any nonzero number is true, so both -1 and 1 read as Yes.
    return QVariant(Stored.toLongLong() != 0);
  case TFieldType::ftDate:
  case TFieldType::ftTime:
  case TFieldType::ftDateTime:
    if (Stored.typeId() == QMetaType::QString)
      return DateTimeFromStorageText(Stored.toString());
    return Stored;
  case TFieldType::ftSmallint:
  case TFieldType::ftInteger:
  case TFieldType::ftWord:
  case TFieldType::ftAutoInc:
  case TFieldType::ftLargeint:
    // Text found in a number column is passed on unchanged, because toLongLong would turn
    // unparsable text into 0.
    return Stored.typeId() == QMetaType::QString ? Stored : QVariant(Stored.toLongLong());
  case TFieldType::ftFloat:
  case TFieldType::ftCurrency:
  case TFieldType::ftBCD:
    return Stored.typeId() == QMetaType::QString ? Stored : QVariant(Stored.toDouble());
  case TFieldType::ftString:
  case TFieldType::ftWideString:
  case TFieldType::ftMemo:
  case TFieldType::ftWideMemo:
    // Bytes stay bytes, since toString would decode them as UTF-8.
    return Stored.typeId() == QMetaType::QByteArray ? Stored : QVariant(Stored.toString());
  default:
    return Stored;
  }
}

QVariant ValueToStorage(const QVariant& Value, TFieldType Type)
{
  if (Value.isNull() || !Value.isValid())
    return {};
  // Decided by the value alone, so true becomes -1 even for a field that is not ftBoolean.
  if (Value.typeId() == QMetaType::Bool)
    return QVariant(Value.toBool() ? -1 : 0);
  if (Value.typeId() == QMetaType::QDateTime)
    return DateTimeToStorageText(Value.toDateTime());
  if (Value.typeId() == QMetaType::QDate)
    return DateTimeToStorageText(QDateTime(Value.toDate(), QTime(0, 0)));
  // Text for a Yes/No field: " True " gives -1, and anything but true, -1 or 1 gives 0.
  if (Type == TFieldType::ftBoolean && Value.typeId() == QMetaType::QString) {
    const QString text = Value.toString().trimmed().toLower();
    return QVariant(text == QLatin1String("true") || text == QLatin1String("-1") || text == QLatin1String("1") ? -1
                                                                                                               : 0);
  }
  return Value;
}
