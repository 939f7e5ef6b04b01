/*
 * Turns a filter text into a tree of tests and runs that tree against one record at a time.
 * TFilterParser splits the text into tokens and builds the nodes by recursive descent; Accepts
 * then walks the tree, asking a callback for field values by index. Field names become indexes
 * while parsing, so a filter fits only records laid out in the order of the names it was built
 * with. CompareFieldValues orders the values for the comparisons and also serves callers on its
 * own.
 */
#include "platform/db/DbFilter.h"

#include "platform/db/DbError.h"
#include "platform/db/DbFieldType.h"
#include "platform/db/SqlTokenizer.h"

#include <QDateTime>
#include <QRegularExpression>

#include <vector>

// And and Or use both children, Not only Left. The tests use Field, with Operator and Value for
// Compare, Operator alone for IsNull and Pattern for Like.
struct TDbFilter::TNode {
  enum class TKind { And, Or, Not, Compare, Like, IsNull };
  TKind Kind = TKind::Compare;
  std::unique_ptr<TNode> Left, Right;
  int Field = -1;
  QString Operator;
  QVariant Value;
  QRegularExpression Pattern;

  void CollectFields(std::vector<int>& fields) const
  {
    if (Left)
      Left->CollectFields(fields);
    if (Right)
      Right->CollectFields(fields);
    // Junctions keep Field at -1 and add nothing of their own.
    if (Field >= 0)
      fields.push_back(Field);
  }

  bool Eval(const TValueOf& valueOf) const
  {
    switch (Kind) {
    case TKind::And:
      return Left->Eval(valueOf) && Right->Eval(valueOf);
    case TKind::Or:
      return Left->Eval(valueOf) || Right->Eval(valueOf);
    case TKind::Not:
      return !Left->Eval(valueOf);
    case TKind::IsNull:
      // "=" asks for a null and "<>" for a value: a null field gives true != false, so true, for
      // IS NULL, and true != true, so false, for IS NOT NULL.
      return valueOf(Field).isNull() != (Operator == QLatin1String("<>"));
    case TKind::Like:
      return Pattern.match(valueOf(Field).toString()).hasMatch();
    case TKind::Compare:
      break;
    }
    const QVariant value = valueOf(Field);
    // A null field fails the comparison whatever the operator, "<>" included; a NOT around it
    // turns that into true.
    if (value.isNull())
      return false;
    const int order = CompareFieldValues(value, Value);
    if (Operator == QLatin1String("="))
      return order == 0;
    if (Operator == QLatin1String("<>"))
      return order != 0;
    if (Operator == QLatin1String("<"))
      return order < 0;
    if (Operator == QLatin1String(">"))
      return order > 0;
    if (Operator == QLatin1String("<="))
      return order <= 0;
    // Only ">=" is left, as the parser admits just six operators.
    return order >= 0;
  }
};

namespace {

using TNode = TDbFilter::TNode;

class TFilterParser {
public:
  TFilterParser(const QString& text, const QStringList& fieldNames) : FText(text), FFieldNames(fieldNames)
  {
    for (const TToken& token : TokenizeSql(text))
      if (token.Kind != TTokenKind::Space)
        FTokens.push_back(token);
  }

  std::unique_ptr<TNode> Parse()
  {
    auto root = ParseOr();
    // Tokens left over, as in "A=1 B=2", mean the text was read only in part.
    if (FPos != FTokens.size())
      Fail();
    return root;
  }

private:
  [[noreturn]] void Fail() const
  {
    throw EDatabaseError(TDbErrorKind::Statement, QStringLiteral("The filter \"%1\" cannot be read.").arg(FText));
  }
  // Throws at the end of the text, so an empty filter or one that breaks off ends in Fail. AtWord
  // answers false there instead, which lets the loops stop normally.
  const TToken& Peek() const
  {
    if (FPos >= FTokens.size())
      Fail();
    return FTokens[FPos];
  }
  bool AtWord(const char* word) const { return FPos < FTokens.size() && IsWord(FTokens[FPos], word); }

  std::unique_ptr<TNode> Join(TNode::TKind kind, std::unique_ptr<TNode> left, std::unique_ptr<TNode> right)
  {
    auto node = std::make_unique<TNode>();
    node->Kind = kind;
    node->Left = std::move(left);
    node->Right = std::move(right);
    return node;
  }

  // OR binds loosest, because each of its sides is read by ParseAnd: "A=1 OR B=2 AND C=3" becomes
  // Or(A=1, And(B=2, C=3)).
  std::unique_ptr<TNode> ParseOr()
  {
    auto left = ParseAnd();
    while (AtWord("OR")) {
      ++FPos;
      left = Join(TNode::TKind::Or, std::move(left), ParseAnd());
    }
    return left;
  }

  std::unique_ptr<TNode> ParseAnd()
  {
    auto left = ParseFactor();
    while (AtWord("AND")) {
      ++FPos;
      left = Join(TNode::TKind::And, std::move(left), ParseFactor());
    }
    return left;
  }

  // NOT takes just the next factor, so "NOT A=1 AND B=2" reads as (NOT A=1) AND B=2. A parenthesis
  // starts over at ParseOr.
  std::unique_ptr<TNode> ParseFactor()
  {
    if (AtWord("NOT")) {
      ++FPos;
      return Join(TNode::TKind::Not, ParseFactor(), nullptr);
    }
    if (IsSymbol(Peek(), "(")) {
      ++FPos;
      auto inner = ParseOr();
      if (!IsSymbol(Peek(), ")"))
        Fail();
      ++FPos;
      return inner;
    }
    return ParseComparison();
  }

