/*
 * Turns text typed into a numeric field into the value to store. CleanTypedNumber picks a path by
 * field type: signs are gathered in front, surplus points and exponent letters go, and the rest is
 * parsed. Whole and currency results are then clamped to their limits, while the repeat count
 * field takes a shorter path of its own. Blank text gives a null value and text that cannot be
 * parsed gives 0, so the two stay distinct.
 */
#include "datamerge/KXTypedNumbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const QString RepeatField = QStringLiteral("NUM_OF_REPEAT");
constexpr qint64 IntegerLimit = 999999999;
constexpr qint64 CurrencyLimit = 99999999999999;

std::optional<qint64> WholeNumber(const QString& Text)
{
  bool ok = false;
  const qint64 value = Text.toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> Number(const QString& Text)
{
  bool ok = false;
  const double value = Text.toDouble(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

TTypedNumber Cleaned(const QVariant& Value)
{
  return {true, Value};
}

// A negative count would print nothing while looking like a count, so it
// stores 0 like every other count that is not merged.
TTypedNumber CleanRepeatCount(const QString& Typed)
{
  QString text = Typed.trimmed();
  if (text.startsWith(QLatin1Char('-')) && WholeNumber(text.mid(1)))
    return Cleaned(qint64(0));
  // Signs elsewhere than a leading minus are ignored: "+3" and "3-" both store 3.
  text.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
  const std::optional<qint64> value = WholeNumber(text);
  if (!value)
    return Cleaned(qint64(0));
  return Cleaned(*value > std::numeric_limits<qint32>::max() ? IntegerLimit : *value);
}

// Keeps the text up to and including the first Mark and drops every later one.
QString KeepFirst(const QString& Text, QChar Mark)
{
  const qsizetype first = Text.indexOf(Mark);
  if (first < 0)
    return Text;
  // "1.2.3" with the mark "." becomes "1.23".
  return Text.left(first + 1) + QString(Text.mid(first + 1)).remove(Mark);
}

QString WithoutLeading(QString Text, QChar Mark)
{
  while (Text.startsWith(Mark))
    Text.remove(0, 1);
  return Text;
}

} // namespace

bool IsWholeNumberType(TFieldType Type)
{
  return Type == TFieldType::ftInteger || Type == TFieldType::ftSmallint || Type == TFieldType::ftWord ||
         Type == TFieldType::ftLargeint || Type == TFieldType::ftAutoInc;
}

bool IsCurrencyType(TFieldType Type)
{
  return Type == TFieldType::ftCurrency || Type == TFieldType::ftBCD;
}

bool IsFloatType(TFieldType Type)
{
  return Type == TFieldType::ftFloat;
}

TTypedNumber CleanTypedNumber(const QString& FieldName, TFieldType Type, const QString& Typed)
{
  // Tested before the general types, because a negative repeat count becomes 0 here but would keep
  // its sign below.
  if (FieldName == RepeatField && IsWholeNumberType(Type))
    return CleanRepeatCount(Typed);
  const bool whole = IsWholeNumberType(Type), currency = IsCurrencyType(Type), real = IsFloatType(Type);
  if (!whole && !currency && !real)
    return {};

  QString text = Typed.trimmed();
  const qsizetype plus = text.count(QLatin1Char('+')), minus = text.count(QLatin1Char('-'));
  if (plus > 0 || minus > 0) {
    // The sign must be read before all signs are removed: "-1-2" becomes "-12", while "1-2" has
    // none in front and becomes "12".
    const QString sign = text.startsWith(QLatin1Char('-'))   ? QStringLiteral("-")
                         : text.startsWith(QLatin1Char('+')) ? QStringLiteral("+")
                                                             : QString();
    text.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
    text.prepend(sign);
  }
  // A lone sign stores 0; blank text clears the field.
  if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+"))
    return plus > 0 || minus > 0 ? Cleaned(qint64(0)) : Cleaned(QVariant());

  if (whole || currency) {
    text.remove(QLatin1Char('.'));
  } else {
    text = WithoutLeading(text, QLatin1Char('.'));
    // A text that already parses is taken as it stands, and only otherwise are later marks
    // dropped: "2e3e1" ends as "2E31".
    if (text.count(QLatin1Char('.')) == 1 && Number(text))
      return Cleaned(*Number(text));
    text = KeepFirst(text, QLatin1Char('.'));
    text = WithoutLeading(text.toUpper(), QLatin1Char('E'));
    if (text.count(QLatin1Char('E')) == 1 && Number(text))
      return Cleaned(*Number(text));
    text = KeepFirst(text, QLatin1Char('E'));
  }

  // Floating values have no limit applied; what still fails to parse is stored as 0.
  if (real)
    return Cleaned(Number(text).value_or(0.0));
  const qint64 limit = whole ? IntegerLimit : CurrencyLimit;
  const std::optional<qint64> value = WholeNumber(text);
  if (!value) {
    // A number too long for 64 bits is still a number past the limit.
    static const QRegularExpression digits(QStringLiteral("^[+-]?\\d+$"));
    if (digits.match(text).hasMatch())
      return Cleaned(text.startsWith(QLatin1Char('-')) ? -limit : limit);
    return Cleaned(qint64(0));
  }
  // The limits are symmetrical: 1500000000 in a whole number field is stored as 999999999, and its
  // negative as -999999999.
  return Cleaned(std::clamp(*value, -limit, limit));
}
