#include "platform/sheet/CellFormats.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Excel's last day, 31 December 9999, in each date system.
constexpr double LastSerial1900 = 2958465;
constexpr double LastSerial1904 = 2957003;

// The built-in format "[h]:mm:ss".
constexpr int ElapsedHoursFormat = 46;

bool IsBuiltInDateFormat(int FormatId)
{
  return (FormatId >= 14 && FormatId <= 22) || (FormatId >= 27 && FormatId <= 36) || FormatId == 45 || FormatId == 47 ||
         (FormatId >= 50 && FormatId <= 58);
}

// The format code without quoted texts, escaped characters and padding, in
// lower case: what is left names the parts of a date or time it shows.
QString FormatTokens(const QString& FormatCode)
{
  QString tokens;
  bool quoted = false;
  for (qsizetype i = 0; i < FormatCode.size(); ++i) {
    const QChar c = FormatCode[i];
    if (c == QLatin1Char('"'))
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
      ++i;
    else
      tokens += c.toLower();
  }
  return tokens;
}

// The bracketed unit of an elapsed time as written ("hh" of "[hh]"), or
// empty.
QString ElapsedUnit(const QString& Tokens)
{
  for (qsizetype open = Tokens.indexOf(QLatin1Char('[')); open >= 0;
       open = Tokens.indexOf(QLatin1Char('['), open + 1)) {
    const qsizetype close = Tokens.indexOf(QLatin1Char(']'), open);
    if (close < 0)
      break;
    const QString inside = Tokens.mid(open + 1, close - open - 1);
    for (const QChar unit : {QLatin1Char('h'), QLatin1Char('m'), QLatin1Char('s')})
      if (!inside.isEmpty() && inside.count(unit) == inside.size())
        return inside;
  }
  return {};
}

// Brackets hold colours and locales, which name no date part.
QString WithoutBrackets(const QString& Tokens)
{
  QString rest;
  int depth = 0;
  for (const QChar c : Tokens) {
    if (c == QLatin1Char('['))
      ++depth;
    else if (c == QLatin1Char(']'))
      depth = std::max(0, depth - 1);
    else if (depth == 0)
      rest += c;
  }
  return rest;
}

QString TwoDigits(qint64 Number)
{
  return QStringLiteral("%1").arg(Number, 2, 10, QLatin1Char('0'));
}

// The elapsed time in the largest unit the format brackets, in at least as
// many digits as the brackets hold letters, then the smaller parts it shows,
// to the second.
QString DurationText(double Days, const QString& FormatCode)
{
  const QString tokens = FormatCode.isEmpty() ? QStringLiteral("[h]:mm:ss") : FormatTokens(FormatCode);
  const QString unit = ElapsedUnit(tokens);
  const QString rest = WithoutBrackets(tokens);
  const qint64 seconds = std::llround(std::fabs(Days) * 86400.0);
  QString text = Days < 0 && seconds > 0 ? QStringLiteral("-") : QString();
  const auto inUnit = [&](qint64 Count) {
    return QStringLiteral("%1").arg(Count, int(unit.size()), 10, QLatin1Char('0'));
  };
  if (unit.startsWith(QLatin1Char('s')))
    return text + inUnit(seconds);
  if (unit.startsWith(QLatin1Char('m')))
    text += inUnit(seconds / 60);
  else
    text += inUnit(seconds / 3600) + QLatin1Char(':') + TwoDigits(seconds / 60 % 60);
  if (rest.contains(QLatin1Char('s')))
    text += QLatin1Char(':') + TwoDigits(seconds % 60);
  return text;
}

// The sections of a format code, split at the semicolons outside quoted
// texts, escapes and brackets.
QStringList FormatSections(const QString& FormatCode)
{
  QStringList sections{QString()};
  bool quoted = false;
  int depth = 0;
  for (qsizetype i = 0; i < FormatCode.size(); ++i) {
    const QChar c = FormatCode[i];
    if (c == QLatin1Char(';') && !quoted && depth == 0) {
      sections << QString();
      continue;
    }
    sections.last() += c;
    if (c == QLatin1Char('"'))
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (c == QLatin1Char('['))
      ++depth;
    else if (c == QLatin1Char(']'))
      depth = std::max(0, depth - 1);
    else if ((c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) && i + 1 < FormatCode.size())
      sections.last() += FormatCode[++i];
  }
  return sections;
}

