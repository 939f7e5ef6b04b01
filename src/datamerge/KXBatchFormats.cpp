#include "datamerge/KXBatchFormats.h"

#include "datamerge/KXTypedNumbers.h"

namespace {

QString WithThousands(const QString& Digits)
{
  QString result;
  const qsizetype length = Digits.size();
  for (qsizetype i = 0; i < length; ++i) {
    if (i > 0 && (length - i) % 3 == 0)
      result += QLatin1Char(',');
    result += Digits[i];
  }
  return result;
}

QString Telephone(const QString& Digits)
{
  auto split = [&Digits](int First, int Second) {
    return Digits.left(First) + QLatin1Char('-') + Digits.mid(First, Second) + QLatin1Char('-') +
           Digits.mid(First + Second);
  };
  switch (Digits.size()) {
  case 9:
    return split(2, 3);
  case 10:
    return Digits.startsWith(QLatin1String("02")) ? split(2, 4) : split(3, 3);
  case 11:
    return split(3, 4);
  default:
    return Digits;
  }
}

} // namespace

QString StripFormatCharacters(const QString& Text)
{
  QString result = Text;
  for (const QChar mark : {QLatin1Char('$'), QLatin1Char(' '), QLatin1Char(','), QLatin1Char('\\'), QLatin1Char('-')})
    result.remove(mark);
  return result;
}

TFormattedValue ApplyBatchFormat(TBatchFormat Format, const QString& Text)
{
  const QString stripped = StripFormatCharacters(Text);
  auto changedFrom = [&stripped](const QString& Result) {
    return TFormattedValue{Result, !Result.isEmpty() && Result != stripped};
  };
  switch (Format) {
  case TBatchFormat::Dash3: {
    // Stripped first, so a value already formatted stays as it is.
    const QString result = stripped.size() > 3 ? stripped.left(3) + QLatin1Char('-') + stripped.mid(3) : stripped;
    return {result, !Text.isEmpty() && result != Text};
  }
  case TBatchFormat::Thousands:
    return changedFrom(WithThousands(stripped));
  case TBatchFormat::Won:
    return changedFrom(QLatin1Char('\\') + WithThousands(stripped));
  case TBatchFormat::Dollar:
    // An empty cell stays empty: a lone "$" would be a value nobody typed.
    if (stripped.isEmpty())
      return {Text, false};
    return {QLatin1Char('$') + WithThousands(stripped), true};
  case TBatchFormat::Telephone:
    return changedFrom(Telephone(stripped));
  case TBatchFormat::QuestionToSpace: {
    QString result = Text;
    result.replace(QLatin1Char('?'), QLatin1Char(' '));
    return {result, !result.isEmpty() && result != Text};
  }
  }
  return {Text, false};
}

std::optional<QString> CheckReplacedValue(TFieldType Type, const QString& FieldName, const QString& Text)
{
  bool ok = false;
  if (IsWholeNumberType(Type)) {
    const qint64 value = Text.trimmed().toLongLong(&ok);
    if (!ok || value > 999999999 || value < -999999999)
      return std::nullopt;
    if (FieldName == QLatin1String("NUM_OF_REPEAT") && value < 0)
      return QStringLiteral("0");
    return QString::number(value);
  }
  if (IsCurrencyType(Type)) {
    Text.trimmed().toLongLong(&ok);
    return ok ? std::optional(Text.trimmed()) : std::nullopt;
  }
  if (IsFloatType(Type)) {
    Text.trimmed().toDouble(&ok);
    return ok ? std::optional(Text.trimmed()) : std::nullopt;
  }
  return Text;
}
