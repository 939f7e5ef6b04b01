#pragma once

#include "platform/db/DbFieldType.h"

#include <QString>
#include <QVariant>

// What becomes of a value typed into a numeric field of an address book:
// signs gathered in front, stray points and exponent letters dropped, and
// the result held inside the field's range.
struct TTypedNumber {
  // False: the field takes the text as it was typed.
  bool Cleaned = false;
  QVariant Value;
};

bool IsWholeNumberType(TFieldType Type);
bool IsCurrencyType(TFieldType Type);
bool IsFloatType(TFieldType Type);

TTypedNumber CleanTypedNumber(const QString& FieldName, TFieldType Type, const QString& Typed);