// Whether Number meets the condition a section opens with ("[<1]",
// "[Red][>=100]"); nothing when it has none.
std::optional<bool> MeetsCondition(const QString& Section, double Number)
{
  static const QRegularExpression Condition(
      QStringLiteral("^(?:\\[[^\\]<>=]*\\])*\\[(<=|>=|<>|<|>|=)\\s*([-+]?[0-9.]+(?:[eE][-+]?[0-9]+)?)\\]"));
  const QRegularExpressionMatch match = Condition.match(Section.trimmed());
  if (!match.hasMatch())
    return std::nullopt;
  const QString op = match.captured(1);
  const double limit = match.captured(2).toDouble();
  if (op == QLatin1String("<"))
    return Number < limit;
  if (op == QLatin1String(">"))
    return Number > limit;
  if (op == QLatin1String("<="))
    return Number <= limit;
  if (op == QLatin1String(">="))
    return Number >= limit;
  if (op == QLatin1String("<>"))
    return Number != limit;
  return Number == limit;
}

// The section of a format code that shows Number, and whether it shows the
// number's magnitude: the section for negative numbers shows a sign only
// where it writes one.
struct TFormatSection {
  QString Code;
  bool Magnitude = false;
};

// The sections that show numbers. A section holding a text's place ("@")
// before the fourth is the one for texts, and the number sections end
// before it ("yyyy-mm-dd;;@" shows zero as a date); of four sections the
// fourth is for texts.
QStringList NumberSections(const QString& FormatCode)
{
  QStringList sections = FormatSections(FormatCode);
  if (sections.size() >= 4)
    return sections.mid(0, 3);
  for (qsizetype i = 1; i < sections.size(); ++i)
    if (FormatTokens(sections[i]).contains(QLatin1Char('@')))
      return sections.mid(0, i);
  return sections;
}

// Where the first two sections hold conditions, the first section whose
// condition holds shows the number, a section without one taking what the
// sections before it left; else the sections are for positive numbers,
// negative ones and zero.
TFormatSection SectionFor(double Number, const QString& FormatCode)
{
  const QStringList sections = NumberSections(FormatCode);
  if (sections.size() == 1)
    return {sections[0]};
  if (MeetsCondition(sections[0], Number).has_value() || MeetsCondition(sections[1], Number).has_value()) {
    for (const QString& section : sections)
      if (MeetsCondition(section, Number).value_or(true))
        return {section};
    return {QStringLiteral("\"\"")};
  }
  if (Number < 0)
    return {sections[1], !WithoutBrackets(FormatTokens(sections[1])).trimmed().startsWith(QLatin1Char('-'))};
  return {sections.size() >= 3 && Number == 0 ? sections[2] : sections[0]};
}

// Characters a section shows as they are, without quotes.
bool IsPlainLiteral(QChar C)
{
  return QStringLiteral("$-+/():!^&'~{}<>= ").contains(C);
}

// Places that show nothing of a zero: optional digits ("#", "?" a blank),
// a text's place and the separators between them.
bool ShowsNothingOfZero(QChar C)
{
  return QStringLiteral("#?@,.").contains(C);
}

