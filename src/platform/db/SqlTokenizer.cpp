/*
 * Splits an SQL text into tokens in one pass from left to right, where each branch moves the
 * shared position i past what it took. Runs of white space are kept as tokens, and a character no
 * other branch takes becomes a symbol of its own, so only an unclosed delimiter or a bad date
 * raises an error. IsWord and IsSymbol then test a token by kind and text together.
 */
#include "platform/db/SqlTokenizer.h"

#include "platform/db/DbError.h"

#include <QDateTime>

namespace {

bool IsWordChar(QChar c)
{
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool IsTwoCharOperator(QStringView text)
{
  return text == u"<>" || text == u"<=" || text == u">=" || text == u"!=" || text == u"||" || text == u"==";
}

QString AccessDateToText(const QString& Literal)
{
  // Each format must match the whole trimmed text, month before day: 3/4/2024 gives 2024-03-04
  // 00:00:00, and 13/4/2024 matches none and throws.
  for (const char* format : {"M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "M/d/yyyy", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd"}) {
    const QDateTime value = QDateTime::fromString(Literal.trimmed(), QLatin1String(format));
    if (value.isValid())
      return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }
  throw EDatabaseError(TDbErrorKind::Statement, QStringLiteral("Invalid date literal #%1#.").arg(Literal));
}

} // namespace

std::vector<TToken> TokenizeSql(const QString& sql)
{
  std::vector<TToken> tokens;
  int i = 0;
  const int n = sql.size();
  // Called with i on the opening delimiter, it leaves i just after the closing one. With
  // doubledEscapes a doubled closer stands for one character, so 'it''s' gives it's.
  auto readDelimited = [&](QChar close, bool doubledEscapes) {
    QString text;
    ++i;
    while (i < n) {
      if (sql[i] == close) {
        if (doubledEscapes && i + 1 < n && sql[i + 1] == close) {
          text += close;
          i += 2;
          continue;
        }
        ++i;
        return text;
      }
      text += sql[i++];
    }
    throw EDatabaseError(TDbErrorKind::Statement, QStringLiteral("Unterminated %1 in SQL statement.").arg(close));
  };
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      const int start = i;
      while (i < n && sql[i].isSpace())
        ++i;
      tokens.push_back({TTokenKind::Space, sql.mid(start, i - start)});
    } else if (c == QLatin1Char('[')) {
      tokens.push_back({TTokenKind::Name, readDelimited(QLatin1Char(']'), true)});
    } else if (c == QLatin1Char('`')) {
      tokens.push_back({TTokenKind::Name, readDelimited(QLatin1Char('`'), true)});
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      tokens.push_back({TTokenKind::String, readDelimited(c, true)});
    } else if (c == QLatin1Char('#')) {
      tokens.push_back({TTokenKind::String, AccessDateToText(readDelimited(QLatin1Char('#'), false))});
    } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n && IsWordChar(sql[i + 1])) {
      // Either prefix is stored as a colon, so @id and :id give the same token.
      const int start = ++i;
      while (i < n && IsWordChar(sql[i]))
        ++i;
      tokens.push_back({TTokenKind::Parameter, QLatin1Char(':') + sql.mid(start, i - start)});
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
      // Tested before words because IsWordChar accepts digits too. A dot starts a number only with
      // a digit after it: .5 is a number, the dot in a.b a symbol.
      const int start = i;
      while (i < n && (sql[i].isDigit() || sql[i] == QLatin1Char('.')))
        ++i;
      tokens.push_back({TTokenKind::Number, sql.mid(start, i - start)});
    } else if (IsWordChar(c)) {
      const int start = i;
      while (i < n && IsWordChar(sql[i]))
        ++i;
      tokens.push_back({TTokenKind::Word, sql.mid(start, i - start)});
    } else if (i + 1 < n && IsTwoCharOperator(QStringView(sql).mid(i, 2))) {
      // Tried before single characters, or <= would come out as < and =.
      tokens.push_back({TTokenKind::Symbol, sql.mid(i, 2)});
      i += 2;
    } else {
      tokens.push_back({TTokenKind::Symbol, QString(c)});
      ++i;
    }
  }
  return tokens;
}

bool IsWord(const TToken& Token, const char* Word)
{
  // The kind must match as well, so a bracketed [Select] is not taken for the keyword.
  return Token.Kind == TTokenKind::Word && Token.Text.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

bool IsSymbol(const TToken& Token, const char* Symbol)
{
  return Token.Kind == TTokenKind::Symbol && Token.Text == QLatin1String(Symbol);
}