  int FieldIndex(const TToken& token) const
  {
    if (token.Kind != TTokenKind::Word && token.Kind != TTokenKind::Name)
      Fail();
    for (int i = 0; i < FFieldNames.size(); ++i)
      if (FFieldNames[i].compare(token.Text, Qt::CaseInsensitive) == 0)
        return i;
    throw EDatabaseError(TDbErrorKind::NoSuchField, QStringLiteral("Field '%1' not found.").arg(token.Text));
  }

  QVariant ParseValue()
  {
    const TToken token = Peek();
    ++FPos;
    bool negative = false;
    const TToken* number = &token;
    if (IsSymbol(token, "-")) {
      negative = true;
      number = &Peek();
      ++FPos;
    }
    switch (number->Kind) {
    case TTokenKind::Number: {
      const double value = number->Text.toDouble();
      return negative ? -value : value;
    }
    case TTokenKind::String:
      return number->Text;
    case TTokenKind::Word:
      if (IsWord(*number, "NULL"))
        return {};
      if (IsWord(*number, "TRUE"))
        return true;
      if (IsWord(*number, "FALSE"))
        return false;
      // A bare word other than these three is a text: NAME = Kim compares with "Kim".
      return number->Text;
    default:
      Fail();
    }
  }

  std::unique_ptr<TNode> ParseComparison()
  {
    auto node = std::make_unique<TNode>();
    node->Field = FieldIndex(Peek());
    ++FPos;
    if (AtWord("IS")) {
      ++FPos;
      node->Kind = TNode::TKind::IsNull;
      node->Operator = QStringLiteral("=");
      if (AtWord("NOT")) {
        ++FPos;
        node->Operator = QStringLiteral("<>");
      }
      if (!AtWord("NULL"))
        Fail();
      ++FPos;
      return node;
    }
    if (AtWord("LIKE")) {
      ++FPos;
      node->Kind = TNode::TKind::Like;
      // Escaping comes first, so that dots and brackets stay literal; the wildcards * and % are
      // then found in their escaped form. An underscore is not escaped and is replaced as it
      // stands: "K_m*" becomes "K.m.*".
      QString pattern = QRegularExpression::escape(ParseValue().toString());
      pattern.replace(QLatin1String("\\*"), QLatin1String(".*")).replace(QLatin1String("\\%"), QLatin1String(".*"));
      pattern.replace(QLatin1String("_"), QLatin1String("."));
      node->Pattern = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
      return node;
    }
    const TToken op = Peek();
    static const QStringList operators{"=", "<>", "<", ">", "<=", ">="};
    if (op.Kind != TTokenKind::Symbol || !operators.contains(op.Text))
      Fail();
    ++FPos;
    node->Operator = op.Text;
    node->Value = ParseValue();
    // Compare is false for a null field, so "= NULL" and "<> NULL" become null tests; an ordering
    // against NULL is refused.
    if (node->Value.isNull()) {
      node->Kind = TNode::TKind::IsNull;
      if (node->Operator != QLatin1String("=") && node->Operator != QLatin1String("<>"))
        Fail();
    }
    return node;
  }

  QString FText;
  QStringList FFieldNames;
  std::vector<TToken> FTokens;
  size_t FPos = 0;
};

bool IsNumber(const QVariant& value, double& number)
{
  switch (value.typeId()) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::Double:
  case QMetaType::UInt:
  case QMetaType::ULongLong:
    number = value.toDouble();
    return true;
  case QMetaType::Bool:
    number = value.toBool() ? -1 : 0;
    return true;
  case QMetaType::QString: {
    bool ok = false;
    number = value.toString().trimmed().toDouble(&ok);
    return ok;
  }
  default:
    return false;
  }
}

} // namespace

int CompareFieldValues(const QVariant& A, const QVariant& B)
{
  if (A.isNull() || B.isNull())
    return A.isNull() == B.isNull() ? 0 : (A.isNull() ? -1 : 1);
  // One date is enough to compare as dates; the other side is then read from its storage text.
  if (A.typeId() == QMetaType::QDateTime || B.typeId() == QMetaType::QDateTime) {
    const QDateTime a = A.typeId() == QMetaType::QDateTime ? A.toDateTime() : DateTimeFromStorageText(A.toString());
    const QDateTime b = B.typeId() == QMetaType::QDateTime ? B.toDateTime() : DateTimeFromStorageText(B.toString());
    return a < b ? -1 : (b < a ? 1 : 0);
  }
  double a = 0, b = 0;
  const bool textA = A.typeId() == QMetaType::QString, textB = B.typeId() == QMetaType::QString;
  // Numbers count as such when at least one side is not text: 10 against "9" gives 1, while "10"
  // against "9" compares letter by letter and comes out negative.
  if (!(textA && textB) && IsNumber(A, a) && IsNumber(B, b))
    return a < b ? -1 : (a > b ? 1 : 0);
  // This result is not limited to -1, 0 and 1, so callers test its sign.
  return QString::compare(A.toString(), B.toString(), Qt::CaseInsensitive);
}

TDbFilter::TDbFilter(const QString& Expression, const QStringList& FieldNames)
    : FRoot(TFilterParser(Expression, FieldNames).Parse())
{
}

// Defined here, where TNode is complete, as unique_ptr needs that to delete it.
TDbFilter::~TDbFilter() = default;
TDbFilter::TDbFilter(TDbFilter&&) noexcept = default;
TDbFilter& TDbFilter::operator=(TDbFilter&&) noexcept = default;

// A filter that was moved from has no root and must not be asked.
bool TDbFilter::Accepts(const TValueOf& ValueOf) const
{
  return FRoot->Eval(ValueOf);
}

// Lists fields from left to right with repeats: "A=1 OR A=2" on the first field gives {0, 0}.
std::vector<int> TDbFilter::FieldIndexes() const
{
  std::vector<int> fields;
  FRoot->CollectFields(fields);
  return fields;
}
