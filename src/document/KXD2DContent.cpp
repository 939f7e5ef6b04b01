/*
 * Builds the text that a two-dimensional barcode encodes, and takes typed content apart again.
 * TypedContent and ParseTypedContent are the two directions for typed input and share prefixes,
 * line ends and escaping, so a change to one must be matched in the other. RecordContent composes
 * the same kinds of content from field values that a callback supplies, and FieldTemplateContent
 * reuses it with a callback that returns the field's own name. Two tables tie each data page to
 * its range of the twelve field lists.
 */
#include "document/KXD2DContent.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString MeCardPrefix = QStringLiteral("MECARD:");

// Puts a backslash before the characters that structure a MECARD, the backslash itself included,
// so that Fields can undo it exactly: "a;b" becomes "a\;b".
QString Escaped(const QString& Part)
{
  QString escaped;
  for (const QChar c : Part) {
    if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(':') || c == QLatin1Char(','))
      escaped += QLatin1Char('\\');
    escaped += c;
  }
  return escaped;
}

void AppendPart(QString& Content, const char* Key, const QString& Value)
{
  if (!Value.isEmpty())
    Content += QLatin1String(Key) + Escaped(Value) + QLatin1Char(';');
}

// The fields of the content after its prefix, split at unescaped ";" and
// unescaped as they are split.
QStringList Fields(const QString& Body)
{
  QStringList fields;
  QString field;
  for (qsizetype i = 0; i < Body.size(); ++i) {
    const QChar c = Body.at(i);
    // The character after a backslash is taken literally, so "\;" adds ";" without ending the
    // field. A backslash at the very end has nothing to escape and is kept.
    if (c == QLatin1Char('\\') && i + 1 < Body.size()) {
      field += Body.at(++i);
    } else if (c == QLatin1Char(';')) {
      fields.append(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // A last field without its ";" still counts. The ";;" that ends a written card adds one empty
  // field, which ParseMeCard passes over because it has no colon.
  if (!field.isEmpty())
    fields.append(field);
  return fields;
}

} // namespace

QString MeCardContent(const T2DBusinessCard& Card)
{
  QString content = MeCardPrefix;
  if (!Card.Name.isEmpty()) {
    content += QStringLiteral("N:") + Escaped(Card.Name);
    if (!Card.Company.isEmpty())
      content += QLatin1Char('(') + Escaped(Card.Company) + QLatin1Char(')');
    content += QLatin1Char(';');
  }
  AppendPart(content, "ADR:", Card.Address);
  // Both telephones use the same key, so order alone tells them apart on reading: the first TEL
  // goes to Phone1, a later one to Phone2.
  AppendPart(content, "TEL:", Card.Phone1);
  AppendPart(content, "TEL:", Card.Phone2);
  AppendPart(content, "EMAIL:", Card.Email);
  AppendPart(content, "URL:", Card.Url);
  AppendPart(content, "NOTE:", Card.Note);
  return content + QLatin1Char(';');
}

bool ParseMeCard(const QString& Content, T2DBusinessCard& Card)
{
  if (!Content.startsWith(MeCardPrefix))
    return false;
  // Cleared only once the prefix has matched: for other content the caller's card stays untouched,
  // and ParseTypedContent, which ignores the result, then returns its empty card.
  Card = {};
  const QString body = Content.mid(MeCardPrefix.size());
  for (const QString& field : Fields(body)) {
    const qsizetype colon = field.indexOf(QLatin1Char(':'));
    if (colon < 0)
      continue;
    const QString key = field.left(colon);
    const QString value = field.mid(colon + 1);
    if (key == QLatin1String("N")) {
      // The last "(" starts the company, so earlier parentheses stay in the name. For "Lee(Acme)"
      // open is 3 and the size 9, which leaves 9 - 3 - 2 = 4 characters of company.
      const qsizetype open = value.lastIndexOf(QLatin1Char('('));
      if (open >= 0 && value.endsWith(QLatin1Char(')'))) {
        Card.Name = value.left(open);
        Card.Company = value.mid(open + 1, value.size() - open - 2);
      } else {
        Card.Name = value;
      }
    } else if (key == QLatin1String("ADR")) {
      Card.Address = value;
    } else if (key == QLatin1String("TEL")) {
      (Card.Phone1.isEmpty() ? Card.Phone1 : Card.Phone2) = value;
    } else if (key == QLatin1String("EMAIL")) {
      Card.Email = value;
    } else if (key == QLatin1String("URL")) {
      Card.Url = value;
    } else if (key == QLatin1String("NOTE")) {
      Card.Note = value;
    }
  }
  return true;
}

QString SmsContent(const QString& Number, const QString& Message)
{
  QString content = QStringLiteral("SMSTO:") + Number;
  if (!Message.isEmpty())
    content += QLatin1Char(':') + Message;
  return content;
}

namespace {

const QString LineEnd = QStringLiteral("\r\n");

QString AddressPrefix(T2DContentKind Kind)
{
  switch (Kind) {
  case T2DContentKind::Url:
    return QStringLiteral("URL:");
  case T2DContentKind::Email:
    return QStringLiteral("MAILTO:");
  default:
    return QStringLiteral("TEL:");
  }
}

QString TextContent(const QString& Text)
{
  if (Text.isEmpty())
    return {};
  QString content;
  for (const QString& line : Text.split(QLatin1Char('\n')))
    content += line + LineEnd;
  return content;
}

} // namespace

QString TypedContent(T2DContentKind Kind, const T2DTypedContent& Typed)
{
  switch (Kind) {
  case T2DContentKind::Text:
    return TextContent(Typed.Text);
  case T2DContentKind::Url:
  case T2DContentKind::Email:
  case T2DContentKind::Phone:
    return AddressPrefix(Kind) + Typed.Address;
  case T2DContentKind::Sms:
    return SmsContent(Typed.SmsNumber, Typed.SmsMessage);
  case T2DContentKind::BusinessCard:
    return MeCardContent(Typed.Card);
  }
  return {};
}

T2DTypedContent ParseTypedContent(T2DContentKind Kind, const QString& Content)
{
  T2DTypedContent typed;
  switch (Kind) {
  case T2DContentKind::Text: {
    QString text = Content;
    // Takes off only the line end that TextContent added last, so a line break typed at the end
    // survives: "a\n" is stored with two CR LF and comes back as "a\n".
    if (text.endsWith(LineEnd))
      text.chop(LineEnd.size());
    typed.Text = text.replace(LineEnd, QStringLiteral("\n"));
    break;
  }
  case T2DContentKind::Url:
  case T2DContentKind::Email:
  case T2DContentKind::Phone:
    if (Content.startsWith(AddressPrefix(Kind)))
      typed.Address = Content.mid(AddressPrefix(Kind).size());
    break;
  case T2DContentKind::Sms: {
    const QString prefix = QStringLiteral("SMSTO:");
    if (!Content.startsWith(prefix))
      break;
    const QString body = Content.mid(prefix.size());
    const qsizetype colon = body.indexOf(QLatin1Char(':'));
    typed.SmsNumber = colon < 0 ? body : body.left(colon);
    typed.SmsMessage = colon < 0 ? QString() : body.mid(colon + 1);
    break;
  }
  case T2DContentKind::BusinessCard:
    ParseMeCard(Content, typed.Card);
    break;
  }
  return typed;
}

namespace {

// The chosen field of each data page's first list.
constexpr int LeadListOfPage[] = {0, 1, 2, 4};
// The last list each data page reads; it reads those from its lead list on.
constexpr std::size_t LastListOfPage[] = {0, 1, 3, 11};

// Page 4 gives 0 and page 7 gives 3. Pages outside that range count as the nearest data page,
// which keeps the table lookups in bounds.
int DataPageIndex(int Page)
{
  return std::clamp(Page - First2DDataPage, 0, 3);
}

// Link, e-mail or telephone; anything else counts as a link.
T2DContentKind AddressKind(int Kind)
{
  // The cast depends on the order of T2DContentKind, where Email is 2 and Phone is 3.
  return Kind == 2 || Kind == 3 ? static_cast<T2DContentKind>(Kind) : T2DContentKind::Url;
}

} // namespace

QString RecordContent(int Page, int Kind, const T2DFieldChoice& Fields,
                      const std::function<QString(const QString&)>& ValueOf)
{
  const auto Value = [&](int List) {
    return Fields.at(static_cast<std::size_t>(List)).isEmpty() ? QString()
                                                               : ValueOf(Fields.at(static_cast<std::size_t>(List)));
  };
  const QString Blank = QStringLiteral(" ");
  switch (DataPageIndex(Page)) {
  case 0: {
    const QString Text = Value(0);
    return Text.isEmpty() ? Blank : Text;
  }
  case 1: {
    const QString Address = Value(1);
    return Address.isEmpty() ? Blank : AddressPrefix(AddressKind(Kind)) + Address;
  }
  case 2: {
    // The colon depends on a message field being chosen, not on its value: an empty message still
    // gives "SMSTO:010:", where SmsContent would drop the colon.
    QString Content = QStringLiteral("SMSTO:") + Value(2);
    if (!Fields.at(3).isEmpty())
      Content += QLatin1Char(':') + Value(3);
    return Content;
  }
  // The card is filled by position, so lists 4 to 11 must keep the order of the members of
  // T2DBusinessCard.
  default:
    return MeCardContent({Value(4), Value(5), Value(6), Value(7), Value(8), Value(9), Value(10), Value(11)});
  }
}

QString FieldTemplateContent(int Page, int Kind, const T2DFieldChoice& Fields)
{
  // The text page is handled apart: its "TEXT:" prefix is not part of the real content, and with
  // no field chosen it gives an empty string where RecordContent gives a blank.
  if (DataPageIndex(Page) == 0)
    return Fields.at(0).isEmpty() ? QString() : QStringLiteral("TEXT:") + Fields.at(0);
  return RecordContent(Page, Kind, Fields, [](const QString& Name) { return Name; });
}

QString LeadField(int Page, const T2DFieldChoice& Fields)
{
  return Fields.at(static_cast<std::size_t>(LeadListOfPage[DataPageIndex(Page)]));
}

bool PageReadsList(int Page, std::size_t List)
{
  const int Index = DataPageIndex(Page);
  return List >= static_cast<std::size_t>(LeadListOfPage[Index]) && List <= LastListOfPage[Index];
}
