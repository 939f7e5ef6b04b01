/*
 * Owns the field descriptions of a table and translates between field types, Access SQL type names
 * and type box items. The two SQL builders walk the list in order and join its quoted names into
 * the text for creating or dropping columns. The translations keep no state and give an empty text
 * or 255 for types they do not know.
 */
#include "common/KXFieldList.h"

#include "platform/db/JetSql.h"

#include <QHash>
#include <QStringList>

// Index must lie within the list; unlike Items, it is not checked. The description is destroyed,
// so pointers to it become invalid, and the fields after it move down by one.
void TKXFieldList::Delete(int Index)
{
  FList.erase(FList.begin() + Index);
}

int TKXFieldList::IndexOf(const QString& Value) const
{
  // Of several fields with the same name the first is found.
  for (int i = 0; i < Count(); ++i)
    if (FList[static_cast<size_t>(i)]->FieldName == Value)
      return i;
  return -1;
}

// Compares addresses and not contents: a copy of a listed description gives −1.
int TKXFieldList::IndexOf(const TKXFieldInfo* Value) const
{
  for (int i = 0; i < Count(); ++i)
    if (FList[static_cast<size_t>(i)].get() == Value)
      return i;
  return -1;
}

QString GetTextToAccessType(const QString& Value)
{
  // "String" and "Image" both become VARCHAR, so the type box text cannot be recovered from the
  // SQL type. The last three results have no entry in GetAccessFieldTypeToComboItemIndex, which
  // gives 255 for them.
  static const QHash<QString, QString> types{{QStringLiteral("String"), QStringLiteral("VARCHAR")},
                                             {QStringLiteral("Integer"), QStringLiteral("LONG")},
                                             {QStringLiteral("Float"), QStringLiteral("DOUBLE")},
                                             {QStringLiteral("Currency"), QStringLiteral("CURRENCY")},
                                             {QStringLiteral("Date/Time"), QStringLiteral("DATETIME")},
                                             {QStringLiteral("Memo"), QStringLiteral("MEMO")},
                                             {QStringLiteral("Yes/No"), QStringLiteral("LOGICAL")},
                                             {QStringLiteral("Image"), QStringLiteral("VARCHAR")},
                                             {QString::fromUtf8("일련번호"), QStringLiteral("AUTOINCREMENT")},
                                             {QString::fromUtf8("이진수"), QStringLiteral("BINARY")},
                                             {QString::fromUtf8("OLE 개체"), QStringLiteral("OLEOBJECT")}};
  return types.value(Value);
}

QString GetFieldTypeToAccessType(TFieldType DataType, int Size)
{
  switch (DataType) {
  case TFieldType::ftString:
  case TFieldType::ftWideString:
    // A size of 50 gives "VARCHAR(50)"; size 0 gives the bare name without a length.
    return Size != 0 ? QStringLiteral("VARCHAR(%1)").arg(Size) : QStringLiteral("VARCHAR");
  case TFieldType::ftSmallint:
  case TFieldType::ftInteger:
  case TFieldType::ftWord:
  case TFieldType::ftBytes:
  // An auto-increment field becomes a plain LONG, so the new column does not number its rows
  // itself.
  case TFieldType::ftAutoInc:
    return QStringLiteral("LONG");
  case TFieldType::ftBoolean:
    return QStringLiteral("LOGICAL");
  case TFieldType::ftFloat:
    return QStringLiteral("DOUBLE");
  case TFieldType::ftCurrency:
    return QStringLiteral("CURRENCY");
  case TFieldType::ftDate:
  case TFieldType::ftTime:
  case TFieldType::ftDateTime:
    return QStringLiteral("DATETIME");
  case TFieldType::ftMemo:
  case TFieldType::ftWideMemo:
    return QStringLiteral("MEMO");
  default:
    return {};
  }
}

unsigned char GetAccessFieldTypeToComboItemIndex(const QString& Value)
{
  // The position in this list is the result, so its order must match the type box: "DOUBLE" gives
  // 2. The match is exact, and "VARCHAR(50)" gives 255.
  static const QStringList types{"VARCHAR", "LONG", "DOUBLE", "CURRENCY", "DATETIME", "MEMO", "LOGICAL"};
  const qsizetype index = types.indexOf(Value);
  return index < 0 ? 255 : static_cast<unsigned char>(index);
}

QString FieldListToSQL(const TKXFieldList* List)
{
  if (!List)
    return {};
  QStringList columns;
  for (int i = 0; i < List->Count(); ++i) {
    const TKXFieldInfo* field = List->Items(i);
    // Only the bare "VARCHAR" takes its length from FieldSize; a LONG field with size 4 stays
    // "LONG".
    const QString type = field->FieldType == QLatin1String("VARCHAR")
                             ? QStringLiteral("VARCHAR(%1)").arg(field->FieldSize)
                             : field->FieldType;
    columns << TJetSql::QuoteName(field->FieldName) + QLatin1Char(' ') + type;
  }
  return columns.join(QLatin1String(", "));
}

QString FieldListToSQL2(const TKXFieldList* List)
{
  if (!List)
    return {};
  QStringList columns;
  for (int i = 0; i < List->Count(); ++i)
    columns << TJetSql::QuoteName(List->Items(i)->FieldName) + QLatin1Char(' ');
  return columns.join(QLatin1String(", "));
}
