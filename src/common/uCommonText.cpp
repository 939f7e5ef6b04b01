#include "common/uCommonText.h"

#include <QSqlQuery>

#include <algorithm>
#include <array>

namespace {

bool IsAsciiDigit(QChar Character)
{
  return Character >= u'0' && Character <= u'9';
}

// Trims blanks and control characters (codes up to 32) from both ends, but
// not other Unicode white space such as the ideographic blank.
QString TrimBlanksAndControls(const QString& Text)
{
  qsizetype first = 0;
  qsizetype last = Text.size();
  while (first < last && Text.at(first).unicode() <= 32)
    ++first;
  while (last > first && Text.at(last - 1).unicode() <= 32)
    --last;
  return Text.mid(first, last - first);
}

bool IsPunctuation(QChar Character)
{
  const char16_t code = Character.unicode();
  return (code >= 33 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 96) ||
         (code >= 123 && code <= 126);
}

QString WithHyphens(const QString& Text, qsizetype FirstLength, qsizetype SecondLength)
{
  return Text.left(FirstLength) + u'-' + Text.mid(FirstLength, SecondLength) + u'-' +
         Text.mid(FirstLength + SecondLength);
}

QString GroupByThousands(QString Digits)
{
  QString suffix;
  while (Digits.size() > 3) {
    suffix = u',' + Digits.right(3) + suffix;
    Digits.chop(3);
  }
  return Digits + suffix;
}

// Where item N of Text starts and how long it is; Found is false when the
// walk runs past the last delimiter.
struct TDelimitedItem {
  bool Found = false;
  qsizetype Start = 0;
  qsizetype Length = 0;
};

TDelimitedItem FindDelimitedItem(int N, const QString& Text, const QString& Delimiter)
{
  TDelimitedItem item;
  if (Delimiter.isEmpty() || !Text.contains(Delimiter))
    return item;
  qsizetype remainingStart = 0;
  for (int step = 0; step <= N; ++step) {
    const qsizetype end = Text.indexOf(Delimiter, remainingStart);
    if (end < 0) {
      item = TDelimitedItem{};
      continue;
    }
    item = TDelimitedItem{true, remainingStart, end - remainingStart};
    remainingStart = end + Delimiter.size();
  }
  return item;
}

bool RunStatement(QSqlQuery& Query, const QString& SQL, const QVariantList& Values)
{
  Query.finish();
  if (!Query.driver() || !Query.prepare(SQL))
    return false;
  for (const QVariant& value : Values)
    Query.addBindValue(value);
  return Query.exec();
}

} // namespace

QString DigitsOnly(const QString& Text)
{
  QString digits;
  for (QChar character : TrimBlanksAndControls(Text))
    if (IsAsciiDigit(character))
      digits.append(character);
  return digits;
}

QString CutAddressAtSeparator(const QString& Text)
{
  // The order decides, not the position: the first separator of this list
  // that occurs anywhere in the text is the one the text is cut at.
  // The third is the tilde operator, a look-alike of "~".
  constexpr std::array<QStringView, 12> separators{u"-",    u"~",    u"\u223C", u"(",  u"/",  u"호",
                                                   u"번지", u"블록", u"블럭",   u"동", u"반", u" "};
  for (QStringView separator : separators) {
    const qsizetype position = Text.indexOf(separator);
    if (position >= 0)
      return TrimBlanksAndControls(Text.left(position));
  }
  return TrimBlanksAndControls(Text);
}

QString FormatPhoneNumber(const QString& Text)
{
  switch (Text.size()) {
  case 9:
    return WithHyphens(Text, 2, 3);
  case 10:
    return Text.startsWith(u"02") ? WithHyphens(Text, 2, 4) : WithHyphens(Text, 3, 3);
  case 11:
    return WithHyphens(Text, 3, 4);
  default:
    return Text;
  }
}

QString InsertThousandsSeparators(const QString& Text)
{
  // A sign stays in front and a decimal part stays behind; only the whole
  // part between them is grouped.
  const qsizetype signLength = Text.startsWith(u'-') || Text.startsWith(u'+') ? 1 : 0;
  qsizetype pointPosition = Text.indexOf(u'.', signLength);
  if (pointPosition < 0)
    pointPosition = Text.size();
  return Text.left(signLength) + GroupByThousands(Text.mid(signLength, pointPosition - signLength)) +
         Text.mid(pointPosition);
}

QString GetDelimitedItem(int N, const QString& Text, const QString& Delimiter)
{
  const TDelimitedItem item = FindDelimitedItem(N, Text, Delimiter);
  return item.Found ? Text.mid(item.Start, item.Length) : QString();
}

QString ReplaceDelimitedItem(int N, const QString& Text, const QString& NewItem, const QString& Delimiter)
{
  const TDelimitedItem item = FindDelimitedItem(N, Text, Delimiter);
  if (!item.Found || item.Length == 0)
    return QString();
  return Text.left(item.Start) + NewItem + Text.mid(item.Start + item.Length);
}

bool IsAllDigits(const QString& Text)
{
  return std::all_of(Text.begin(), Text.end(), IsAsciiDigit);
}

bool IsDigitText(const QString& Text)
{
  return !Text.isEmpty() && IsAllDigits(Text);
}

QString RemoveSpaces(const QString& Text)
{
  QString result = Text;
  result.remove(u' ');
  return result;
}

QString RemovePunctuation(const QString& Text)
{
  QString result = Text;
  result.removeIf(IsPunctuation);
  return result;
}

bool OpenSqlQuery(QSqlQuery& Query, const QString& SQL, const QVariantList& Values)
{
  if (RunStatement(Query, SQL, Values) && Query.isSelect())
    return true;
  Query.finish();
  return false;
}

bool ExecSqlText(QSqlQuery& Query, const QString& SQL, const QVariantList& Values)
{
  return RunStatement(Query, SQL, Values);
}