// The text a section shows of Number when it shows no digit or date part of
// it, only its literal text: quoted texts, escaped characters and the
// characters shown as they are ("" of a section that shows nothing, "-" of
// "_-* \"-\"??_-" for zero, whose optional digits show nothing of it); nothing
// when it shows the number.
std::optional<QString> LiteralText(const QString& Section, double Number)
{
  for (const QChar c : WithoutBrackets(FormatTokens(Section)))
    if (!IsPlainLiteral(c) && !(Number == 0 && ShowsNothingOfZero(c)))
      return std::nullopt;
  QString text;
  bool quoted = false;
  int depth = 0;
  for (qsizetype i = 0; i < Section.size(); ++i) {
    const QChar c = Section[i];
    if (c == QLatin1Char('"'))
      quoted = !quoted;
    else if (quoted)
      text += c;
    else if (c == QLatin1Char('['))
      ++depth;
    else if (c == QLatin1Char(']'))
      depth = std::max(0, depth - 1);
    else if (depth > 0)
      continue;
    else if (c == QLatin1Char('\\') && i + 1 < Section.size())
      text += Section[++i];
    else if (c == QLatin1Char('_') || c == QLatin1Char('*'))
      ++i;
    else if (IsPlainLiteral(c))
      text += c;
  }
  return text.trimmed();
}

QVariant ValueOfKind(double Number, TNumberKind Kind, const QString& FormatCode, bool Date1904)
{
  switch (Kind) {
  case TNumberKind::DateTime:
    return ExcelSerialToValue(Number, Date1904);
  case TNumberKind::Duration:
    return std::isfinite(Number) && std::fabs(Number) < 1e9 ? QVariant(DurationText(Number, FormatCode))
                                                            : QVariant(Number);
  case TNumberKind::Number:
    break;
  }
  return Number;
}

} // namespace

TNumberKind NumberKindOfFormat(int FormatId, const QString& FormatCode)
{
  if (FormatId == ElapsedHoursFormat)
    return TNumberKind::Duration;
  if (IsBuiltInDateFormat(FormatId))
    return TNumberKind::DateTime;
  const QString tokens = FormatTokens(FormatCode);
  if (!ElapsedUnit(tokens).isEmpty())
    return TNumberKind::Duration;
  // A custom code is a date when it names days, months, years, hours or
  // seconds outside quoted texts, escapes and bracketed colours or locales.
  for (const QChar c : WithoutBrackets(tokens))
    if (QStringLiteral("dmyhs").contains(c))
      return TNumberKind::DateTime;
  return TNumberKind::Number;
}

bool IsDateNumberFormat(int FormatId, const QString& FormatCode)
{
  return NumberKindOfFormat(FormatId, FormatCode) != TNumberKind::Number;
}

QVariant ExcelSerialToValue(double Serial, bool Date1904)
{
  // A number outside Excel's dates shows as a number there too.
  if (!std::isfinite(Serial) || Serial < 0 || Serial >= (Date1904 ? LastSerial1904 : LastSerial1900) + 1)
    return Serial;
  double days = std::floor(Serial);
  const double fraction = Serial - days;
  // Excel counts the non-existent 29 February 1900, so serials after it are one day ahead.
  const QDate epoch = Date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 31);
  if (!Date1904 && days >= 60)
    days -= 1;
  const QDate date = epoch.addDays(static_cast<qint64>(days));
  const QTime time = QTime(0, 0).addMSecs(static_cast<int>(std::llround(fraction * 86400000.0)) % 86400000);
  if (days == 0 && !Date1904)
    return time;
  if (fraction == 0)
    return date;
  return QDateTime(date, time);
}

QVariant NumberCellValue(double Number, TNumberKind Kind, const QString& FormatCode, bool Date1904)
{
  if (Kind == TNumberKind::Number || !FormatCode.contains(QLatin1Char(';')))
    return ValueOfKind(Number, Kind, FormatCode, Date1904);
  // A date or duration format of several sections shows the number as the
  // section that applies to it does, a section of text alone its text.
  const TFormatSection section = SectionFor(Number, FormatCode);
  if (const std::optional<QString> literal = LiteralText(section.Code, Number))
    return literal->isEmpty() ? QVariant() : QVariant(*literal);
  const double shown = section.Magnitude ? std::fabs(Number) : Number;
  return ValueOfKind(shown, NumberKindOfFormat(0, section.Code), section.Code, Date1904);
}
