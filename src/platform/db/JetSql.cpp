#include "platform/db/JetSql.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"

#include <QDateTime>
#include <QHash>

#include <vector>

namespace {

QString SqliteName(const QString& name)
{
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString SqliteString(const QString& text)
{
  QString quoted = text;
  quoted.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A statement as a list of tokens without the blanks between them; blanks are
// put back as single spaces when the statement is written out.
using TTokens = std::vector<TToken>;

TTokens WithoutSpaces(const std::vector<TToken>& tokens)
{
  TTokens result;
  for (const TToken& token : tokens)
    if (token.Kind != TTokenKind::Space)
      result.push_back(token);
  return result;
}

const QHash<QString, QString>& FunctionNames()
{
  static const QHash<QString, QString> names{
      {QStringLiteral("UCASE"), QStringLiteral("upper")}, {QStringLiteral("LCASE"), QStringLiteral("lower")},
      {QStringLiteral("LEN"), QStringLiteral("length")},  {QStringLiteral("MID"), QStringLiteral("substr")},
      {QStringLiteral("NZ"), QStringLiteral("ifnull")},   {QStringLiteral("IIF"), QStringLiteral("iif")}};
  return names;
}

QString Write(const TTokens& tokens, size_t from = 0, size_t to = SIZE_MAX)
{
  QString out;
  to = std::min(to, tokens.size());
  for (size_t i = from; i < to; ++i) {
    const TToken& token = tokens[i];
    const bool callFollows = i + 1 < to && IsSymbol(tokens[i + 1], "(");
    QString text;
    switch (token.Kind) {
    case TTokenKind::Name:
      text = SqliteName(token.Text);
      break;
    case TTokenKind::String:
      text = SqliteString(token.Text);
      break;
    case TTokenKind::Word:
      if (IsWord(token, "TRUE"))
        text = QStringLiteral("-1");
      else if (IsWord(token, "FALSE"))
        text = QStringLiteral("0");
      else if (callFollows && i + 2 < to && IsSymbol(tokens[i + 2], ")") && IsWord(token, "NOW"))
        text = QStringLiteral("datetime('now','localtime')"), i += 2;
      else if (callFollows && i + 2 < to && IsSymbol(tokens[i + 2], ")") && IsWord(token, "DATE"))
        text = QStringLiteral("date('now','localtime')"), i += 2;
      else if (callFollows && FunctionNames().contains(token.Text.toUpper()))
        text = FunctionNames().value(token.Text.toUpper());
      else
        text = token.Text;
      break;
    case TTokenKind::Symbol:
      text = token.Text == QLatin1String("&") ? QStringLiteral("||") : token.Text;
      break;
    default:
      text = token.Text;
    }
    const bool tight =
        token.Kind == TTokenKind::Symbol &&
        (token.Text == QLatin1String(",") || token.Text == QLatin1String(")") || token.Text == QLatin1String("("));
    if (!out.isEmpty() && !tight && !out.endsWith(QLatin1Char('(')))
      out += QLatin1Char(' ');
    out += text;
  }
  return out;
}

// Splits tokens [from, to) at commas outside parentheses.
std::vector<TTokens> SplitTopLevel(const TTokens& tokens, size_t from, size_t to)
{
  std::vector<TTokens> parts(1);
  int depth = 0;
  for (size_t i = from; i < to; ++i) {
    if (IsSymbol(tokens[i], "("))
      ++depth;
    else if (IsSymbol(tokens[i], ")"))
      --depth;
    if (depth == 0 && IsSymbol(tokens[i], ",")) {
      parts.emplace_back();
      continue;
    }
    parts.back().push_back(tokens[i]);
  }
  return parts;
}

QString ColumnDefinition(const TTokens& def)
{
  if (def.empty())
    return {};
  if (IsWord(def[0], "CONSTRAINT") || IsWord(def[0], "PRIMARY") || IsWord(def[0], "UNIQUE") ||
      IsWord(def[0], "FOREIGN"))
    return Write(def);
  size_t i = 1;
  QString type;
  if (i < def.size() && def[i].Kind == TTokenKind::Word) {
    type = def[i++].Text;
    if (i + 2 < def.size() && IsSymbol(def[i], "(")) {
      size_t close = i;
      while (close < def.size() && !IsSymbol(def[close], ")"))
        ++close;
      type += Write(def, i, close + 1);
      i = close + 1;
    }
  }
  TTokens rest(def.begin() + static_cast<long>(i), def.end());
  const QString columnType = TJetSql::ColumnType(type);
  if (columnType.contains(QLatin1String("PRIMARY KEY"))) {
    for (size_t k = 0; k + 1 < rest.size(); ++k)
      if (IsWord(rest[k], "PRIMARY") && IsWord(rest[k + 1], "KEY")) {
        rest.erase(rest.begin() + static_cast<long>(k), rest.begin() + static_cast<long>(k + 2));
        break;
      }
  }
  const QString name = def[0].Kind == TTokenKind::Word ? SqliteName(def[0].Text) : Write(def, 0, 1);
  QString out = name;
  if (!columnType.isEmpty())
    out += QLatin1Char(' ') + columnType;
  if (!rest.empty())
    out += QLatin1Char(' ') + Write(rest);
  return out;
}

QStringList TranslateCreateTable(const TTokens& tokens)
{
  size_t open = 0;
  while (open < tokens.size() && !IsSymbol(tokens[open], "("))
    ++open;
  size_t close = tokens.size();
  while (close > open && !IsSymbol(tokens[close - 1], ")"))
    --close;
  if (open >= tokens.size() || close <= open)
    return {Write(tokens)};
  QStringList columns;
  for (const TTokens& def : SplitTopLevel(tokens, open + 1, close - 1))
    columns << ColumnDefinition(def);
  return {Write(tokens, 0, open) + QLatin1String(" (") + columns.join(QLatin1String(", ")) + QLatin1Char(')')};
}

QStringList TranslateAlterTable(const TTokens& tokens)
{
  if (tokens.size() < 5)
    return {Write(tokens)};
  const QString head = Write(tokens, 0, 3);
  size_t i = 3;
  const bool adding = IsWord(tokens[i], "ADD");
  const bool dropping = IsWord(tokens[i], "DROP");
  if (!adding && !dropping)
    return {Write(tokens)};
  ++i;
  if (i < tokens.size() && IsWord(tokens[i], "COLUMN"))
    ++i;
  QStringList statements;
  for (const TTokens& part : SplitTopLevel(tokens, i, tokens.size())) {
    if (adding)
      statements << head + QLatin1String(" ADD COLUMN ") + ColumnDefinition(part);
    else
      statements << head + QLatin1String(" DROP COLUMN ") + Write(part);
  }
  return statements;
}

// SELECT TOP n … becomes SELECT … LIMIT n; SELECT … INTO t FROM … becomes
// CREATE TABLE t AS SELECT … FROM ….
QStringList TranslateSelect(TTokens tokens)
{
  QString limit;
  if (tokens.size() > 2 && IsWord(tokens[1], "TOP") && tokens[2].Kind == TTokenKind::Number) {
    limit = tokens[2].Text;
    size_t drop = 3;
    if (drop < tokens.size() && IsSymbol(tokens[drop], ","))
      ++drop;
    tokens.erase(tokens.begin() + 1, tokens.begin() + static_cast<long>(drop));
  }
  int depth = 0;
  for (size_t i = 1; i + 1 < tokens.size(); ++i) {
    if (IsSymbol(tokens[i], "("))
      ++depth;
    else if (IsSymbol(tokens[i], ")"))
      --depth;
    if (depth == 0 && IsWord(tokens[i], "INTO")) {
      const TToken target = tokens[i + 1];
      tokens.erase(tokens.begin() + static_cast<long>(i), tokens.begin() + static_cast<long>(i + 2));
      QString select = Write(tokens);
      if (!limit.isEmpty())
        select += QLatin1String(" LIMIT ") + limit;
      return {QLatin1String("CREATE TABLE ") + Write({target}) + QLatin1String(" AS ") + select};
    }
  }
  QString select = Write(tokens);
  if (!limit.isEmpty())
    select += QLatin1String(" LIMIT ") + limit;
  return {select};
}

} // namespace

QString TJetSql::QuoteName(const QString& Name)
{
  QString quoted = Name;
  quoted.replace(QLatin1Char(']'), QLatin1String("]]"));
  return QLatin1Char('[') + quoted + QLatin1Char(']');
}

QString TJetSql::NativeName(const QString& Name)
{
  return SqliteName(Name);
}

QString TJetSql::ColumnType(const QString& AccessType)
{
  const QString type = AccessType.trimmed().toUpper();
  const QString base = type.section(QLatin1Char('('), 0, 0).trimmed();
  const QString size =
      type.contains(QLatin1Char('(')) ? type.section(QLatin1Char('('), 1).chopped(1).trimmed() : QString();
  // Texts compare without regard to case, as Jet compares them.
  if (base == QLatin1String("VARCHAR") || base == QLatin1String("TEXT") || base == QLatin1String("CHAR") ||
      base == QLatin1String("NVARCHAR") || base == QLatin1String("STRING") || base == QLatin1String("ALPHANUMERIC"))
    return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(size.isEmpty() ? QStringLiteral("255") : size);
  if (base == QLatin1String("MEMO") || base == QLatin1String("LONGTEXT") || base == QLatin1String("NOTE") ||
      base == QLatin1String("LONGCHAR"))
    return QStringLiteral("LONGTEXT COLLATE NOCASE");
  if (base == QLatin1String("AUTOINCREMENT") || base == QLatin1String("COUNTER") || base == QLatin1String("IDENTITY"))
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
  if (base == QLatin1String("LONG") || base == QLatin1String("INTEGER") || base == QLatin1String("INT") ||
      base == QLatin1String("INTEGER4"))
    return QStringLiteral("INTEGER");
  if (base == QLatin1String("SHORT") || base == QLatin1String("SMALLINT") || base == QLatin1String("INTEGER2"))
    return QStringLiteral("SMALLINT");
  if (base == QLatin1String("BYTE") || base == QLatin1String("TINYINT") || base == QLatin1String("INTEGER1"))
    return QStringLiteral("TINYINT");
  if (base == QLatin1String("DOUBLE") || base == QLatin1String("FLOAT") || base == QLatin1String("FLOAT8") ||
      base == QLatin1String("NUMBER") || base == QLatin1String("SINGLE") || base == QLatin1String("REAL") ||
      base == QLatin1String("FLOAT4"))
    return QStringLiteral("DOUBLE");
  if (base == QLatin1String("CURRENCY") || base == QLatin1String("MONEY"))
    return QStringLiteral("CURRENCY");
  if (base == QLatin1String("DATETIME") || base == QLatin1String("DATE") || base == QLatin1String("TIME") ||
      base == QLatin1String("TIMESTAMP"))
    return QStringLiteral("DATETIME");
  if (base == QLatin1String("LOGICAL") || base == QLatin1String("BIT") || base == QLatin1String("YESNO") ||
      base == QLatin1String("BOOLEAN") || base == QLatin1String("LOGICAL1"))
    return QStringLiteral("LOGICAL");
  if (base == QLatin1String("BINARY") || base == QLatin1String("VARBINARY"))
    return QStringLiteral("BINARY");
  if (base == QLatin1String("OLEOBJECT") || base == QLatin1String("LONGBINARY") || base == QLatin1String("IMAGE") ||
      base == QLatin1String("GENERAL"))
    return QStringLiteral("OLEOBJECT");
  if (base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC"))
    return QStringLiteral("DECIMAL");
  return AccessType.trimmed();
}

bool TJetSql::IsQuery(const QString& JetStatement)
{
  const TTokens tokens = WithoutSpaces(TokenizeSql(JetStatement));
  if (tokens.empty() || !(IsWord(tokens[0], "SELECT") || IsWord(tokens[0], "PRAGMA")))
    return false;
  for (const TToken& token : tokens)
    if (IsWord(token, "INTO"))
      return false;
  return true;
}

QStringList TJetSql::Translate(const QString& JetStatement)
{
  TTokens tokens = WithoutSpaces(TokenizeSql(JetStatement));
  while (!tokens.empty() && IsSymbol(tokens.back(), ";"))
    tokens.pop_back();
  if (tokens.empty())
    return {};
  if (tokens.size() > 2 && IsWord(tokens[0], "CREATE") && IsWord(tokens[1], "TABLE"))
    return TranslateCreateTable(tokens);
  if (tokens.size() > 2 && IsWord(tokens[0], "ALTER") && IsWord(tokens[1], "TABLE"))
    return TranslateAlterTable(tokens);
  if (IsWord(tokens[0], "SELECT"))
    return TranslateSelect(tokens);
  return {Write(tokens)};
}
