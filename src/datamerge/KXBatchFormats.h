#pragma once

#include "platform/db/DbFieldType.h"

#include <QString>

#include <optional>

// The formats of "Style batch application", by their place in the format box.
enum class TBatchFormat { Dash3, Thousands, Won, Dollar, Telephone, QuestionToSpace };

struct TFormattedValue {
  QString Text;
  bool Changed = false;
};

// Removes every "$", blank, ",", "\" and "-".
QString StripFormatCharacters(const QString& Text);

// The value Text takes under Format, and whether it counts as changed.
TFormattedValue ApplyBatchFormat(TBatchFormat Format, const QString& Text);

// The text a replacement leaves in a field of Type, or nothing when the field
// cannot hold it (the record is then left as it was).
std::optional<QString> CheckReplacedValue(TFieldType Type, const QString& FieldName, const QString& Text);
